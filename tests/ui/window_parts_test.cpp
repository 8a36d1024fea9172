// The window's logic without a window: layout, virtual-key codes, the console buffer.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>

#include "lang/runtime/console.h"
#include "ui/main/console_buffer.h"
#include "ui/main/shipped_patches.h"
#include "ui/main/virtual_keys.h"
#include "ui/main/window_layout.h"

namespace elq::ui {
namespace {

// Only the left edge of the control at index 2 is checked, against the expected value written as a
// sum.
TEST(WindowLayout, PlacesEachControlBesideThePreviousOne) {
    EXPECT_EQ(ControlLeft(2), 2385 + 835);
}

// Each row pairs a Qt key and a keypad flag with the expected code. Shifted digit-row symbols give
// digit codes (Key_Exclam 49, Key_ParenRight 48), and keypad keys get codes apart from the main
// row (Key_5 gives 101). A key with no mapping, such as VolumeUp, gives -1.
TEST(VirtualKeys, MapQtKeysToTheCodesProgramsSee) {
    const struct {
        int key;
        bool keypad;
        int code;
    } cases[] = {
        {Qt::Key_A, false, 65},           {Qt::Key_Z, false, 90},
        {Qt::Key_0, false, 48},           {Qt::Key_Exclam, false, 49},
        {Qt::Key_ParenRight, false, 48},  {Qt::Key_F1, false, 112},
        {Qt::Key_F12, false, 123},        {Qt::Key_Left, false, 37},
        {Qt::Key_Down, false, 40},        {Qt::Key_Space, false, 32},
        {Qt::Key_Return, false, 13},      {Qt::Key_Escape, false, 27},
        {Qt::Key_Shift, false, 16},       {Qt::Key_Control, false, 17},
        {Qt::Key_Alt, false, 18},         {Qt::Key_5, true, 101},
        {Qt::Key_Plus, true, 107},        {Qt::Key_Semicolon, false, 186},
        {Qt::Key_Apostrophe, false, 222}, {Qt::Key_VolumeUp, false, -1},
    };
    for (const auto& c : cases) {
        // The key is streamed in hex so that a failure names the row that broke.
        EXPECT_EQ(VirtualKeyFromQt(c.key, c.keypad), c.code) << std::hex << c.key;
    }
}

// Append returns true only when nothing has been pending since the last Take, so the window gets
// one notice per Take. Clear also counts as that notice, so the Append that follows returns false.
// Take hands back the gathered text and whether a clear came first.
TEST(ConsoleBuffer, NotifiesOncePerTakeAndKeepsOnlyWhatCanBeSeen) {
    ConsoleBuffer buffer;
    EXPECT_TRUE(buffer.Append("a\r\n"));
    EXPECT_FALSE(buffer.Append("b\r\n"));
    ConsoleBuffer::Chunk chunk = buffer.Take();
    EXPECT_FALSE(chunk.cleared);
    EXPECT_EQ(chunk.text, "a\r\nb\r\n");
    EXPECT_TRUE(buffer.Clear());
    EXPECT_FALSE(buffer.Append("c"));
    chunk = buffer.Take();
    EXPECT_TRUE(chunk.cleared);
    EXPECT_EQ(chunk.text, "c");

    // After the Take the buffer is empty, so this Append notifies again. The 16000 characters are
    // trimmed to the newest kKeptLength, which end in 'y'.
    EXPECT_TRUE(buffer.Append(std::string(8000, 'x')));
    buffer.Append(std::string(8000, 'y'));
    chunk = buffer.Take();
    EXPECT_TRUE(chunk.cleared);  // the window's older text is out of sight too
    EXPECT_EQ(chunk.text.size(), lang::Console::kKeptLength);
    EXPECT_EQ(chunk.text.back(), 'y');
}

// The icon is built in; it draws only where Qt's SVG plugin is installed, and is empty (not a
// broken picture) elsewhere.
TEST(WindowIcon, ComesFromTheBuiltInPictureWhenSvgCanBeRead) {
    const QIcon icon = ShippedWindowIcon();
    // The built-in resource is present whether or not the SVG plugin is.
    EXPECT_TRUE(QFile::exists(":/elqworks/elqworks.svg"));
    if (!QImageReader::supportedImageFormats().contains("svg")) {
        EXPECT_TRUE(icon.isNull());
        GTEST_SKIP() << "Qt's SVG image plugin (libqt6svg6) is not installed";
    }
    // Asking for a 32x32 pixmap makes the SVG actually render.
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
}

}  // namespace
}  // namespace elq::ui
