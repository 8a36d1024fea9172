/*
 * Runs the built elqworks binary through the shell with the run subcommand and checks its standard
 * output, standard error and exit status. Each test writes program texts, MIDI files and folder
 * lists into a fresh ScratchFolder through RunCommandTest::Program and WriteNotes, and passes
 * their paths as arguments. It reads the results back with NoteKeys or by comparing file bytes.
 * The statuses checked are 0 for a normal end, 1 for refused arguments, 2 for compile errors, 3
 * for run-time errors, 4 after failed loads or saves, and 143 for SIGTERM. RunAndSignal and
 * CtrlCStopsStandby run the binary from bash so that they can signal it while it runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/run_binary.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"
#include "lang/documents/program_file.h"
#include "lang/scratch_folder.h"

namespace elq {
namespace {

using test::RunElqworks;
using test::ScratchFolder;

// These banners surround a run unless -q or --quiet is given, and tests compare whole outputs
// against them.
constexpr const char* kRunning = "========== Running... ==========\n";
constexpr const char* kFinished = "========== Finished ============\n";

// A MIDI file of notes at keys first, first + 1, ... one beat apart.
void WriteNotes(const std::string& path, int first, int count) {
    ChainStore store;
    // At 96 ticks per beat each note starts one beat after the previous one and lasts half a beat;
    // note i has key first + i at velocity 100.
    store.Header(1).Division = 96;
    store.Header(1).FileType = 1;
    for (int i = 0; i < count; ++i) {
        store.AddNote(1, 0, i * 96, i * 96 + 48, first + i, 100, 1);
    }
    ScratchFolder::Write(path, BuildMidiBytes(store, 1));
}

// The keys of the note-ons of a MIDI file.
std::vector<int> NoteKeys(const std::string& path) {
    ChainStore store;
    EXPECT_TRUE(LoadMidiFile(store, 1, path).loaded) << path;
    std::vector<int> keys;
    // Walks chain 1 from its first pointer along Next until the pointer is no longer an event
    // pointer, keeping the keys of note-ons only.
    for (Pointer p = store.First(1); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        if (store.IsNoteOn(p)) keys.push_back(store.Event(p).Data1);
    }
    return keys;
}

class RunCommandTest : public ::testing::Test {
  protected:
    std::string Program(const std::string& text, const std::string& name = "p.txt") {
        ScratchFolder::Write(folder / name, text);
        return folder / name;
    }
    ScratchFolder folder;
};

TEST_F(RunCommandTest, ConsoleGoesToStandardOutputLineByLine) {
    const auto run = RunElqworks({"run", Program("DISPLAY 'a'\nDISPLAY 'b' 1\n")});
    EXPECT_EQ(run.status, 0);
    // Each shown item is followed by a space, so DISPLAY 'b' 1 prints "b 1 " before its newline.
    EXPECT_EQ(run.out, std::string("========== Compiling... ========\n") + kRunning + "a \nb 1 \n" +
                           kFinished);
    EXPECT_EQ(run.err, "");
    const auto quiet = RunElqworks({"run", "--quiet", Program("DISPLAY 'a'\n")});
    EXPECT_EQ(quiet.out, "a \n");
}

TEST_F(RunCommandTest, InputReadsLinesFromStandardInput) {
    const std::string program = Program(
        "DECLARE N NUMERIC\nDECLARE S STRING\nINPUT N\nINPUT S\nINPUT S\n"
        "DISPLAY N '[' S ']'\n");
    const auto run = RunElqworks({"run", "-q", program}, "12abc\r\nbig band\n\n");
    // 12abc gives N the number 12, and the CRLF is removed. Each prompt echoes what was read, and
    // the empty S shows as two spaces between the brackets: the one after '[' and the one after
    // the empty value.
    EXPECT_EQ(run.out, "N? 12abc\nS? big band\nS? \n12 [  ] \n");  // an empty line: empty
}

// An INPUT past the end of standard input once took an empty value, so a forgotten --set of an
// output folder wrote into the current folder.
TEST_F(RunCommandTest, InputAfterTheEndOfStandardInputIsAnError) {
    const std::string program =
        Program("DECLARE OutFolder STRING\nINPUT OutFolder\nINPUT OutFolder\nDISPLAY 'never'\n");
    const auto run = RunElqworks({"run", "-q", program}, "first\n");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out,
              "OutFolder? first\nOutFolder? \n***Error*** No value for OutFolder: standard input "
              "has ended (give it with --set OutFolder=...) in Main line 3: INPUT OutFolder\n");
    // With --set both INPUTs are answered without reading standard input, so the run reaches
    // DISPLAY and ends with status 0.
    const auto set = RunElqworks({"run", "-q", program, "--set", "OutFolder=out"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.out, "never \n");
}

TEST_F(RunCommandTest, BinaryProgramsRunToo) {
    lang::ProgramDocument document = lang::NewProgramDocument();
    document.SectionTexts[0] = "DISPLAY ControlValue@2";
    // The program shows control 2 and gets the value stored in ControlSettings[1], so control
    // numbers count from 1.
    document.ControlSettings[1].Initial = 17;
    ASSERT_EQ(lang::WriteProgramFile(folder / "p.elq", document).message(), "");
    EXPECT_EQ(RunElqworks({"run", "-q", folder / "p.elq"}).out, "17 \n");
}

TEST_F(RunCommandTest, ExitStatusTellsWhatHappened) {
    const auto compileError =
        RunElqworks({"run", Program("[Main]\nDISPLAY 1\nIF 1 = 1\nLET Nothing = 2\nENDIF\n")});
    EXPECT_EQ(compileError.status, 2);
    EXPECT_NE(compileError.out.find("***Error*** "), std::string::npos);
    EXPECT_EQ(compileError.err, "Main line 3: LET Nothing = 2\n");

    const auto sectionError = RunElqworks({"run", Program("[Mouse]\n\nFOO\n")});
    EXPECT_EQ(sectionError.status, 2);
    EXPECT_EQ(sectionError.err, "Mouse line 2: FOO\n");

    // A run-time error: its message on the console, its place on standard error, also quiet.
    const std::string failing =
        Program("DECLARE Z NUMERIC\nIF 1 = 1\nLET Z = DIVIDE 1 Z\nENDIF\nDISPLAY 'never'\n");
    // With or without -q the run-time error reaches the console, its place goes to standard error,
    // and the run stops before the last DISPLAY.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", failing}, {"run", "-q", failing}}) {
        const auto runtimeError = RunElqworks(args);
        EXPECT_EQ(runtimeError.status, 3);
        EXPECT_NE(runtimeError.out.find("***Error*** Division by zero in Main line 3: LET Z = "
                                        "DIVIDE 1 Z\n"),
                  std::string::npos);
        EXPECT_EQ(runtimeError.out.find("never"), std::string::npos);
        EXPECT_EQ(runtimeError.err, "Main line 3: LET Z = DIVIDE 1 Z\n");
    }
    const auto sectionRuntimeError =
        RunElqworks({"run", "-q",
                     Program("STARTCLOCK\nSTARTSTANDBY\n[MIDI Clocks]\nLET Tempo = SUBTRACT "
                             "-2147483647 Clock\n")});
    EXPECT_EQ(sectionRuntimeError.status, 3);
    EXPECT_EQ(sectionRuntimeError.err,
              "MIDI Clocks line 1: LET Tempo = SUBTRACT -2147483647 Clock\n");

    // The cases are no program, a program that is not there, an unknown option and a bad
    // --overwrite value; each is refused with status 1.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"run"},
                                                 {"run", folder / "missing.txt"},
                                                 {"run", "-x", "p"},
                                                 {"run", Program(""), "--overwrite=maybe"}}) {
        const auto bad = RunElqworks(args);
        EXPECT_EQ(bad.status, 1) << args.back();
        EXPECT_NE(bad.err, "") << args.back();
    }
}

// SAVEFILE makes a missing output folder; a save that still fails is in the console, the run
// goes on, and the exit status says so.
TEST_F(RunCommandTest, FailedSaveEndsWithStatusFour) {
    const std::string into =
        "LET FileName = 'out'\nLET FolderName = '" + folder.path().string() + "/";
    // The folder new does not exist yet; SAVEFILE makes it and the run ends normally.
    const auto made = RunElqworks({"run", "-q", Program(into + "new/'\nSAVEFILE\n")});
    EXPECT_EQ(made.status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "new/out.mid"));

    // A plain file named file stands where a folder is needed, so file/sub cannot be made and the
    // save fails, while DISPLAY 'on' still runs.
    ScratchFolder::Write(folder / "file", "x");
    const auto failed =
        RunElqworks({"run", "-q", Program(into + "file/sub/'\nSAVEFILE\nDISPLAY 'on'\n")});
    EXPECT_EQ(failed.status, 4);
    EXPECT_NE(failed.out.find("file/sub/out.mid"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("on \n"), std::string::npos) << failed.out;
}

// A program that inserts events without end stops at the ceiling instead of eating the memory.
TEST_F(RunCommandTest, MaxEventsEndsARunawayProgram) {
    const auto run =
        RunElqworks({"run", "-q", "--max-events", "1000",
                     Program("LET Type = 4\nDOWHILE 1 = 1\nINSERTEVENT\nLOOP\nDISPLAY 'never'\n")});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "***Error*** Out of memory for events in Main line 3: INSERTEVENT\n");
    EXPECT_EQ(run.err, "Main line 3: INSERTEVENT\n");
}

TEST_F(RunCommandTest, BatchTransposesEveryFileOfTheFolders) {
    std::filesystem::create_directories(folder / "in1");
    std::filesystem::create_directories(folder / "in2");
    std::filesystem::create_directories(folder / "out");
    WriteNotes(folder / "in1/a.mid", 60, 3);
    WriteNotes(folder / "in1/b.mid", 40, 2);
    WriteNotes(folder / "in2/c.mid", 70, 1);
    // The folder list names in2 on one CRLF-ended line. In the expected output, the files of the
    // -f folder come before the files of the list.
    ScratchFolder::Write(folder / "list.mfl", folder / "in2" + "\r\n");
    const std::string program = Program(
        "FOREACHFILE\n"
        "  SETEVENT 1\n"
        "  SETNEXTEVENT\n"
        "  DOWHILE Pointer > 20\n"
        "    IF Type = 1\n"
        "      LET Databyte1 = ADD Databyte1 12\n"
        "      UPDATEEVENT\n"
        "    ENDIF\n"
        "    SETNEXTEVENT\n"
        "  LOOP\n"
        "  UPDATECHAINS\n"
        "  LET FolderName = '" +
        folder / "out" +
        "'\n"
        "  SAVEFILE\n"
        "  DISPLAY FileName\n"
        "NEXTFILE\n");
    const auto run = RunElqworks(
        {"run", "-q", program, "-f", folder / "in1", "--folder-list", folder / "list.mfl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "a.mid \nb.mid \nc.mid \n");
    EXPECT_EQ(run.err, "");  // no progress line when standard error is not a terminal
    // Each note-on key rises by 12: 60, 61 and 62 become 72, 73 and 74; 40 and 41 become 52 and
    // 53; 70 becomes 82.
    EXPECT_EQ(NoteKeys(folder / "out/a.mid"), (std::vector<int>{72, 73, 74}));
    EXPECT_EQ(NoteKeys(folder / "out/b.mid"), (std::vector<int>{52, 53}));
    EXPECT_EQ(NoteKeys(folder / "out/c.mid"), (std::vector<int>{82}));
}

TEST_F(RunCommandTest, OverwriteIsRefusedUnlessAllowed) {
    WriteNotes(folder / "x.mid", 60, 1);
    const std::string before = ScratchFolder::Read(folder / "x.mid");
    const std::string program =
        Program("SETEVENT 2\nLET FolderName = '" + folder.path().string() +
                "'\nLET FileName = 'x.mid'\nLET Chain = 2\nSAVEFILE\nSAVEFILE\n");

    // The program saves x.mid twice. Without --overwrite the file keeps its bytes and the question
    // text still appears on standard error.
    const auto refused = RunElqworks({"run", "-q", program});
    EXPECT_EQ(ScratchFolder::Read(folder / "x.mid"), before);
    EXPECT_NE(refused.err.find("already exists, overwrite?"), std::string::npos);

    // With ask, an answer of n on standard input keeps the file, and the prompt offers the [y/N]
    // choices.
    const auto asked = RunElqworks({"run", "-q", program, "--overwrite=ask"}, "n\n");
    EXPECT_EQ(ScratchFolder::Read(folder / "x.mid"), before);
    EXPECT_NE(asked.err.find("[y/N]"), std::string::npos);

    // An upper-case Y is accepted, and the saved chain replaces the file's notes.
    RunElqworks({"run", "-q", program, "--overwrite", "ask"}, "Y\n");
    EXPECT_NE(ScratchFolder::Read(folder / "x.mid"), before);  // chain 2 is empty

    // The file is written again so that the last check starts from the original bytes.
    WriteNotes(folder / "x.mid", 60, 1);
    RunElqworks({"run", "-q", program, "--overwrite=all"});
    EXPECT_NE(ScratchFolder::Read(folder / "x.mid"), before);
}

TEST_F(RunCommandTest, MessageBoxesGoToStandardError) {
    // The bytes get an explicit length of 14 because they contain NUL characters, which would
    // otherwise end the string early.
    ScratchFolder::Write(folder / "bad.mid", std::string("MThd\0\0\0\6\0\2\0\1\0\x60", 14));
    const auto run =
        RunElqworks({"run", "-q",
                     Program("LET FolderName = '" + folder.path().string() +
                             "'\nLET FileName = 'bad.mid'\nLOADFILE\nDISPLAY 'done'\n")});
    EXPECT_EQ(run.status, 4);  // a load that failed
    // The failed load is reported on the console with the file's path and the run goes on to
    // DISPLAY 'done'; the message box text goes to standard error.
    EXPECT_EQ(run.out,
              folder / "bad.mid" + ": Only midi file types 0 and 1 are supported.\ndone \n");
    EXPECT_NE(run.err, "");
}

// Folders that are not there are refused before the run; files that do not load, or load only
// partly, are named in the console and end the run with status 4.
TEST_F(RunCommandTest, MistakesWithFilesAndFoldersDoNotPassInSilence) {
    std::filesystem::create_directories(folder / "in");
    WriteNotes(folder / "in/a.mid", 60, 2);
    ScratchFolder::Write(folder / "missing.mfl", folder / "in" + "\r\n/no/such/folder\r\n");
    ScratchFolder::Write(folder / "blank.mfl", "\r\n" + folder / "in" + "\r\n\r\n");
    const std::string walk = Program("FOREACHFILE\nDISPLAY FileName\nNEXTFILE\n", "walk.txt");
    const std::string load = Program("LET FolderName = '" + folder / "in/" +
                                         "'\nLET FileName = 'b.mid'\nLOADFILE\nDISPLAY 'on'\n",
                                     "load.txt");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;  // a part of it
    } cases[] = {
        {"-f of a folder that is not there",
         {"run", "-q", walk, "-f", folder / "in", "-f", "/no/such/folder"},
         1,
         "",
         "elqworks run: -f /no/such/folder: No such file or directory"},
        {"-f of something that is no folder and no file",
         {"run", "-q", walk, "-f", "/dev/null"},
         1,
         "",
         "-f /dev/null: Not a directory"},
        {"--folder-list of a MIDI file",
         {"run", "-q", walk, "--folder-list", folder / "in/a.mid"},
         1,
         "",
         "a.mid is not a folder list"},
        {"--folder-list naming a folder that is not there",
         {"run", "-q", walk, "--folder-list", folder / "missing.mfl"},
         1,
         "",
         "--folder-list " + folder / "missing.mfl" + " line 2 /no/such/folder: No such file"},
        {"--folder-list with empty lines",
         {"run", "-q", walk, "--folder-list", folder / "blank.mfl"},
         0,
         "a.mid \n",
         ""},
        {"LOADFILE of a misspelt name",
         {"run", "-q", load},
         4,
         "Cannot open " + folder / "in/b.mid" + ": No such file or directory\non \n",
         ""},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case's description to each failure reported in this round.
        SCOPED_TRACE(c.what);
        const auto run = RunElqworks(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        // err holds only a part of the expected text, so find checks that it is contained, and an
        // empty part always matches.
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // The usage is for options written wrongly, not for paths that are not there.
        EXPECT_EQ(run.err.find("Usage:"), std::string::npos) << run.err;
    }
}

// A batch that saves in place replaces no file that loaded only partly, nor a read-only one;
// the program is told of the partial load, and may save such a chain elsewhere.
TEST_F(RunCommandTest, PartlyLoadedAndReadOnlyFilesAreNotReplacedInPlace) {
    std::filesystem::create_directories(folder / "in");
    std::filesystem::create_directories(folder / "out");
    // Sixty notes are more events than the --max-events 100 below allows, so this file loads only
    // partly.
    WriteNotes(folder / "in/a-large.mid", 30, 60);
    WriteNotes(folder / "in/b-whole.mid", 60, 2);
    const std::string whole = ScratchFolder::Read(folder / "in/b-whole.mid");
    // Dropping the last six bytes of a whole file makes c-cut.mid damaged.
    ScratchFolder::Write(folder / "in/c-cut.mid", whole.substr(0, whole.size() - 6));
    WriteNotes(folder / "in/d-read-only.mid", 60, 2);
    // Only read permission, for owner, group and others, so saving this file in place must be
    // refused.
    std::filesystem::permissions(folder / "in/d-read-only.mid",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::map<std::string, std::string> before;
    for (const char* name : {"a-large.mid", "c-cut.mid", "d-read-only.mid"})
        before[name] = ScratchFolder::Read(folder / ("in/" + std::string(name)));
    const std::string inPlace =
        Program("FOREACHFILE\nDISPLAY FileName PartialLoad\nSAVEFILE\nNEXTFILE\n", "in-place.txt");
    const auto run = RunElqworks(
        {"run", "-q", inPlace, "--max-events", "100", "--overwrite=all", "-f", folder / "in"});
    // The run ends with status 4 even though --overwrite=all permits replacing files, and the loop
    // below checks that each refused file keeps its bytes.
    EXPECT_EQ(run.status, 4);
    for (const auto& [name, bytes] : before)
        EXPECT_EQ(ScratchFolder::Read(folder / ("in/" + std::string(name))), bytes) << name;
    const std::string out = run.out;
    // PartialLoad shows 1 for the large file and the cut file, and 0 for the whole one.
    for (const std::string& line : std::vector<std::string>{
             "The MIDI file " + folder / "in/a-large.mid" + " is too large", "a-large.mid 1 \n",
             "Chain 1 holds only part of " + folder / "in/a-large.mid", "b-whole.mid 0 \n",
             "The MIDI file " + folder / "in/c-cut.mid" + " is damaged", "c-cut.mid 1 \n",
             folder / "in/d-read-only.mid" + ": the file is read-only"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
    }

    const std::string elsewhere =
        Program("FOREACHFILE\nLET FolderName = '" + folder / "out/" + "'\nSAVEFILE\nNEXTFILE\n",
                "elsewhere.txt");
    const auto saved =
        RunElqworks({"run", "-q", elsewhere, "--max-events", "100", "-f", folder / "in"});
    // Saving into out works for the partly loaded chains, yet the partial loads still end the run
    // with status 4.
    EXPECT_EQ(saved.status, 4) << "the loads were partial";
    EXPECT_TRUE(std::filesystem::exists(folder / "out/a-large.mid"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out/c-cut.mid"));
}

TEST_F(RunCommandTest, InternalClockDrivesStandby) {
    const auto run = RunElqworks(
        {"run", "-q",
         Program("STARTCLOCK\nSTARTSTANDBY\nDISPLAY Clock\n[MIDI Clocks]\nIF Clock = 5\n"
                 "STOPSTANDBY\nENDIF\n")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "5 \n");
}

// Runs program in the background, waits until its output shows `shown`, sends the signal and
// prints the output and then the exit status as the shell sees it. A stop that never comes ends
// in SIGKILL after 20 s, so that the test fails instead of hanging.
test::BinaryResult RunAndSignal(const std::string& program, const std::string& out,
                                const std::string& shown, const std::string& signal) {
    // Inside bash -c, $0 to $4 are the binary, the program, the output file, the awaited text and
    // the signal name. The loop polls up to 500 times, 10 ms apart, and wait $pid gives the status
    // that echo appends after the output.
    return test::RunCommand(
        {"bash", "-c",
         "\"$0\" run \"$1\" > \"$2\" & pid=$!; for i in $(seq 500); do "
         "grep -q \"$3\" \"$2\" && break; sleep 0.01; done; kill -$4 $pid; "
         "timeout 20 tail --pid=$pid -f /dev/null || kill -KILL $pid; wait $pid; "
         "echo $? >> \"$2\"; cat \"$2\"",
         ELQWORKS_BINARY, program, out, shown, signal},
        "");
}

TEST_F(RunCommandTest, CtrlCStopsAnEventSectionThatNeverEnds) {
    const std::string program = Program(
        "STARTCLOCK\nSTARTSTANDBY\nDISPLAY 'after'\n[MIDI Clocks]\nDISPLAY "
        "'looping'\nLABEL again\nGOTO again\n");
    const auto run = RunAndSignal(program, folder / "out.txt", "looping", "INT");
    // The interrupt prints the Stopped banner and ends with status 0, and DISPLAY 'after' never
    // runs.
    EXPECT_EQ(run.out, std::string("========== Compiling... ========\n") + kRunning +
                           "looping \n========== Stopped =============\n" + kFinished + "0\n");
}

TEST_F(RunCommandTest, SigtermEndsTheProcessAtOnce) {
    const std::string program = Program("STARTSTANDBY\nDISPLAY 'after'\n");
    const auto run = RunAndSignal(program, folder / "out.txt", "Running", "TERM");
    // Ended by the signal (128 + 15), without the finished line.
    EXPECT_EQ(run.out, std::string("========== Compiling... ========\n") + kRunning + "143\n");
}

TEST_F(RunCommandTest, CtrlCStopsStandby) {
    // Waits for the running line before sending the interrupt.
    const std::string program = Program("STARTSTANDBY\nDISPLAY 'after'\n");
    // Unlike RunAndSignal this script has no timeout, so wait $pid blocks until the binary ends.
    const auto run = test::RunCommand(
        {"bash", "-c",
         "\"$0\" run \"$1\" > \"$2\" & pid=$!; for i in $(seq 500); do "
         "grep -q Running \"$2\" && break; sleep 0.01; done; kill -INT $pid; wait $pid; "
         "echo $? >> \"$2\"; cat \"$2\"",
         ELQWORKS_BINARY, program, folder / "out.txt"},
        "");
    // Stopping standby by interrupt also skips DISPLAY 'after' and still ends with status 0.
    EXPECT_EQ(run.out, std::string("========== Compiling... ========\n") + kRunning +
                           "========== Stopped =============\n" + kFinished + "0\n");
}

// --set answers INPUT and fills variables before Main; a wrong name or type runs nothing.
TEST_F(RunCommandTest, SetGivesDeclaredVariablesTheirValuesWithoutAsking) {
    const std::string program = Program(
        "DECLARE Semitones NUMERIC\nDECLARE Out STRING\nINPUT Semitones\nDISPLAY Semitones Out\n");
    // The name matches regardless of case, and 12abc becomes 12 just as it does with INPUT. The
    // --set= form takes Out=a b as one argument, space included.
    const auto run =
        RunElqworks({"run", "-q", program, "--set", "semitones=12abc", "--set=Out=a b"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "12 a b \n");
    struct Case {
        std::string set;
        std::string error;
    };
    const Case refused[] = {{"Nobody=1", "no declared variable Nobody"},
                            {"Ticks=1", "Ticks is a system variable"},
                            {"Semitones=up", "Semitones is NUMERIC: 'up' is no number"},
                            {"Semitones=1.5", "Semitones is NUMERIC: '1.5' is no whole number"},
                            {"Semitones=-0.25", "'-0.25' is no whole number"},
                            {"Semitones=3e9", "'3e9' is outside -2147483648 to 2147483647"},
                            {"Semitones", "--set takes NAME=VALUE"}};
    for (const Case& c : refused) {
        const auto bad = RunElqworks({"run", "-q", program, "--set", c.set});
        EXPECT_EQ(bad.status, 1) << c.set;
        // No 12 in the output shows that the program never ran.
        EXPECT_EQ(bad.out.find("12"), std::string::npos);
        EXPECT_NE(bad.err.find(c.error), std::string::npos) << bad.err;
    }
}

TEST_F(RunCommandTest, SeedMakesRandomRepeatable) {
    const std::string random = Program(
        "DECLARE A NUMERIC\nDECLARE B NUMERIC\nLET A = RANDOM\nLET B = RANDOM 1 1000000\n"
        "DISPLAY A B\n",
        "r.txt");
    const auto first = RunElqworks({"run", "-q", random, "--seed", "42"});
    EXPECT_EQ(first.status, 0) << first.err;
    // --seed 42 and --seed=42 give the same numbers, and so does RANDOMIZE 42 inside the program.
    EXPECT_EQ(RunElqworks({"run", "-q", random, "--seed=42"}).out, first.out);
    EXPECT_EQ(RunElqworks({"run", "-q",
                           Program("DECLARE A NUMERIC\nDECLARE B NUMERIC\n"
                                   "RANDOMIZE 42\nLET A = RANDOM\n"
                                   "LET B = RANDOM 1 1000000\nDISPLAY A B\n",
                                   "s.txt")})
                  .out,
              first.out);
    // Another seed gives other numbers, and a seed that is not a number is refused.
    EXPECT_NE(RunElqworks({"run", "-q", random, "--seed", "43"}).out, first.out);
    EXPECT_EQ(RunElqworks({"run", "-q", random, "--seed", "x"}).status, 1);
}

TEST_F(RunCommandTest, FolderOptionTakesFilesToo) {
    std::filesystem::create_directory(folder / "midi");
    WriteNotes(folder / "midi/b.mid", 60, 2);
    WriteNotes(folder / "midi/a.mid", 62, 3);
    const auto run = RunElqworks({"run", "-q", Program("FOREACHFILE\nDISPLAY FileName\nNEXTFILE\n"),
                                  "-f", folder / "midi/b.mid", "-f", folder / "midi"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The file given first comes first. The folder then lists a.mid before b.mid even though b was
    // written first, and b.mid appears a second time.
    EXPECT_EQ(run.out, "b.mid \na.mid \nb.mid \n");
    // A file that is not there is refused like a folder that is not there.
    const auto missing = RunElqworks(
        {"run", "-q", Program("FOREACHFILE\nNEXTFILE\n"), "-f", folder / "midi/nothing.mid"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err,
              "elqworks run: -f " + folder / "midi/nothing.mid" + ": No such file or directory\n");
}

// Files in place of a command open the window with them (here there is no display to open it
// on); a file that is not there is told at once, and a word that names no file is no command.
TEST_F(RunCommandTest, FilesInPlaceOfACommandOpenTheWindow) {
    const std::string program = Program("DISPLAY 1\n");
    // env -u removes the display variables, so the program path, given where a command would go,
    // is taken as a file to open in a window that cannot open.
    const auto noDisplay = test::RunCommand({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                                             "QT_QPA_PLATFORM", ELQWORKS_BINARY, program},
                                            "");
    EXPECT_EQ(noDisplay.status, 1);
    EXPECT_NE(noDisplay.err.find("no display to open the window on"), std::string::npos)
        << noDisplay.err;

    const auto missing = RunElqworks({program, folder / "gone.mid"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "elqworks: " + folder / "gone.mid" + ": no such file\n");

    // A misspelt command is reported as an unknown command rather than as a missing file.
    const auto typo = RunElqworks({"rnu"});
    EXPECT_EQ(typo.status, 1);
    EXPECT_TRUE(typo.err.starts_with("elqworks: unknown command 'rnu'\n")) << typo.err;
}

}  // namespace
}  // namespace elq
