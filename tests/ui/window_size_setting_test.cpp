#include "ui/main/window_size_setting.h"

#include <gtest/gtest.h>

#include "base/temp_folder.h"

namespace elq::ui {
namespace {

// An editor's size: a damaged or foreign file gives nothing, and the window its starting size.
TEST(WindowSizeSetting, RoundTripAndDamagedFiles) {
    const WindowSize size{1200, 800, true};
    EXPECT_EQ(DecodeWindowSize(EncodeWindowSize(size)), size);
    EXPECT_EQ(DecodeWindowSize("height=300\r\nwidth=400\n"), (WindowSize{400, 300, false}));
    for (const char* bad : {"", "width=400\n", "width=0\nheight=300\n", "width=4x\nheight=3\n",
                            "width=400\nheight=100001\n", "width=-5\nheight=300\n"}) {
        EXPECT_FALSE(DecodeWindowSize(bad)) << bad;
    }
    elq::test::TempFolder folder;
    EXPECT_FALSE(ReadWindowSize(folder.Path(), kEventListSizeFileName));
    ASSERT_TRUE(WriteWindowSize(folder.Path(), kEventListSizeFileName, size).ok());
    EXPECT_EQ(ReadWindowSize(folder.Path(), kEventListSizeFileName), size);
    EXPECT_FALSE(ReadWindowSize("", kEventListSizeFileName));
}

}  // namespace
}  // namespace elq::ui
