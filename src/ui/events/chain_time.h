// Musical time of one chain for the event list. The conversions follow the store's
// CurrentChain, so each one makes the page's chain current first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chains/chain_store.h"
#include "chains/musical_time.h"

namespace elq::ui {

inline std::string BarText(ChainStore& store, int chain, int64_t ticks) {
    store.SetCurrentChain(chain);  // chain:
    return TicksToBarText(store, ticks);
}

inline int32_t BarTicks(ChainStore& store, int chain, std::string_view text) {
    store.SetCurrentChain(chain);  // chain:
    return BarTextToTicks(store, text);
}

inline std::string NormalBar(ChainStore& store, int chain, std::string_view text) {
    store.SetCurrentChain(chain);  // chain:
    return NormalizeBarText(store, text);
}

inline std::string BeatText(ChainStore& store, int chain, int64_t ticks) {
    store.SetCurrentChain(chain);  // chain:
    return TicksToBeatText(store, ticks);
}

inline int32_t BeatTicks(ChainStore& store, int chain, std::string_view text) {
    store.SetCurrentChain(chain);  // chain:
    return BeatTextToTicks(store, text);
}

inline std::string NormalBeat(ChainStore& store, int chain, std::string_view text) {
    store.SetCurrentChain(chain);  // chain:
    return NormalizeBeatText(store, text);
}

}  // namespace elq::ui
