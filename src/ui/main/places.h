// The places the folder box offers for browsing, in the role of drives: the file system's
// root, the home folder and every mounted medium under the usual mount folders.
#pragma once

#include <string>
#include <vector>

namespace elq::ui {

struct Place {
    std::string label;
    std::string path;  // no trailing "/", except for the root "/"

    bool operator==(const Place&) const = default;
};

// The folders removable media and other file systems are mounted in, for user name user.
std::vector<std::string> MountParents(const std::string& user);

// "/", home (when given) and every folder inside one of mountParents, in that order, each
// folder once; a mount parent that lies inside another (/media/u in /media) is not a place
// itself.
std::vector<Place> ListPlaces(const std::string& home,
                              const std::vector<std::string>& mountParents);

// The index of the place that holds folder: the one with the longest path that folder lies
// in. -1 when none does.
int PlaceHolding(const std::vector<Place>& places, const std::string& folder);

// True when folder exists and its entries can be listed.
bool CanBrowse(const std::string& folder);

}  // namespace elq::ui
