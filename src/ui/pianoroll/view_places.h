// Where the piano roll stood in each chain: its time and key position and its zooms, so that
// every chain reopens where it was left. A chain that holds another file since (its file name
// changed) starts afresh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "chains/chain_event.h"

namespace elq::pianoroll {

struct ViewPlace {
    int32_t nTicksOffset = 0;
    double nTimeScale = 4;
    int LowestPitch = 36;
    int rowHeight = 105;
    int scrollTimeScale = 480;
    int timeMaximum = 0;
    std::string fileName;
};

class ViewPlaces {
  public:
    void Keep(int chain, const ViewPlace& place);
    // The place kept for chain while it still holds the file fileName.
    std::optional<ViewPlace> Find(int chain, const std::string& fileName) const;

  private:
    std::array<std::optional<ViewPlace>, kLastUserChain + 1> places_;
};

}  // namespace elq::pianoroll
