// The window's wiring of File > "Open recent" and of files dropped on it; what the commands do
// is tested on the session (tests/session).
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "lang/scratch_folder.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

constexpr std::string_view kOneNote(
    "MThd\0\0\0\6\0\0\0\1\0\x60"
    "MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\x40\0\xff\x2f\0",
    34);

void WriteMidi(const std::string& path) {
    std::ofstream(path, std::ios::binary) << kOneNote;
}

// Drags data over target and drops it there; true when the drag was taken.
bool DragAndDrop(QWidget* target, const QMimeData& data) {
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

QStringList ItemTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST_F(WindowTest, OpenRecentListsSavedProgramsAndGreysOneThatIsGone) {
    ScratchFolder folder;
    dialogs_.paths = {folder / "a.elq", folder / "b.elq"};
    window_->SaveProgramAsCommand();
    window_->SaveProgramAsCommand();
    auto* recent = Find<QMenu>("mnuOpenRecent");
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), "&1 " + folder / "b.elq");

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
    WriteMidi(folder / "drop.mid");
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

// The Editor and the console are text boxes that would paste a file's name; on them, as
// anywhere on the window, a file opens.
TEST_F(WindowTest, FilesDroppedOnTheEditorOrTheConsoleOpenInsteadOfPasting) {
    ScratchFolder folder;
    WriteMidi(folder / "song.mid");
    std::ofstream(folder / "prog.txt") << "[Main]\nDISPLAY 'dropped'\n";
    QMimeData midi;
    midi.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder / "song.mid"))});
    EXPECT_TRUE(DragAndDrop(Console()->viewport(), midi));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window_->Store().Header(1).FileName.empty(); }, kTimeoutMs));
    EXPECT_TRUE(DragAndDrop(Editor()->viewport(), midi));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window_->Store().Header(2).FileName.empty(); }, kTimeoutMs));
    EXPECT_EQ(Editor()->toPlainText(), "");
    EXPECT_FALSE(ConsoleHas("file://")) << ConsoleText().toStdString();

    QTest::keyClicks(Editor(), "DISPLAY 1");
    prompts_.saveAnswers = {SaveAnswer::kDiscard};
    QMimeData program;
    program.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder / "prog.txt"))});
    EXPECT_TRUE(DragAndDrop(Editor()->viewport(), program));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Editor()->toPlainText() == "DISPLAY 'dropped'"; }, kTimeoutMs))
        << Editor()->toPlainText().toStdString();
    EXPECT_EQ(prompts_.questions, (std::vector<std::string>{"Program has been changed, save it?"}));
}

// MIDI files loaded or saved follow the programs in Open recent, numbered on; one opens in the
// first empty chain.
TEST_F(WindowTest, OpenRecentListsMidiFilesAndLoadsOneIntoAnEmptyChain) {
    ScratchFolder folder;
    WriteMidi(folder / "a.mid");
    dialogs_.paths = {folder / "p.elq", folder / "a.mid", folder / "b"};
    window_->SaveProgramAsCommand();
    window_->LoadChainCommand(1);
    window_->SaveChainCommand(1);
    auto* recent = Find<QMenu>("mnuOpenRecent");
    EXPECT_EQ(ItemTexts(recent), (QStringList{QString::fromStdString("&1 " + folder / "p.elq"), "-",
                                              QString::fromStdString("&2 " + folder / "b.mid"),
                                              QString::fromStdString("&3 " + folder / "a.mid")}));
    recent->actions()[3]->trigger();
    EXPECT_EQ(window_->Store().Header(2).FileName, folder / "a.mid");
    EXPECT_TRUE(ConsoleHas("a.mid loaded into chain 2."));

    // The list outlives the window.
    OpenWindow();
    EXPECT_EQ(Find<QMenu>("mnuOpenRecent")->actions().size(), 4);
}

// The command line's files: a text program without section headers is taken whole, as `run`
// takes it, and MIDI files go into chains.
TEST_F(WindowTest, FilesNamedOnTheCommandLineOpenInTheWindow) {
    ScratchFolder folder;
    WriteMidi(folder / "one.mid");
    std::ofstream(folder / "plain.txt") << "DISPLAY 'plain'\n";
    window_->OpenFiles({folder / "one.mid", folder / "plain.txt"}, true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Editor()->toPlainText().startsWith("DISPLAY 'plain'"); }, kTimeoutMs))
        << Editor()->toPlainText().toStdString();
    EXPECT_EQ(window_->Store().Header(1).FileName, folder / "one.mid");
    EXPECT_TRUE(prompts_.messages.empty());
}

}  // namespace
}  // namespace elq::test
