// The tempo maps of a run's chains, each built when a program first asks for a clock time in
// its chain and kept until something changes the chain's tempo events or division: a walk
// that reads Milliseconds at every event reads the chain's tempos once.
#pragma once

#include <array>
#include <memory>

#include "chains/chain_store.h"
#include "chains/tempo_map.h"

namespace elq::lang {

class TempoMaps {
  public:
    // The map of a data chain (1..98) as the store holds it now, unless Forget was missed.
    const TempoMap& Of(const ChainStore& store, int chain) {
        std::unique_ptr<TempoMap>& map = maps_[static_cast<size_t>(chain)];
        if (!map) map = std::make_unique<TempoMap>(store, chain);
        return *map;
    }
    // The chain's tempos or division may have changed.
    void Forget(int chain) {
        if (ChainStore::IsDataChain(chain)) maps_[static_cast<size_t>(chain)].reset();
    }
    void ForgetAll() {
        for (auto& map : maps_)
            map.reset();
    }

  private:
    std::array<std::unique_ptr<TempoMap>, kLastDataChain + 1> maps_;
};

}  // namespace elq::lang
