// Musical time of one chain for the event list, in the page's own words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq::ui {

// Each of these functions forwards to the matching musical_time conversion, so its result depends
// on the store and chain passed.
inline std::string BarText(const ChainStore& store, int chain, int64_t ticks) {
    return TicksToBarText(store, chain, ticks);
}

// Bar text back to ticks, narrowed to int32_t by the callee's return type.
inline int32_t BarTicks(const ChainStore& store, int chain, std::string_view text) {
    return BarTextToTicks(store, chain, text);
}

// Rewrites bar text in its normal form.
inline std::string NormalBar(const ChainStore& store, int chain, std::string_view text) {
    return NormalizeBarText(store, chain, text);
}

// The beat variants mirror the bar ones.
inline std::string BeatText(const ChainStore& store, int chain, int64_t ticks) {
    return TicksToBeatText(store, chain, ticks);
}

inline int32_t BeatTicks(const ChainStore& store, int chain, std::string_view text) {
    return BeatTextToTicks(store, chain, text);
}

inline std::string NormalBeat(const ChainStore& store, int chain, std::string_view text) {
    return NormalizeBeatText(store, chain, text);
}

}  // namespace elq::ui
