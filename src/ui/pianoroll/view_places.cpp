/*
 * Keeps one optional place per chain in an array indexed by chain number. Chains outside the user
 * range are ignored by Keep and found empty by Find.
 */
#include "ui/pianoroll/view_places.h"

namespace elq::pianoroll {

void ViewPlaces::Keep(int chain, const ViewPlace& place) {
    if (chain < kFirstUserChain || chain > kLastUserChain) return;
    places_[static_cast<size_t>(chain)] = place;
}

std::optional<ViewPlace> ViewPlaces::Find(int chain, const std::string& fileName) const {
    if (chain < kFirstUserChain || chain > kLastUserChain) return std::nullopt;
    const std::optional<ViewPlace>& place = places_[static_cast<size_t>(chain)];
    // A place kept under another file name counts as none.
    if (!place || place->fileName != fileName) return std::nullopt;
    return place;
}

}  // namespace elq::pianoroll
