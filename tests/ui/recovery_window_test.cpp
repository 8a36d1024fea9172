// The window's recovery copies: a window that goes without closing leaves its unsaved work, and
// the next start offers it back, changed and under its old title.
#include <QCoreApplication>
#include <filesystem>

#include "lang/scratch_folder.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

namespace fs = std::filesystem;

class RecoveryWindowTest : public WindowTest {
  protected:
    RecoveryWindowTest() {
        recovery_folder_ = recovery_.path().string();
        OpenWindow();
    }
    // The window goes the way a crash takes it: no closing, no questions.
    void LoseWindow() { window_.reset(); }
    // A new start, which asks about left work once its window is up.
    void Restart() {
        prompts_.questions.clear();
        OpenWindow();
        QCoreApplication::processEvents();
    }
    bool NothingKept() { return fs::is_empty(recovery_.path()); }

    ScratchFolder recovery_;
    ScratchFolder files_;
};

TEST_F(RecoveryWindowTest, TypedTextComesBackChangedUnderItsTitle) {
    SetSection(0, "DISPLAY 'saved'");
    dialogs_.paths.push_back(files_ / "tune");
    window_->SaveProgramAsCommand();
    EXPECT_TRUE(NothingKept());  // nothing unsaved yet
    Editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(Editor(), " typed");
    window_->Store().AddNote(3, 0, 0, 480, 62, 99, 1);
    window_->Store().Header(3).Changed = true;
    window_->KeepRecoveryCopy();
    LoseWindow();

    prompts_.answers.push_back(true);
    Restart();
    ASSERT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(prompts_.questions[0],
              "Elqworks was not closed normally last time. Unsaved work was kept: the program "
              "\"tune\" and chain 3.\n\nRestore it? (No deletes the kept copy.)");
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 'saved' typed");
    EXPECT_TRUE(window_->Document().Changed());
    EXPECT_EQ(TitleName(), "Elqworks - tune");
    EXPECT_EQ(window_->Document().Path(), files_ / "tune.elq");
    EXPECT_TRUE(window_->Store().Header(3).Changed);
    EXPECT_TRUE(ChainStore::IsEventPointer(window_->Store().First(3)));

    // Still kept, so a second crash loses nothing either.
    LoseWindow();
    prompts_.answers.push_back(true);
    Restart();
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 'saved' typed");
}

TEST_F(RecoveryWindowTest, NoDeletesTheCopyAndTheNextStartAsksNothing) {
    QTest::keyClicks(Editor(), "LET A = 1");
    window_->KeepRecoveryCopy();
    LoseWindow();
    prompts_.answers.push_back(false);
    Restart();
    EXPECT_EQ(prompts_.questions.size(), 1u);
    EXPECT_EQ(Editor()->toPlainText(), "");
    EXPECT_EQ(TitleName(), "Elqworks - New program");
    LoseWindow();
    Restart();
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(RecoveryWindowTest, SavingDiscardingAndACleanExitRemoveTheCopy) {
    QTest::keyClicks(Editor(), "LET A = 1");
    window_->KeepRecoveryCopy();
    EXPECT_FALSE(NothingKept());
    dialogs_.paths.push_back(files_ / "a.elq");
    window_->SaveProgramCommand();
    EXPECT_TRUE(NothingKept());

    QTest::keyClicks(Editor(), "X");
    window_->KeepRecoveryCopy();
    prompts_.saveAnswers.push_back(SaveAnswer::kDiscard);
    window_->NewProgramCommand();
    EXPECT_TRUE(NothingKept());

    QTest::keyClicks(Editor(), "Y");
    window_->KeepRecoveryCopy();
    prompts_.saveAnswers.push_back(SaveAnswer::kCancel);
    EXPECT_FALSE(window_->close());
    EXPECT_FALSE(NothingKept());  // the window stays, and so does its copy
    prompts_.saveAnswers.push_back(SaveAnswer::kDiscard);
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(NothingKept());
}

}  // namespace
}  // namespace elq::test
