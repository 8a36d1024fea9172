/*
 * Lists the folder box's places and finds the place a folder belongs to. ListPlaces adds the root,
 * home, then each subfolder of the mount parents not already listed. PlaceHolding picks the
 * longest listed path that contains the folder.
 */
#include "ui/main/places.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace elq::ui {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

bool LiesIn(const std::string& folder, const std::string& place) {
    // The root holds every absolute path; for the others, the "/" after place keeps /media/usb
    // from holding /media/usb2.
    if (place == "/") return folder.starts_with('/');
    return folder == place || folder.starts_with(place + "/");
}

// Sorted folders inside parent, skipping those that are mount parents themselves.
std::vector<std::string> FoldersIn(const std::string& parent,
                                   const std::vector<std::string>& mountParents) {
    std::vector<std::string> folders;
    std::error_code error;
    // A missing or unreadable parent sets error and gives no entries, so it adds nothing.
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string path = entry.path().string();
        std::error_code ignored;
        // Skipping mount parents keeps /media/u out when /media is scanned, while its own entries
        // are added when /media/u itself is scanned.
        if (entry.is_directory(ignored) && !Contains(mountParents, path)) folders.push_back(path);
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace

std::vector<std::string> MountParents(const std::string& user) {
    std::vector<std::string> parents;
    if (!user.empty()) {
        parents.push_back("/media/" + user);
        parents.push_back("/run/media/" + user);
    }
    parents.push_back("/media");
    parents.push_back("/mnt");
    return parents;
}

std::vector<Place> ListPlaces(const std::string& home,
                              const std::vector<std::string>& mountParents) {
    std::vector<Place> places{{"/", "/"}};
    if (!home.empty() && home != "/") places.push_back({"Home", home});
    for (const std::string& parent : mountParents) {
        for (const std::string& folder : FoldersIn(parent, mountParents)) {
            const bool known = std::any_of(places.begin(), places.end(),
                                           [&](const Place& p) { return p.path == folder; });
            if (!known) places.push_back({folder, folder});
        }
    }
    return places;
}

int PlaceHolding(const std::vector<Place>& places, const std::string& folder) {
    int best = -1;
    for (size_t i = 0; i < places.size(); ++i) {
        if (!LiesIn(folder, places[i].path)) continue;
        // Only a strictly longer path replaces the best, so among equal lengths the first listed
        // wins.
        if (best < 0 || places[i].path.size() > places[static_cast<size_t>(best)].path.size()) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool CanBrowse(const std::string& folder) {
    std::error_code error;
    // Both read and execute permission are needed: read to list the entries, execute to reach
    // them.
    return std::filesystem::is_directory(folder, error) && access(folder.c_str(), R_OK | X_OK) == 0;
}

}  // namespace elq::ui
