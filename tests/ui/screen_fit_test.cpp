// Windows open inside the free area of their screen, whatever size was kept for them.
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "ui/events/frm_seq_events.h"
#include "ui/main/pane_sizes.h"
#include "ui/main/screen_fit.h"
#include "ui/main/window_size_setting.h"
#include "ui/pianoroll/frm_piano_roll.h"
#include "window_fixture.h"

namespace elq::test {
namespace {

// The area starts at y 30, so its bottom edge is at 600.
TEST(ScreenFit, ShrinksAndMovesAFrameIntoTheArea) {
    const QRect area(0, 30, 800, 570);
    struct Case {
        QRect frame;
        QRect fitted;
    };
    // For the third case, the right edge 1000 is past 800, so x becomes 800 - 300 = 500, and the
    // bottom 700 is past 600, so y becomes 600 - 200 = 400. The fourth case is cut to 570 high and
    // moved to 0,30.
    for (const Case& c : {
             Case{{100, 100, 300, 200}, {100, 100, 300, 200}},   // inside already
             Case{{-200, -400, 1600, 1200}, {0, 30, 800, 570}},  // bigger than the screen
             Case{{700, 500, 300, 200}, {500, 400, 300, 200}},   // over the far edges
             Case{{-50, 10, 300, 900}, {0, 30, 300, 570}},       // title bar above the top
         }) {
        EXPECT_EQ(ui::FitInside(c.frame, area), c.fitted) << c.frame.x() << "," << c.frame.y();
    }
    // An empty area leaves the frame as it is.
    EXPECT_EQ(ui::FitInside({5, 5, 10, 10}, QRect()), QRect(5, 5, 10, 10));
}

TEST_F(WindowTest, SizesKeptLargerThanTheScreenOpenInsideIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string folder = config_ / "";
    // The saved window is three times the screen's free area and lies up and to the left of it.
    ASSERT_TRUE(ui::WritePaneSizes(folder, {area.x() - 900, area.y() - 700, area.width() * 3,
                                            area.height() * 3, false, 100, 100})
                    .ok());
    ASSERT_TRUE(ui::WriteWindowSize(folder, ui::kEventListSizeFileName,
                                    {area.width() * 3, area.height() * 3, false})
                    .ok());
    ASSERT_TRUE(ui::WriteWindowSizeFile(folder + std::string(ui::kPianoRollSizeFileName),
                                        {area.width() * 3, area.height() * 3, false},
                                        ui::WindowSizeLayout::kOneLine)
                    .ok());
    OpenWindow();
    EXPECT_TRUE(area.contains(window_->frameGeometry())) << window_->frameGeometry().x();
    // The first item of each chain menu should open the editors that EventList(1) and PianoRoll(1)
    // return, checked below.
    Find<QMenu>("mnuChainEvents")->actions().at(0)->trigger();
    Find<QMenu>("mnuChainPianoRoll")->actions().at(0)->trigger();
    for (QWidget* editor :
         std::initializer_list<QWidget*>{window_->EventList(1), window_->PianoRoll(1)}) {
        ASSERT_NE(editor, nullptr);
        EXPECT_LE(editor->width(), area.width()) << editor->objectName().toStdString();
        EXPECT_LE(editor->height(), area.height()) << editor->objectName().toStdString();
    }
}

}  // namespace
}  // namespace elq::test
