// The window's wiring of File > "Open recent" and of files dropped on it; what the commands do
// is tested on the session (tests/session).
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "lang/scratch_folder.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

TEST_F(WindowTest, OpenRecentListsSavedProgramsAndGreysOneThatIsGone) {
    ScratchFolder folder;
    dialogs_.paths = {folder / "a.elq", folder / "b.elq"};
    window_->SaveProgramAsCommand();
    window_->SaveProgramAsCommand();
    auto* recent = Find<QMenu>("mnuOpenRecent");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), folder / "b.elq");

    std::filesystem::remove(folder / "a.elq");
    emit Find<QMenu>("mnuFile")->aboutToShow();
    recent = Find<QMenu>("mnuOpenRecent");
    EXPECT_TRUE(recent->actions()[0]->isEnabled());
    EXPECT_FALSE(recent->actions()[1]->isEnabled());

    window_->NewProgramCommand();
    recent->actions()[0]->trigger();
    EXPECT_EQ(window_->Document().Path(), folder / "b.elq");
    EXPECT_EQ(TitleName(), "Elqworks - b.elq");
}

TEST_F(WindowTest, ADroppedMidiFileLoadsIntoAChainWithANoteInTheConsole) {
    ScratchFolder folder;
    std::ofstream(folder / "drop.mid", std::ios::binary) << std::string(
        "MThd\0\0\0\6\0\0\0\1\0\x60"
        "MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\x40\0\xff\x2f\0",
        34);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder / "drop.mid"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window_->Store().Header(1).FileName == folder / "drop.mid"; }, kTimeoutMs))
        << ConsoleText().toStdString();
    EXPECT_TRUE(ConsoleHas("drop.mid loaded into chain 1."));
}

}  // namespace
}  // namespace elq::test
