// The Chain menu's event list and piano roll: windows beside the main window, one per chain and
// kind, that share one undo history per chain and show each other's edits at once; read-only
// while a program runs; Ctrl+S saves the chain; clearing, loading or running drops the undo.
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>

#include "chains/chain_test_util.h"
#include "lang/runtime/midi_files.h"
#include "ui/events/event_cell.h"
#include "ui/events/frm_seq_events.h"
#include "ui/pianoroll/frm_piano_roll.h"
#include "window_fixture.h"

namespace elq::test {
namespace {

class ChainEditorsTest : public WindowTest {
  protected:
    ChainStore& Store() { return window_->Store(); }

    void AddNote(int chain, int key, int32_t at = 0) {
        Store().AddNote(chain, 0, at, at + 480, key, 100, 1);
    }
    int NoteCount(int chain) {
        int notes = 0;
        for (Pointer p : Events(Store(), chain))
            notes += Store().IsNoteOn(p) ? 1 : 0;
        return notes;
    }
    // Chooses item chain of a Chain submenu.
    void Choose(const char* submenu, int chain) {
        auto* menu = Find<QMenu>(submenu);
        ASSERT_NE(menu, nullptr);
        menu->actions().at(chain - 1)->trigger();
    }
    ui::frmSeqEvents& OpenList(int chain) {
        Choose("mnuChainEvents", chain);
        ui::frmSeqEvents* list = window_->EventList(chain);
        EXPECT_NE(list, nullptr);
        return *list;
    }
    ui::frmPianoRoll& OpenRoll(int chain) {
        Choose("mnuChainPianoRoll", chain);
        ui::frmPianoRoll* roll = window_->PianoRoll(chain);
        EXPECT_NE(roll, nullptr);
        return *roll;
    }
    // Lets the editors follow what the last event changed.
    static void Settle() { QApplication::processEvents(); }
    static QPushButton* RollFocus(ui::frmPianoRoll& roll) {
        return roll.findChild<QPushButton*>("btnDummyFocus");
    }
    static int ListedRows(ui::frmSeqEvents& list) {
        int rows = 0;
        for (int row = 0; row < list.Page().RowCount(); ++row)
            rows += list.Page().Row(row).Empty() ? 0 : 1;
        return rows;
    }
    static QString Note(QWidget& editor) {
        auto* note = editor.findChild<QLabel*>("lblEditorNote");
        return note != nullptr && note->isVisible() ? note->text() : QString();
    }
    QString ChainCaption(int chain) {
        window_->RefreshChainCaptions();
        return Find<QMenu>("mnuChainEvents")->actions().at(chain - 1)->text();
    }
};

TEST_F(ChainEditorsTest, StartUpSelectsAllEvents) {
    ui::EventFilter all;
    ui::ResetEventFilter(all);
    EXPECT_EQ(window_->Filter(), all);
}

// Nothing is modal: both editors of a chain and the editors of another chain are open at once,
// the main window still takes its commands, and opening an open editor brings it forward.
TEST_F(ChainEditorsTest, EditorsOpenBesideTheMainWindowOnePerChainAndKind) {
    AddNote(2, 60);
    AddNote(3, 62);
    ui::frmSeqEvents& list = OpenList(2);
    ui::frmPianoRoll& roll = OpenRoll(2);
    ui::frmSeqEvents& other = OpenList(3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* editor : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&roll),
                            static_cast<QWidget*>(&other)}) {
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->windowModality(), Qt::NonModal);
        EXPECT_TRUE(editor->isWindow());
    }
    EXPECT_NE(&list, &other);
    EXPECT_EQ(list.Page().Chain(), 2);
    EXPECT_EQ(other.Page().Chain(), 3);
    EXPECT_EQ(roll.Logic().View().chain, 2);
    EXPECT_TRUE(Find<QMenu>("mnuChain")->menuAction()->isEnabled());
    EXPECT_EQ(&OpenList(2), &list);
    EXPECT_EQ(&OpenRoll(2), &roll);
    // Closed and opened again, it is the same window.
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(&OpenList(2), &list);
    EXPECT_TRUE(list.isVisible());
}

TEST_F(ChainEditorsTest, EscapeClosesEitherEditor) {
    ui::frmSeqEvents& list = OpenList(1);
    ui::frmPianoRoll& roll = OpenRoll(1);
    QTest::keyClick(&list, Qt::Key_Escape);
    QTest::keyClick(RollFocus(roll), Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(roll.isVisible());
}

// An edit in one editor shows in the other at once; the undo is one history for both.
TEST_F(ChainEditorsTest, TheTwoEditorsOfAChainStayInStep) {
    AddNote(2, 60);
    AddNote(2, 62, 480);
    Store().Header(2).Changed = false;
    ui::frmSeqEvents& list = OpenList(2);
    ui::frmPianoRoll& roll = OpenRoll(2);
    EXPECT_EQ(roll.Logic().Layout().nNotesCount(), 2);

    QTest::keyClick(&list, Qt::Key_Delete);  // the note on the cursor row
    Settle();
    EXPECT_EQ(NoteCount(2), 1);
    EXPECT_EQ(roll.Logic().Layout().nNotesCount(), 1);
    EXPECT_EQ(roll.windowTitle(), "Piano roll - chain 2*");
    EXPECT_EQ(list.windowTitle(), "Edit events - chain 2*");

    QTest::keyClick(RollFocus(roll), Qt::Key_Z, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(NoteCount(2), 2);
    EXPECT_EQ(ListedRows(list), 2);
    EXPECT_EQ(list.Cell(0, ui::Column::Value1)->text(), "C4");
    EXPECT_TRUE(window_->History().CanRedo(2));
}

// A chain cleared or loaded under an open editor: the editor shows the new chain and its undo
// is gone.
TEST_F(ChainEditorsTest, ClearingOrLoadingAChainUnderItsEditorsShowsTheNewChain) {
    AddNote(4, 60);
    const std::string file = config_ / "four.mid";
    ASSERT_EQ(lang::SaveMidiFile(Store(), 4, file, prompts_, nullptr).Code(),
              SmfWriteStatus::kWritten);
    AddNote(2, 60);
    AddNote(2, 64, 480);
    ui::frmSeqEvents& list = OpenList(2);
    ui::frmPianoRoll& roll = OpenRoll(2);
    QTest::keyClick(&list, Qt::Key_Delete);
    Settle();
    ASSERT_TRUE(window_->History().CanUndo(2));

    prompts_.answers = {true};
    Choose("mnuChainClear", 2);
    Settle();
    EXPECT_FALSE(window_->History().CanUndo(2));
    EXPECT_EQ(ListedRows(list), 0);
    EXPECT_EQ(roll.Logic().Layout().nNotesCount(), 0);

    dialogs_.paths = {file};
    Choose("mnuChainLoad", 2);
    Settle();
    EXPECT_EQ(NoteCount(2), 1);
    EXPECT_EQ(list.Page().Row(0).pointer, Events(Store(), 2).front());
    EXPECT_EQ(roll.Logic().Layout().nNotesCount(), 1);
}

// While a program runs, open editors neither change the chains nor read them, and say why;
// when it ends they show what it did. Neither editor opens during the run.
TEST_F(ChainEditorsTest, OpenEditorsAreReadOnlyWhileAProgramRuns) {
    AddNote(1, 60);
    ui::frmSeqEvents& list = OpenList(1);
    ui::frmPianoRoll& roll = OpenRoll(1);
    SetSection(0, "LET Chain = 1\nCLEARCHAIN\nDISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    WaitForConsole("looping");
    EXPECT_TRUE(list.ReadOnly());
    EXPECT_TRUE(roll.ReadOnly());
    EXPECT_TRUE(Note(list).contains("program is running"));
    EXPECT_TRUE(Note(roll).contains("program is running"));
    EXPECT_FALSE(list.Cell(0, ui::Column::Type)->isEnabled());
    EXPECT_FALSE(roll.findChild<QWidget*>("Grid")->isEnabled());
    // The rows keep what they showed; keys change nothing.
    EXPECT_EQ(list.Cell(0, ui::Column::Type)->text(), "Note");
    QTest::keyClick(&list, Qt::Key_Insert);
    QTest::keyClick(RollFocus(roll), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window_->History().CanUndo(1));
    window_->EventListCommand(2);
    window_->PianoRollCommand(2);
    EXPECT_EQ(window_->EventList(2), nullptr);
    EXPECT_EQ(window_->PianoRoll(2), nullptr);

    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    Settle();
    EXPECT_FALSE(list.ReadOnly());
    EXPECT_FALSE(roll.ReadOnly());
    EXPECT_TRUE(Note(list).isEmpty());
    EXPECT_TRUE(list.Cell(0, ui::Column::Type)->isEnabled());
    EXPECT_EQ(list.Cell(0, ui::Column::Type)->text(), "");  // the program cleared the chain
    EXPECT_EQ(roll.Logic().Layout().nNotesCount(), 0);
    EXPECT_TRUE(roll.findChild<QWidget*>("Grid")->isEnabled());
}

// The player reads the store on another thread: while a chain plays, the other editors change
// nothing, and say why.
TEST_F(ChainEditorsTest, OtherEditorsAreReadOnlyWhileAChainPlays) {
    window_->ToggleOutPort(0);
    for (int beat = 0; beat < 64; ++beat)
        AddNote(2, 60, beat * 480);
    AddNote(3, 62);
    ui::frmPianoRoll& roll = OpenRoll(3);
    ui::frmSeqEvents& list = OpenList(2);
    auto* play = list.findChild<QToolButton*>("btnPlay");
    play->click();
    ASSERT_TRUE(list.Playing());
    EXPECT_TRUE(roll.ReadOnly());
    EXPECT_TRUE(Note(roll).contains("Chain 2 is playing in its event list"));
    EXPECT_FALSE(list.ReadOnly());
    play->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.Playing(); }, kTimeoutMs));
    Settle();
    EXPECT_FALSE(roll.ReadOnly());
    EXPECT_TRUE(Note(roll).isEmpty());
}

TEST_F(ChainEditorsTest, LoadingAChainAndRunningAProgramDropUndoSteps) {
    auto step = [&](int chain) {
        window_->History().Begin(Store(), chain);
        AddNote(chain, 64);
        window_->History().Commit(Store(), chain);
        ASSERT_TRUE(window_->History().CanUndo(chain));
    };
    AddNote(4, 60);
    const std::string file = config_ / "four.mid";
    ASSERT_EQ(lang::SaveMidiFile(Store(), 4, file, prompts_, nullptr).Code(),
              SmfWriteStatus::kWritten);
    step(3);
    dialogs_.paths = {file};
    Choose("mnuChainLoad", 3);
    EXPECT_EQ(NoteCount(3), 1);
    EXPECT_FALSE(window_->History().CanUndo(3));

    step(5);
    SetSection(0, "DISPLAY \"done\"");
    RunToEnd();
    EXPECT_FALSE(window_->History().CanUndo(5));
}

// A changed chain says so in the Chain menu, its editors' titles and the status bar; Ctrl+S in
// an editor writes it to its file, or asks for one (proposing the chain's name) when it has none.
TEST_F(ChainEditorsTest, CtrlSInAnEditorSavesTheChangedChain) {
    AddNote(4, 60);
    AddNote(4, 62, 480);
    const std::string file = config_ / "four.mid";
    ASSERT_EQ(lang::SaveMidiFile(Store(), 4, file, prompts_, nullptr).Code(),
              SmfWriteStatus::kWritten);
    dialogs_.paths = {file};
    Choose("mnuChainLoad", 2);
    ASSERT_FALSE(Store().Header(2).Changed);
    EXPECT_FALSE(ChainCaption(2).endsWith("*"));
    auto* status = Find<QLabel>("statusChains");
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisible());

    ui::frmSeqEvents& list = OpenList(2);
    int noteRow = 0;
    while (list.Cell(noteRow, ui::Column::Type)->text() != "Note")
        ++noteRow;
    QTest::mouseClick(list.Cell(noteRow, ui::Column::Track), Qt::LeftButton);
    QTest::keyClick(&list, Qt::Key_Delete);
    Settle();
    EXPECT_TRUE(Store().Header(2).Changed);
    EXPECT_TRUE(ChainCaption(2).endsWith(" *"));
    EXPECT_EQ(list.windowTitle(), "Edit events - chain 2*");
    EXPECT_TRUE(status->text().contains("2"));
    EXPECT_FALSE(status->isHidden());

    const size_t asked = dialogs_.requests.size();
    QTest::keyClick(&list, Qt::Key_S, Qt::ControlModifier);
    // The file it came from, without a question.
    EXPECT_EQ(dialogs_.requests.size(), asked);
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_FALSE(Store().Header(2).Changed);
    EXPECT_EQ(list.windowTitle(), "Edit events - chain 2");
    EXPECT_FALSE(ChainCaption(2).endsWith("*"));
    EXPECT_TRUE(status->isHidden());
    ChainStore reread;
    ASSERT_TRUE(lang::ReadMidiFile(reread, 1, file, prompts_));
    int notes = 0;
    for (Pointer p : Events(reread, 1))
        notes += reread.IsNoteOn(p) ? 1 : 0;
    EXPECT_EQ(notes, 1);

    // A chain without a file: Save as, and its saving proposes the name it got.
    AddNote(6, 60);
    ui::frmPianoRoll& roll = OpenRoll(6);
    const std::string other = config_ / "six.mid";
    dialogs_.paths = {other};
    QTest::keyClick(RollFocus(roll), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs_.requests.size(), asked + 1);
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(Store().Header(6).FileName, other);
    dialogs_.paths = {std::nullopt};
    Choose("mnuChainSave", 6);
    ASSERT_EQ(dialogs_.requests.size(), asked + 2);
    EXPECT_EQ(dialogs_.requests.back().proposedName, other);
}

TEST_F(ChainEditorsTest, HelpBesideTheEditorsCanBeUsed) {
    ui::frmSeqEvents& list = OpenList(1);
    auto* button = list.findChild<QToolButton*>("btnHelp");
    ASSERT_NE(button, nullptr);
    button->click();
    QWidget* help = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "frmHelp") help = top;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    auto* browser = help->findChild<QTextBrowser*>();
    EXPECT_TRUE(browser->source().toString().contains("event"));
    auto* contents = help->findChild<QAction*>("helpContents");
    QTest::mouseClick(help->findChild<QToolBar*>()->widgetForAction(contents), Qt::LeftButton);
    EXPECT_FALSE(browser->source().toString().contains("event"));

    ui::frmPianoRoll& roll = OpenRoll(1);
    roll.findChild<QPushButton*>("btnHelp")->click();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    help->close();
}

}  // namespace
}  // namespace elq::test
