/*
 * Tests ConsoleEcho. CR LF line ends become LF even when split across writes. Quiet mode drops
 * only lines that match a progress line as a whole, and text is written as it arrives unless it
 * could still turn into a progress line.
 */
#include "app/console_echo.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace elq::app {
namespace {

// Each chunk goes through its own Write, then Finish flushes whatever is left, and the stream's
// whole contents come back.
std::string Echo(const std::vector<std::string>& chunks, bool quiet) {
    std::ostringstream out;
    ConsoleEcho echo(out, quiet);
    for (const std::string& chunk : chunks)
        echo.Write(chunk);
    echo.Finish();
    return out.str();
}

TEST(ConsoleEcho, LineEndsBecomeLfEvenAcrossChunks) {
    // The CR ending one chunk still pairs with the LF opening the next. A CR with no LF after it,
    // even the final one flushed by Finish, is kept.
    EXPECT_EQ(Echo({"a\r\n", "b\r", "\nc\rd\r"}, false), "a\nb\nc\rd\r");
    EXPECT_EQ(Echo({"========== Running... ==========\r\n"}, false),
              "========== Running... ==========\n");
}

TEST(ConsoleEcho, QuietLeavesOutOnlyTheProgressLines) {
    const std::vector<std::string> console = {"========== Compiling... ========\r\n",
                                              "========== Running... ==========\r\n",
                                              "==========\r\n",
                                              "x \r\n",
                                              "========== Stopped =============",
                                              "\r\n",
                                              "========== Finished ============ extra\r\n",
                                              "========== Finished ============\r\n"};
    // Dropped are the Compiling, Running and Stopped lines (the last even though its CR LF comes
    // in a later chunk) and the exact Finished line. A bare run of '=', other text and a Finished
    // line with trailing text remain.
    EXPECT_EQ(Echo(console, true), "==========\nx \n========== Finished ============ extra\n");
}

TEST(ConsoleEcho, APromptShowsBeforeItsLineEnds) {
    std::ostringstream out;
    ConsoleEcho echo(out, true);
    echo.Write("Count? ");
    EXPECT_EQ(out.str(), "Count? ");
    // InsideLine is true while the written prompt has not ended.
    EXPECT_TRUE(echo.InsideLine());
    echo.Write("12\r\n=");
    EXPECT_EQ(out.str(), "Count? 12\n");  // "=" may still start a progress line
    echo.Write("=\r\n");
    // Once "==" ends its line it cannot be a progress line, so the held '=' is written with it.
    EXPECT_EQ(out.str(), "Count? 12\n==\n");
}

}  // namespace
}  // namespace elq::app
