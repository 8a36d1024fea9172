/*
 * Converts between tick counts and the measure:beat:tick and beat:tick texts a user reads and
 * types, and tidies such texts. Bar positions follow the chain's time-signature segments through
 * SegmentWalk, while beat texts need only the chain's division. Parsing reads each part's leading
 * number, rounds halves to even and clamps the result into range, so stray input yields a number
 * rather than an error.
 */
#include "chains/musical_time.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/numbers.h"

namespace elq {

namespace {

constexpr int64_t kMaxMeasure = 9999;
constexpr int64_t kMaxBeats = 9999;
constexpr double kLargestLeadingNumber = 99999999;

int64_t WholeNumber(std::string_view text) {
    constexpr double kLimit = 1e15;  // far beyond any tick count, well inside int64
    // Clamping before the cast keeps very large readings inside int64.
    return static_cast<int64_t>(
        std::clamp(RoundHalfEven(ReadLeadingNumber(text)), -kLimit, kLimit));
}

int32_t ClampTicks(int64_t ticks) {
    return static_cast<int32_t>(std::clamp<int64_t>(ticks, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string ZeroFill(int64_t number, size_t width) {
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Example: measure 3, beat 2, tick 40 gives "3:02:0040".
std::string BarText(int64_t measure, int64_t beat, int64_t tick) {
    return std::to_string(measure) + ":" + ZeroFill(beat, 2) + ":" + ZeroFill(tick, 4);
}

// The parts of a text between ":", as far as count; missing parts are empty.
template <size_t count>
std::array<std::string_view, count> SplitParts(std::string_view text) {
    std::array<std::string_view, count> parts{};
    for (size_t i = 0; i < count; ++i) {
        // The last part takes the rest of the text, colons included. Example:
        // SplitParts<2>("1:2:3") gives "1" and "2:3".
        const size_t colon = i + 1 < count ? text.find(':') : std::string_view::npos;
        parts[i] = text.substr(0, colon);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    return parts;
}

bool LeadingNumberTooLarge(std::string_view text) {
    return ReadLeadingNumber(text) > kLargestLeadingNumber;
}

}  // namespace

int64_t EffectiveDivision(const ChainStore& store, int chain) {
    // Outside the data chains the default header's division is used; inside them a division below
    // 1 becomes 1, so no caller divides by zero.
    if (!ChainStore::IsDataChain(chain)) return ChainHeader{}.Division;
    return std::max<int64_t>(1, store.Header(chain).Division);
}

int EffectiveNumerator(int numerator, int previous) {
    return numerator >= 1 ? numerator : previous;
}

BarPos BarPosition(const ChainStore& store, int chain, int64_t ticks) {
    return SegmentWalk(store, chain).PositionAt(ticks);
}

std::string TicksToBarText(const ChainStore& store, int chain, int64_t ticks) {
    const BarPos pos = BarPosition(store, chain, ticks);
    return BarText(pos.measure, pos.beat, pos.tick);
}

int32_t BarTextToTicks(const ChainStore& store, int chain, std::string_view text) {
    if (text.find(':') == std::string_view::npos) return 0;
    const auto parts = SplitParts<3>(text);
    // A text with fewer than two colons gives tick 0.
    if (text.find(':', text.find(':') + 1) == std::string_view::npos) return 0;
    // Measures and beats are counted from 1 in the text and from 0 here, each capped at 9999.
    const int64_t m = std::min(WholeNumber(parts[0]) - 1, kMaxMeasure);
    const int64_t b = std::min(WholeNumber(parts[1]) - 1, kMaxBeats);
    const int64_t k = WholeNumber(parts[2]);
    const int64_t division = EffectiveDivision(store, chain);
    SegmentWalk walk(store, chain);
    // A measure that the next segment starts is counted from that segment's start, since the
    // bar before it may be short.
    while (walk.HasNext() && walk.NextMeasure() <= m)
        walk.Advance();
    // Example: one segment from tick 0 and measure 0, numerator 4, division 480. "3:02:0010" gives
    // 4*480*2 + 480 + 10 = 4330.
    return ClampTicks(walk.Start() + walk.Numerator() * division * (m - walk.FirstMeasure()) +
                      b * division + k);
}

std::string NormalizeBarText(const ChainStore& store, int chain, std::string_view text) {
    if (LeadingNumberTooLarge(text)) return "";
    const int64_t division = EffectiveDivision(store, chain);
    const auto parts = SplitParts<3>(text);
    int64_t m = WholeNumber(parts[0]);
    int64_t b = WholeNumber(parts[1]);
    int64_t k = WholeNumber(parts[2]);
    // Surplus ticks carry into beats and beats into measures. Example at division 480: "1:05:0500"
    // becomes "2:02:0020".
    b += k / division;
    k %= division;
    // Four beats to the bar here, whatever the time signature.
    m += (b - 1) / 4;
    b = (b - 1) % 4 + 1;
    // Past measure 9999 the text becomes the last tick of that measure's fourth beat.
    if (m > kMaxMeasure) {
        m = kMaxMeasure;
        b = 4;
        k = division - 1;
    }
    // Parts below their first value are raised to it.
    return BarText(std::max<int64_t>(m, 1), std::max<int64_t>(b, 1), std::max<int64_t>(k, 0));
}

std::string TicksToBeatText(const ChainStore& store, int chain, int64_t ticks) {
    const int64_t division = EffectiveDivision(store, chain);
    // Example at division 480: 1000 ticks give "2:0040".
    return std::to_string(ticks / division) + ":" + ZeroFill(ticks % division, 4);
}

int32_t BeatTextToTicks(const ChainStore& store, int chain, std::string_view text) {
    if (text.find(':') == std::string_view::npos) return 0;
    const auto parts = SplitParts<2>(text);
    const double beats =
        ReadLeadingNumber(parts[0]) * static_cast<double>(EffectiveDivision(store, chain));
    // Beats may be fractional: "1.5:0" at division 480 gives 720.
    const double ticks = RoundHalfEven(beats) + RoundHalfEven(ReadLeadingNumber(parts[1]));
    return ClampTicks(static_cast<int64_t>(std::clamp(ticks, -1e15, 1e15)));
}

std::string NormalizeBeatText(const ChainStore& store, int chain, std::string_view text) {
    if (LeadingNumberTooLarge(text)) return "";
    const int64_t division = EffectiveDivision(store, chain);
    const auto parts = SplitParts<2>(text);
    int64_t beats = WholeNumber(parts[0]);
    int64_t ticks = WholeNumber(parts[1]);
    beats += ticks / division;
    ticks %= division;
    // Past 9999 beats the text stops at 9999 beats with tick 0.
    if (beats > kMaxBeats) {
        beats = kMaxBeats;
        ticks = 0;
    }
    // Unlike TicksToBeatText, this writes the ticks without zero-fill.
    return std::to_string(std::max<int64_t>(beats, 0)) + ":" +
           std::to_string(std::max<int64_t>(ticks, 0));
}

}  // namespace elq
