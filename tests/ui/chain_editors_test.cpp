// The Chain menu's event list and piano roll: each opens on its chain, their edits share one
// undo history per chain, and clearing, loading or running drops it.
#include <QApplication>
#include <QMenu>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "chains/chain_test_util.h"
#include "lang/runtime/midi_files.h"
#include "ui/events/frm_seq_events.h"
#include "ui/pianoroll/frm_piano_roll.h"
#include "window_fixture.h"

namespace elq::test {
namespace {

class ChainEditorsTest : public WindowTest {
  protected:
    ChainStore& Store() { return window_->Store(); }

    void AddNote(int chain, int key) { Store().AddNote(chain, 0, 0, 480, key, 100, 1); }
    int NoteCount(int chain) {
        int notes = 0;
        for (Pointer p : Events(Store(), chain))
            notes += Store().IsNoteOn(p) ? 1 : 0;
        return notes;
    }

    // Chooses item chain of a Chain submenu. A modal window that it opens gets inside() called
    // on it and is then closed; the call returns when the menu command has.
    void Choose(const char* submenu, int chain, const std::function<void(QDialog&)>& inside) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            poll.stop();
            ran = true;
            inside(*dialog);
            dialog->reject();
        });
        poll.start();
        auto* menu = Find<QMenu>(submenu);
        ASSERT_NE(menu, nullptr);
        menu->actions().at(chain - 1)->trigger();
        EXPECT_TRUE(ran) << submenu << " opened no window";
    }
};

TEST_F(ChainEditorsTest, StartUpSelectsAllEventsAndChannel1Track1) {
    ui::EventFilter all;
    ui::ResetEventFilter(all);
    EXPECT_EQ(window_->Filter(), all);
    EXPECT_EQ(window_->PianoRoll().SelectedChannel(), 0);
    EXPECT_EQ(window_->PianoRoll().SelectedTrack(), 1);
}

TEST_F(ChainEditorsTest, BothEditorsOpenTheChosenChainAndShareItsUndo) {
    AddNote(1, 48);
    AddNote(2, 60);
    AddNote(2, 62);
    Store().Header(2).Changed = false;

    Choose("mnuChainEvents", 2, [&](QDialog& dialog) {
        auto* events = qobject_cast<ui::frmSeqEvents*>(&dialog);
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->Page().Chain(), 2);
        EXPECT_EQ(events->Page().Row(0).pointer, Events(Store(), 2).front());
        QTest::keyClick(&dialog, Qt::Key_Delete);  // the note on the cursor row
    });
    EXPECT_EQ(Store().CurrentChain(), 2);
    EXPECT_EQ(NoteCount(2), 1);
    EXPECT_EQ(NoteCount(1), 1);
    EXPECT_TRUE(Store().Header(2).Changed);
    EXPECT_TRUE(window_->History().CanUndo(2));

    // The piano roll undoes what the event list did.
    Choose("mnuChainPianoRoll", 2, [&](QDialog& dialog) {
        auto& roll = window_->PianoRoll();
        EXPECT_EQ(&dialog, &roll);
        EXPECT_EQ(roll.Logic().View().chain, 2);
        QTest::keyClick(roll.findChild<QPushButton*>("btnDummyFocus"), Qt::Key_Z,
                        Qt::ControlModifier);
        EXPECT_EQ(NoteCount(2), 2);
    });
    EXPECT_TRUE(window_->History().CanRedo(2));

    // Clearing the chain forgets its steps; No keeps them and the chain.
    prompts_.answers = {false, true};
    Find<QMenu>("mnuChainClear")->actions().at(1)->trigger();
    EXPECT_TRUE(window_->History().CanRedo(2));
    EXPECT_EQ(NoteCount(2), 2);
    Find<QMenu>("mnuChainClear")->actions().at(1)->trigger();
    EXPECT_FALSE(window_->History().CanRedo(2));
    EXPECT_EQ(NoteCount(2), 0);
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
    Find<QMenu>("mnuChainLoad")->actions().at(2)->trigger();
    EXPECT_EQ(NoteCount(3), 1);
    EXPECT_FALSE(window_->History().CanUndo(3));

    step(5);
    SetSection(0, "DISPLAY \"done\"");
    RunToEnd();
    EXPECT_FALSE(window_->History().CanUndo(5));
}

// The chains belong to the engine during a run: neither editor opens.
TEST_F(ChainEditorsTest, EditorsStayClosedWhileAProgramRuns) {
    SetSection(0, "DISPLAY 'looping'\nDOWHILE 1 = 1\nLOOP");
    StartRun();
    EXPECT_FALSE(Find<QMenu>("mnuChain")->menuAction()->isEnabled());
    window_->EventListCommand(1);
    window_->PianoRollCommand(1);
    EXPECT_FALSE(window_->PianoRoll().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Find<QPushButton>("btnStop")->click();
    WaitFinished();
    EXPECT_TRUE(Find<QMenu>("mnuChain")->menuAction()->isEnabled());
}

TEST_F(ChainEditorsTest, HelpBesideTheEventListCanBeUsed) {
    QWidget* help = nullptr;
    Choose("mnuChainEvents", 1, [&](QDialog& dialog) {
        auto* button = dialog.findChild<QToolButton*>("btnHelp");
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);  // the list stays modal
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "frmHelp") help = top;
        }
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowModality(), Qt::NonModal);
        auto* browser = help->findChild<QTextBrowser*>();
        EXPECT_TRUE(browser->source().toString().contains("event"));
        // The list does not block it: a click on its Contents button goes through.
        auto* contents = help->findChild<QAction*>("helpContents");
        QTest::mouseClick(help->findChild<QToolBar*>()->widgetForAction(contents), Qt::LeftButton);
        EXPECT_FALSE(browser->source().toString().contains("event"));
        help->close();
    });
    ASSERT_NE(help, nullptr);
    Find<QPushButton>("btnHelp")->click();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The piano roll is modal over the main window only: its help opens as an ordinary window
// beside it and blocks neither.
TEST_F(ChainEditorsTest, HelpFromThePianoRollDoesNotBlockIt) {
    Choose("mnuChainPianoRoll", 1, [&](QDialog& roll) {
        auto* button = roll.findChild<QPushButton*>("btnHelp");
        ASSERT_NE(button, nullptr);
        button->click();
        QWidget* help = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmHelp") help = w;
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), &roll);
        EXPECT_EQ(roll.windowModality(), Qt::WindowModal);
        help->close();
    });
}

}  // namespace
}  // namespace elq::test
