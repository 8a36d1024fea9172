/*
 * Converts between ticks and keys and grid twips. x is (ticks - nTicksOffset) * nTimeScale. Rows
 * count upwards from the lowest pitch line, which lies kLabelBottomGap - kLabelHeight -
 * kLineBelowLabel = 25 twips above the grid's bottom.
 */
#include "ui/pianoroll/roll_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq::pianoroll {

int LabelHeight(const RollView& view) {
    return std::max(1, view.rowHeight - kLabelGap);
}

int PitchLines(const RollView& view) {
    // With the defaults, (6420 - 25) / 105 + 1 = 60 + 1 = 61 lines. A grid too short for one row
    // still counts 1.
    return std::max(
        1, (view.gridHeight - (kLabelBottomGap - kLabelHeight - kLineBelowLabel)) / view.rowHeight +
               1);
}

int LastScrollPitch(const RollView& view) {
    // With 61 lines this is 127 - 61 = 66. It never goes below 0.
    return std::max(0, kHighestKey - PitchLines(view));
}

int PitchLineY(const RollView& view, int row) {
    // With the defaults, row 0 lies at y 6395, row 1 at 6290.
    return view.gridHeight - (kLabelBottomGap - kLabelHeight - kLineBelowLabel) -
           row * view.rowHeight;
}

int64_t Rounded(double value) {
    return static_cast<int64_t>(RoundHalfEven(value));
}

int64_t DivideRounded(double numerator, double denominator) {
    const int64_t d = Rounded(denominator);
    // A denominator that rounds to 0 gives 0 instead of dividing. Otherwise the division
    // truncates, so 250 / 105 gives 2.
    return d == 0 ? 0 : Rounded(numerator) / d;
}

double GridEndTick(const RollView& view) {
    return view.nTicksOffset + static_cast<double>(view.gridWidth) / view.nTimeScale;
}

double XOfTick(const RollView& view, int64_t ticks) {
    return static_cast<double>(ticks - view.nTicksOffset) * view.nTimeScale;
}

int64_t TickAtX(const RollView& view, double x) {
    // At 4 twips per tick from offset 0, x 10 gives 2.5 ticks, which rounds to 2 (halves to even).
    return Rounded(x / view.nTimeScale + view.nTicksOffset);
}

// A row runs from the pitch line above its labels to the one below them; the strip under the
// lowest line belongs to the lowest row, the one above the top line to the row above it.
int KeyAtY(const RollView& view, double y) {
    const double lowestLine = PitchLineY(view, 0);
    // With the defaults, y 6394 gives floor(1 / 105) = 0. y 6400, below the lowest line, gives -1,
    // which the clamp turns into row 0. Rows above the top line clamp to PitchLines.
    const auto row = static_cast<int>(std::floor((lowestLine - y) / view.rowHeight));
    return view.LowestPitch + std::clamp(row, 0, PitchLines(view));
}

int LabelTop(const RollView& view, int key) {
    // The label of LowestPitch has its top at 6395 - 10 - 90 = 6295 with the defaults. Each key
    // higher is one rowHeight further up.
    return PitchLineY(view, 0) - kLineBelowLabel - LabelHeight(view) -
           (key - view.LowestPitch) * view.rowHeight;
}

int KeyOfLabelTop(const RollView& view, double top) {
    // Reverses LabelTop and rounds to the nearest row, so a dragged label that lies between rows
    // picks the closer key.
    return view.LowestPitch +
           static_cast<int>(DivideRounded(
               PitchLineY(view, 0) - kLineBelowLabel - LabelHeight(view) - top, view.rowHeight));
}

int KeyOfLabelRow(const RollView& view, double top) {
    return view.LowestPitch +
           static_cast<int>(DivideRounded(view.gridHeight - view.rowHeight - top, view.rowHeight));
}

int64_t QuantumTime(int64_t ticks, int quantum) {
    // A quantum below 1 leaves the time unchanged.
    if (quantum < 1) return ticks;
    return (ticks + quantum / 2) / quantum * quantum;
}

std::string BarText(ChainStore& store, const RollView& view, int64_t ticks) {
    return TicksToBarText(store, view.chain, ticks);
}

std::string PitchText(const RollView& view, int key) {
    return NoteName(key, view.middleC) + " (" + std::to_string(key) + ")";
}

}  // namespace elq::pianoroll
