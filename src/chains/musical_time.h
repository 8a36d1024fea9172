// Bars, beats and ticks. Every conversion follows the chain it is given: its Division (ticks per
// quarter note) and its time-signature map (chain + 20). A beat is always a quarter note; until
// the map's first entry a bar has four beats.
//
// Every entry of the map starts a bar where it lies: when it falls inside a bar of the grid
// before it, that bar ends there, short. Entries on bar lines leave the count of bars as it is.
//
// Chains without a map (21..98) count four beats to every bar. A signature with a numerator
// below 1 does not change the bar length, and a Division below 1 counts as 1: neither can
// then divide by zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chains/chain_store.h"

namespace elq {

struct BarPos {
    int64_t measure = 1;     // from 1
    int64_t beat = 1;        // from 1
    int64_t tick = 0;        // 0 .. Division - 1
    int64_t beatsInBar = 4;  // beats of a whole bar of this time signature
};

// Division of the chain, at least 1; 480 when chain is not a data chain.
int64_t EffectiveDivision(const ChainStore& store, int chain);
// The numerator a map entry gives the bars after it: its own when at least 1, else previous.
int EffectiveNumerator(int numerator, int previous);

// The segments of the bar grid, walked forward: the first starts at tick 0 with four beats to
// the bar, and each entry of the map starts a new one. A walk stays valid while the map is
// unchanged; asking for positions in rising order costs one pass over the map in all.
class SegmentWalk {
  public:
    SegmentWalk(const ChainStore& store, int chain);

    int64_t Start() const { return start_; }
    int64_t Numerator() const { return numerator_; }
    int64_t FirstMeasure() const { return measure_; }  // measures before this segment
    bool HasNext() const { return ChainStore::IsEventPointer(next_); }
    int64_t NextTicks() const { return store_->Event(next_).Ticks; }
    // Measures before the next segment: a last bar cut short by it counts as one.
    int64_t NextMeasure() const;
    void Advance();
    // The position of ticks, advancing over the segments that start at or before it. Ticks
    // below those of an earlier call give a wrong answer: start a new walk for them.
    BarPos PositionAt(int64_t ticks);

  private:
    const ChainStore* store_;
    int64_t division_;
    Pointer next_ = kNoPointer;
    int64_t start_ = 0;
    int64_t numerator_ = 4;
    int64_t measure_ = 0;
};

// Inline: a walk over a chain asks for a position at every event.
inline SegmentWalk::SegmentWalk(const ChainStore& store, int chain)
    : store_(&store), division_(EffectiveDivision(store, chain)) {
    const int map = ChainStore::MapChain(chain);
    next_ = map != 0 ? store.First(map) : kNoPointer;
}

inline int64_t SegmentWalk::NextMeasure() const {
    const int64_t bar = division_ * numerator_;
    return measure_ + (NextTicks() - start_ + bar - 1) / bar;
}

inline void SegmentWalk::Advance() {
    measure_ = NextMeasure();
    start_ = NextTicks();
    numerator_ = EffectiveNumerator(store_->Event(next_).Data1, static_cast<int>(numerator_));
    next_ = store_->Event(next_).Next;
}

inline BarPos SegmentWalk::PositionAt(int64_t ticks) {
    while (HasNext() && NextTicks() <= ticks)
        Advance();
    const int64_t d = ticks - start_;
    const int64_t tick = d % division_;
    const int64_t beats = (d - tick) / division_;
    const int64_t beat = beats % numerator_;
    const int64_t measure = measure_ + (beats - beat) / numerator_;
    return {measure + 1, beat + 1, tick, numerator_};
}

BarPos BarPosition(const ChainStore& store, int chain, int64_t ticks);
// "2:02:0001": measure, beat to two digits, tick to four digits.
std::string TicksToBarText(const ChainStore& store, int chain, int64_t ticks);
// 0 for a text without two ":". The result is clamped to the int32 range.
int32_t BarTextToTicks(const ChainStore& store, int chain, std::string_view text);
// A typed bar text tidied to bar text form; empty when its leading number exceeds 99999999.
std::string NormalizeBarText(const ChainStore& store, int chain, std::string_view text);

// "4:0040": whole beats, then the remaining ticks to four digits.
std::string TicksToBeatText(const ChainStore& store, int chain, int64_t ticks);
// 0 for a text without ":". The result is clamped to the int32 range.
int32_t BeatTextToTicks(const ChainStore& store, int chain, std::string_view text);
// A typed beat text tidied to "beats:ticks" without leading zeros; empty when its leading
// number exceeds 99999999.
std::string NormalizeBeatText(const ChainStore& store, int chain, std::string_view text);

}  // namespace elq
