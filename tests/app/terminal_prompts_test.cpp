/*
 * Checks TerminalPrompts, which writes each question to an error stream and reads one answer line
 * from an input stream, or declines every question when it is built without one.
 */
#include "app/terminal_prompts.h"

#include <gtest/gtest.h>

#include <sstream>

namespace elq::app {
namespace {

// Surrounding spaces and case are ignored: " OK ", "y" and "Yes" accept, "cancel" and "no"
// decline, and once the five lines are used up both kinds of question decline.
TEST(TerminalPrompts, QuestionsReadOneLineEachAndEndOfInputDeclines) {
    std::istringstream in(" OK \ncancel\ny\nYes\nno\n");
    std::ostringstream err;
    TerminalPrompts prompts(in, err);
    EXPECT_TRUE(prompts.AskOkCancel("Overwrite?"));
    EXPECT_FALSE(prompts.AskOkCancel("Overwrite?"));
    EXPECT_TRUE(prompts.AskOkCancel("Overwrite?"));
    EXPECT_TRUE(prompts.AskYesNo("Save?"));
    EXPECT_FALSE(prompts.AskYesNo("Save?"));
    EXPECT_FALSE(prompts.AskOkCancel("Overwrite?"));
    EXPECT_FALSE(prompts.AskYesNo("Save?"));
    EXPECT_EQ(err.str().substr(0, 22), "Overwrite? [OK/Cancel]");
}

// With no input each question prints its declining answer in parentheses, and ShowMessage writes
// its text after "Elqworks: " with nothing added for the empty second argument.
TEST(TerminalPrompts, WithoutInputQuestionsAnswerNoAndMessagesGoToTheErrorStream) {
    std::ostringstream err;
    TerminalPrompts prompts(err);
    EXPECT_FALSE(prompts.AskOkCancel("Overwrite?"));
    EXPECT_FALSE(prompts.AskYesNo("Save?"));
    prompts.ShowMessage("Only midi file types 0 and 1 are supported.", "");
    EXPECT_EQ(err.str(),
              "Overwrite? (Cancel)\nSave? (No)\n"
              "Elqworks: Only midi file types 0 and 1 are supported.\n");
}

}  // namespace
}  // namespace elq::app
