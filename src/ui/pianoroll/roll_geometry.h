// The piano roll's grid in twips: rows of keys from LowestPitch upwards, time from nTicksOffset
// to the right at nTimeScale twips per tick. Pixels appear only when the grid is painted.
#pragma once

#include <cstdint>
#include <string>

#include "chains/note_names.h"
#include "ui/main/twips.h"

namespace elq {
class ChainStore;
}

namespace elq::pianoroll {

// The grid at the window's first size; it grows with the window.
constexpr int kGridWidth = 9015;   // W
constexpr int kGridHeight = 6420;  // H
constexpr int kRowHeight = 105;    // at the first vertical zoom
constexpr int kLabelHeight = 90;
constexpr int kLabelGap = kRowHeight - kLabelHeight;  // between a label and the row above
constexpr int kLabelBottomGap = 125;  // from the grid's bottom edge to the lowest row's top
constexpr int kLineBelowLabel = 10;   // from a label's bottom to the pitch line under it
constexpr int kMinLabelWidth = 30;
constexpr int kPitchLines = 61;
constexpr int kLastScrollPitch = 66;  // ScrollPitch runs 0..66; LowestPitch = 66 - value
constexpr int kHighestKey = 127;
constexpr int kEdgeMargin = 100;  // a dragged start or end stays this far from the right edge
using ui::kTwipsPerPixel;         // the windows' one factor

// Colours as 0xRRGGBB.
constexpr uint32_t kSelectedNoteColour = 0x0000FF;
constexpr uint32_t kOtherNoteColour = 0xE0E0FF;
constexpr uint32_t kSoundingSelectedColour = 0xFF0000;
constexpr uint32_t kSoundingOtherColour = 0xFFA0A0;
constexpr uint32_t kLineColour = 0xC0C0C0;
constexpr uint32_t kWindowColour = 0xCFDFEF;

// What the grid shows and which notes are the selected ones.
struct RollView {
    int chain = 1;
    int32_t nTicksOffset = 0;
    double nTimeScale = 4;  // twips per tick, a power of two
    int LowestPitch = 36;
    int gridWidth = kGridWidth;  // twips
    int gridHeight = kGridHeight;
    int rowHeight = kRowHeight;  // the vertical zoom
    int SelectedChannel = 0;     // 0..15
    int SelectedTrack = 1;       // 1..127
    bool playing = false;
    MiddleC middleC = kDefaultMiddleC;  // the octave of key 60 in the key names
};

// Height of a note label, and how many pitch lines (and rows wholly inside) the grid holds.
int LabelHeight(const RollView& view);
int PitchLines(const RollView& view);
// ScrollPitch runs 0..LastScrollPitch; LowestPitch = LastScrollPitch - value.
int LastScrollPitch(const RollView& view);
// y of the pitch line under the labels of row r (0 the lowest).
int PitchLineY(const RollView& view, int row);

// Whole-number division that drops the remainder after rounding both sides (halves to even).
int64_t DivideRounded(double numerator, double denominator);
int64_t Rounded(double value);

// The last tick inside the grid: nTicksOffset + W / nTimeScale.
double GridEndTick(const RollView& view);
double XOfTick(const RollView& view, int64_t ticks);
// The time under x, rounded to a whole tick.
int64_t TickAtX(const RollView& view, double x);
int KeyAtY(const RollView& view, double y);
int LabelTop(const RollView& view, int key);
int KeyOfLabelTop(const RollView& view, double top);
// The row of a label as the pitch field names it.
int KeyOfLabelRow(const RollView& view, double top);

// The nearest multiple of quantum, halves upwards (14 gives 10, 15 gives 20 for quantum 10).
int64_t QuantumTime(int64_t ticks, int quantum);

// "1:01:0000" for tick 0, in the bars of the view's chain.
std::string BarText(ChainStore& store, const RollView& view, int64_t ticks);
// "C5 (60)".
std::string PitchText(const RollView& view, int key);

}  // namespace elq::pianoroll
