/*
 * Checks the place list behind folder browsing. ListPlaces puts root and Home first, then each
 * folder found inside the given mount folders, and skips a mount folder that is missing.
 * PlaceHolding returns the index of the deepest place that contains a folder, or -1 for a relative
 * path. CanBrowse accepts only a folder that exists.
 */
#include "ui/main/places.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/temp_folder.h"

namespace elq::ui {
namespace {

TEST(Places, RootHomeAndEveryMountedFolder) {
    test::TempFolder root;
    const std::string media = root.File("media");
    const std::string userMedia = media + "/u";
    const std::string mnt = root.File("mnt");
    for (const std::string& folder : {userMedia + "/STICK", media + "/cdrom", mnt + "/disk"})
        std::filesystem::create_directories(folder);
    const std::vector<Place> places =
        ListPlaces("/home/u", {userMedia, root.File("missing"), media, mnt});
    EXPECT_EQ(places, (std::vector<Place>{{"/", "/"},
                                          {"Home", "/home/u"},
                                          {userMedia + "/STICK", userMedia + "/STICK"},
                                          {media + "/cdrom", media + "/cdrom"},
                                          {mnt + "/disk", mnt + "/disk"}}));
}

TEST(Places, TheDeepestPlaceHoldsAFolder) {
    const std::vector<Place> places{{"/", "/"}, {"Home", "/home/u"}, {"s", "/media/u/s"}};
    struct Case {
        const char* folder;
        int place;
    };
    for (const Case& c :
         {Case{"/", 0}, Case{"/etc", 0}, Case{"/home/u", 1}, Case{"/home/u/midi", 1},
          Case{"/home/user2", 0}, Case{"/media/u/s/x", 2}, Case{"relative", -1}}) {
        EXPECT_EQ(PlaceHolding(places, c.folder), c.place) << c.folder;
    }
}

TEST(Places, OnlyExistingFoldersCanBeBrowsed) {
    test::TempFolder folder;
    EXPECT_TRUE(CanBrowse(folder.Path()));
    EXPECT_FALSE(CanBrowse(folder.File("missing")));
}

}  // namespace
}  // namespace elq::ui
