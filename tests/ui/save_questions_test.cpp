// The questions before changed work is dropped: Cancel, a cancelled save dialog or a failed
// save call off New, Open, Import and closing, and leave the work as it was.
#include <filesystem>
#include <functional>

#include "lang/scratch_folder.h"
#include "ui/window_fixture.h"

namespace elq::test {
namespace {

// The one question text each parameterised case expects to see once. The commands here only ask
// about the program, not about chains.
constexpr const char* kProgramQuestion = "Program has been changed, save it?";

// kCancel answers the question with Cancel. kSaveThenCancelDialog answers Save and then gets no
// path from the save dialog. kSaveToUnwritablePath answers Save and then gives a path inside
// folders that are never made, so the save call fails.
enum class Reply { kCancel, kSaveThenCancelDialog, kSaveToUnwritablePath };

// command must be one of the four names that Command matches.
struct Case {
    const char* command;
    Reply reply;
};

// folder_ holds the scratch folder used for the unwritable path of each case.
class SaveQuestionTest : public WindowTest, public ::testing::WithParamInterface<Case> {
  protected:
    // Answers the next save question as reply says.
    void Script(Reply reply) {
        // Cancel queues no dialog answer, because the test expects no dialog request at all for
        // it.
        if (reply == Reply::kCancel) {
            prompts_.saveAnswers.push_back(SaveAnswer::kCancel);
            return;
        }
        // The dialog answer is queued after the Save answer, and the fakes use them in that order.
        prompts_.saveAnswers.push_back(SaveAnswer::kSave);
        if (reply == Reply::kSaveThenCancelDialog) {
            dialogs_.paths.push_back(std::nullopt);
        } else {
            dialogs_.paths.push_back(folder_ / "missing/folder/mine.elq");
        }
    }

    // Runs the command; true when it went ahead (for closing: the window closed).
    bool Command(const std::string& name) {
        // Only Close reports an outcome. New, Open and Import fall through to false, so for them
        // the checks after the call show whether the command was called off.
        if (name == "New") window_->NewProgramCommand();
        if (name == "Open") window_->OpenProgramCommand();
        if (name == "Import") window_->ImportTextCommand();
        if (name == "Close") return window_->close();
        return false;
    }

    ScratchFolder folder_;
};

TEST_P(SaveQuestionTest, CallsOffTheCommandAndKeepsTheProgram) {
    const Case c = GetParam();
    window_->show();
    // Putting text in section 0 marks the document changed, which is what makes the command ask
    // the question first.
    SetSection(0, "DISPLAY 'kept'");
    // The title is kept so it can be compared after the command was called off.
    const QString title = TitleName();
    Script(c.reply);
    // Cancel asks for no dialog; both Save replies ask for exactly one save dialog. For example,
    // Open with kSaveThenCancelDialog should leave one request, with no open dialog after it.
    const size_t dialogsBefore = c.reply == Reply::kCancel ? 0 : 1;

    EXPECT_FALSE(Command(c.command));
    EXPECT_EQ(prompts_.questions, std::vector<std::string>{kProgramQuestion});
    // Open and Import never show their own dialog once the question was called off.
    EXPECT_EQ(dialogs_.requests.size(), dialogsBefore);
    EXPECT_EQ(Editor()->toPlainText(), "DISPLAY 'kept'");
    // The program must still count as unsaved, whether the save dialog was cancelled or the save
    // failed.
    EXPECT_TRUE(window_->Document().Changed());
    EXPECT_EQ(TitleName(), title);
    EXPECT_TRUE(window_->isVisible());
    // Only the failed save shows a message, and that message names the file it could not write.
    if (c.reply == Reply::kSaveToUnwritablePath) {
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_NE(prompts_.messages[0].find("mine.elq"), std::string::npos);
    } else {
        EXPECT_TRUE(prompts_.messages.empty());
    }
}

// Ten cases: New, Open and Close with each reply, and Import with Cancel only.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, SaveQuestionTest,
    ::testing::Values(Case{"New", Reply::kCancel}, Case{"New", Reply::kSaveThenCancelDialog},
                      Case{"New", Reply::kSaveToUnwritablePath}, Case{"Open", Reply::kCancel},
                      Case{"Open", Reply::kSaveThenCancelDialog},
                      Case{"Open", Reply::kSaveToUnwritablePath}, Case{"Import", Reply::kCancel},
                      Case{"Close", Reply::kCancel}, Case{"Close", Reply::kSaveThenCancelDialog},
                      Case{"Close", Reply::kSaveToUnwritablePath}));

TEST_F(WindowTest, SavingFromTheQuestionGoesOnWithTheCommand) {
    ScratchFolder folder;
    SetSection(0, "DISPLAY 'saved'");
    prompts_.saveAnswers.push_back(SaveAnswer::kSave);
    // The path has no extension, and the check below expects .elq to be added.
    dialogs_.paths.push_back(folder / "saved");
    window_->NewProgramCommand();
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.elq"));
    // Once the save went through, New carries on to an empty, unchanged program.
    EXPECT_EQ(Editor()->toPlainText(), "");
    EXPECT_FALSE(window_->Document().Changed());
}

TEST_F(WindowTest, DiscardGoesOnWithoutSaving) {
    SetSection(0, "DISPLAY 'dropped'");
    prompts_.saveAnswers.push_back(SaveAnswer::kDiscard);
    window_->NewProgramCommand();
    // Discard goes ahead without showing a save dialog.
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_EQ(Editor()->toPlainText(), "");
}

TEST_F(WindowTest, AChainQuestionAtExitCanCallOffClosing) {
    ScratchFolder folder;
    window_->show();
    // A note in chain 4, flagged as changed, makes closing ask about that chain.
    window_->Store().AddNote(4, 0, 0, 240, 60, 100, 1);
    window_->Store().Header(4).Changed = true;

    prompts_.saveAnswers.push_back(SaveAnswer::kCancel);
    // Cancel keeps the window open, and close() returns false.
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());

    // A chain save that fails also keeps the window, and the chain stays changed.
    prompts_.saveAnswers.push_back(SaveAnswer::kSave);
    // The missing folder makes the chain save fail.
    dialogs_.paths.push_back(folder / "missing/chain.mid");
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(window_->Store().Header(4).Changed);
    EXPECT_EQ(prompts_.messages.size(), 1u);

    prompts_.saveAnswers.push_back(SaveAnswer::kSave);
    // The path has no extension, and the check below expects .mid to be added.
    dialogs_.paths.push_back(folder / "chain");
    EXPECT_TRUE(window_->close());
    EXPECT_TRUE(std::filesystem::exists(folder / "chain.mid"));
    // Each of the three closes asked the chain question once, and the program was never asked
    // about because it was not changed.
    EXPECT_EQ(prompts_.questions,
              std::vector<std::string>(3, "MIDI chain 4 has been changed, save it?"));
}

TEST_F(WindowTest, CancellingTheChainQuestionCallsOffLoading) {
    window_->Store().AddNote(2, 0, 0, 240, 60, 100, 1);
    window_->Store().Header(2).Changed = true;
    prompts_.saveAnswers.push_back(SaveAnswer::kCancel);
    // Cancel stops the load before its open dialog, so the chain keeps its changed flag.
    window_->LoadChainCommand(2);
    EXPECT_TRUE(dialogs_.requests.empty());
    EXPECT_TRUE(window_->Store().Header(2).Changed);
}

}  // namespace
}  // namespace elq::test
