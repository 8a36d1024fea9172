/*
 * Checks that a window size survives encoding to text and to a file, in two layouts: a key=value
 * form and the one-line "W H M" form. Each test first round-trips a size through Encode and
 * Decode. It then feeds damaged text, which must decode to nothing. Last, it writes a file in a
 * fresh temporary folder and reads it back.
 */
#include "ui/main/window_size_setting.h"

#include <gtest/gtest.h>

#include "base/temp_folder.h"

namespace elq::ui {
namespace {

// An editor's size: a damaged or foreign file gives nothing, and the window its starting size.
TEST(WindowSizeSetting, RoundTripAndDamagedFiles) {
    const WindowSize size{1200, 800, true};
    EXPECT_EQ(DecodeWindowSize(EncodeWindowSize(size)), size);
    // Keys may come in any order and with CRLF line ends. A missing third field gives false.
    EXPECT_EQ(DecodeWindowSize("height=300\r\nwidth=400\n"), (WindowSize{400, 300, false}));
    // A missing field, zero, non-digits, a negative value and too large a height are all rejected.
    for (const char* bad : {"", "width=400\n", "width=0\nheight=300\n", "width=4x\nheight=3\n",
                            "width=400\nheight=100001\n", "width=-5\nheight=300\n"}) {
        EXPECT_FALSE(DecodeWindowSize(bad)) << bad;
    }
    elq::test::TempFolder folder;
    // Nothing has been written yet, so this read gives nothing.
    EXPECT_FALSE(ReadWindowSize(folder.Path(), kEventListSizeFileName));
    ASSERT_TRUE(WriteWindowSize(folder.Path(), kEventListSizeFileName, size).ok());
    EXPECT_EQ(ReadWindowSize(folder.Path(), kEventListSizeFileName), size);
    // An empty folder path gives nothing.
    EXPECT_FALSE(ReadWindowSize("", kEventListSizeFileName));
}

// The piano roll's file keeps its one line "W H M".
TEST(WindowSizeSetting, OneLineRoundTripAndDamagedFiles) {
    const WindowSize size{900, 640, true};
    constexpr auto kLine = WindowSizeLayout::kOneLine;
    EXPECT_EQ(DecodeWindowSize(EncodeWindowSize(size, kLine), kLine), size);
    EXPECT_EQ(EncodeWindowSize(size, kLine), "900 640 1\n");
    for (const char* bad : {"", "900", "0 640 0", "-5 640 1", "x y z", "900 999999 0"})
        EXPECT_FALSE(DecodeWindowSize(bad, kLine)) << bad;
    elq::test::TempFolder folder;
    // The sub/ folder is not made beforehand.
    const std::string path = folder.Path() + "sub/" + std::string(kPianoRollSizeFileName);
    ASSERT_TRUE(WriteWindowSizeFile(path, size, kLine).ok());
    EXPECT_EQ(ReadWindowSizeFile(path, kLine), size);
    // Writing to an empty path still reports success, but nothing can be read back from it.
    EXPECT_TRUE(WriteWindowSizeFile("", size, kLine).ok());
    EXPECT_FALSE(ReadWindowSizeFile("", kLine));
}

}  // namespace
}  // namespace elq::ui
