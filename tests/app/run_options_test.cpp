/*
 * Checks ParseRunOptions, which fills a RunOptions from an argument list and returns a status
 * whose empty message means success, and ParseFolderList, which splits a folder list file into
 * entries. The tests cover how folders gather in order from several option forms, the defaults,
 * the ranges of --max-events and --middle-c, and the exact wording of each refusal.
 */
#include "app/run_options.h"

#include <gtest/gtest.h>

#include "lang/documents/folder_list_file.h"
#include "lang/scratch_folder.h"

namespace elq::app {
namespace {

// Folders build up in the order given across -f, --folder=value, --folder-list and --folder value,
// and the list file's entries are spliced in where that option stands.
TEST(RunOptions, ReadsEveryOptionInOrder) {
    test::ScratchFolder folder;
    // The list uses Windows line ends and has no final line end; it yields the three entries "/a",
    // "", "/b c", keeping the blank line and the space.
    test::ScratchFolder::Write(folder / "list.mfl", "/a\r\n\r\n/b c");
    RunOptions options;
    // Options may come on either side of the program path; the lone positional "prog.txt" is taken
    // as the program even between option pairs.
    ASSERT_EQ(ParseRunOptions(
                  {"-f", "/x", "prog.txt", "--folder=/y", "--folder-list", folder / "list.mfl",
                   "-q", "--overwrite", "all", "--folder", "/z", "--wait", "30"},
                  options)
                  .message(),
              "");
    EXPECT_EQ(options.programPath, "prog.txt");
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(options.folders, (std::vector<std::string>{"/x", "/y", "/a", "", "/b c", "/z"}));
    EXPECT_TRUE(options.overwriteGiven);
    EXPECT_EQ(options.overwrite, OverwriteMode::kAll);
    EXPECT_EQ(options.midi.waitSeconds, 30);
}

// "--help" alone succeeds without a program, whereas "-q" alone fails with "no program given" in
// the Errors cases.
TEST(RunOptions, Defaults) {
    RunOptions options;
    ASSERT_EQ(ParseRunOptions({"p.elq"}, options).message(), "");
    EXPECT_FALSE(options.quiet);
    EXPECT_TRUE(options.folders.empty());
    EXPECT_FALSE(options.overwriteGiven);
    RunOptions help;
    ASSERT_EQ(ParseRunOptions({"--help"}, help).message(), "");
    EXPECT_TRUE(help.help);
}

// The second call passes no program and still succeeds, because options keeps the program path "p"
// from the first call.
TEST(RunOptions, MaxEventsTakesAWholeNumberWithinThePointerRange) {
    RunOptions options;
    ASSERT_EQ(ParseRunOptions({"p", "--max-events", "500"}, options).message(), "");
    EXPECT_EQ(options.maxEvents, 500);
    ASSERT_EQ(ParseRunOptions({"--max-events=2147483547"}, options).message(), "");
    EXPECT_EQ(options.maxEvents, 2147483547);
    // Zero, a negative, exponent form, empty text, one past 2147483547 and a value far past the
    // int range must all give a message with this start; the upper bound in the message is not
    // fixed here.
    for (const char* bad : {"0", "-5", "1e6", "", "2147483548", "99999999999999999999"}) {
        RunOptions refused;
        EXPECT_TRUE(ParseRunOptions({"p", std::string("--max-events=") + bad}, refused)
                        .message()
                        .starts_with("--max-events takes a number of events from 1 to "))
            << bad;
    }
}

// The letter's case does not matter ("c3", "C5"), the option may come before the program, and C4
// is the default.
TEST(RunOptions, MiddleCTakesC3C4OrC5) {
    const std::vector<std::pair<Args, MiddleC>> cases = {
        {{"p"}, MiddleC::kC4},
        {{"p", "--middle-c", "c3"}, MiddleC::kC3},
        {{"--middle-c=C5", "p"}, MiddleC::kC5},
    };
    for (const auto& [args, middle] : cases) {
        RunOptions options;
        ASSERT_EQ(ParseRunOptions(args, options).message(), "");
        EXPECT_EQ(options.middleC, middle);
    }
    // Each refusal quotes the value as typed, even when it is empty.
    for (const char* bad : {"C6", "4", "", "middle"}) {
        RunOptions refused;
        EXPECT_EQ(ParseRunOptions({"p", std::string("--middle-c=") + bad}, refused).message(),
                  std::string("--middle-c takes C3, C4 or C5, not '") + bad + "'");
    }
}

// Each expected text only needs to start the actual message, so any detail after "Cannot open
// <path>" is left free.
TEST(RunOptions, Errors) {
    struct Case {
        Args args;
        std::string error;
    };
    const Case cases[] = {
        {{}, "no program given"},
        {{"-q"}, "no program given"},
        {{"a", "b"}, "more than one program given: 'b'"},
        {{"a", "-x"}, "unknown option '-x'"},
        {{"a", "--folder"}, "--folder needs a value"},
        {{"a", "--quiet=yes"}, "--quiet takes no value"},
        {{"a", "--overwrite=some"}, "--overwrite takes ask, all or none, not 'some'"},
        {{"a", "--wait", "-1"}, "--wait takes a number of seconds, not '-1'"},
        {{"a", "--wait=soon"}, "--wait takes a number of seconds, not 'soon'"},
        {{"a", "--folder-list", "/no/such/list.mfl"}, "Cannot open /no/such/list.mfl"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        const std::string error = ParseRunOptions(c.args, options).message();
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

// An empty text has no entries, a final line end adds no empty entry, and a leading line end gives
// an empty first entry; both \r\n and \n end a line.
TEST(FolderListFile, EveryLineIsAnEntry) {
    EXPECT_EQ(lang::ParseFolderList(""), std::vector<std::string>{});
    EXPECT_EQ(lang::ParseFolderList("C:\\a\r\nD:\\b\r\n"),
              (std::vector<std::string>{"C:\\a", "D:\\b"}));
    EXPECT_EQ(lang::ParseFolderList("\r\n/x\n/y"), (std::vector<std::string>{"", "/x", "/y"}));
}

}  // namespace
}  // namespace elq::app
