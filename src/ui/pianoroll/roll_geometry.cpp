#include "ui/pianoroll/roll_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq::pianoroll {

int64_t Rounded(double value) {
    return static_cast<int64_t>(RoundHalfEven(value));
}

int64_t DivideRounded(double numerator, double denominator) {
    const int64_t d = Rounded(denominator);
    return d == 0 ? 0 : Rounded(numerator) / d;
}

double GridEndTick(const RollView& view) {
    return view.nTicksOffset + static_cast<double>(kGridWidth) / view.nTimeScale;
}

double XOfTick(const RollView& view, int64_t ticks) {
    return static_cast<double>(ticks - view.nTicksOffset) * view.nTimeScale;
}

int64_t TickAtX(const RollView& view, double x) {
    return Rounded(x / view.nTimeScale + view.nTicksOffset);
}

// A row runs from the pitch line above its labels to the one below them; the strip under the
// lowest line belongs to the lowest row, the one above the top line to the row above it.
int KeyAtY(const RollView& view, double y) {
    const double lowestLine = kGridHeight - kLabelBottomGap + kLabelHeight + kLineBelowLabel;
    const auto row = static_cast<int>(std::floor((lowestLine - y) / kRowHeight));
    return view.LowestPitch + std::clamp(row, 0, kPitchLines);
}

int LabelTop(const RollView& view, int key) {
    return kGridHeight - kLabelBottomGap - (key - view.LowestPitch) * kRowHeight;
}

int KeyOfLabelTop(const RollView& view, double top) {
    return view.LowestPitch +
           static_cast<int>(DivideRounded(kGridHeight - top - kLabelBottomGap, kRowHeight));
}

int KeyOfLabelRow(const RollView& view, double top) {
    return view.LowestPitch +
           static_cast<int>(DivideRounded(kGridHeight - kRowHeight - top, kRowHeight));
}

int64_t QuantumTime(int64_t ticks, int quantum) {
    if (quantum < 1) return ticks;
    return (ticks + quantum / 2) / quantum * quantum;
}

std::string BarText(ChainStore& store, const RollView& view, int64_t ticks) {
    return TicksToBarText(store, view.chain, ticks);
}

std::string PitchText(int key) {
    return NoteName(key) + " (" + std::to_string(key) + ")";
}

}  // namespace elq::pianoroll
