// The session's commands without a screen: the program document, the recent programs, dropped
// files, runs through the engine and shut-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "lang/documents/program_file.h"
#include "session/session_fixture.h"

namespace elq::test {
namespace {

// A format 0 file with one note.
const std::string kSmallMidi(
    "MThd\0\0\0\6\0\0\0\1\0\x60"
    "MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\x40\0\xff\x2f\0",
    34);

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SessionTest, SavingAsWritesTheProgramAndShowsItsTitle) {
    Type("PRINT 1");
    dialogs_.paths = {folder_.File("tune")};
    S().SaveProgramAs();
    EXPECT_TRUE(std::filesystem::exists(folder_.File("tune.elq")));
    EXPECT_FALSE(S().Document().Changed());
    EXPECT_EQ(S().Document().Title(), "Elqworks - tune");
    EXPECT_EQ(view_.titlesShown, 1);
    lang::ProgramDocument read;
    ASSERT_TRUE(lang::ReadProgramFile(folder_.File("tune.elq"), read).ok());
    EXPECT_EQ(read.SectionTexts[0], "PRINT 1");
}

// A program opened or saved heads the recent list, which the next start reads back; the
// program dialogs then open in its folder, while elq.cfg keeps ProgramFolder as it was.
TEST_F(SessionTest, RecentProgramsAndTheirFolderOutliveTheSession) {
    std::filesystem::create_directory(folder_.File("songs"));
    const std::string first = folder_.File("songs/a.elq");
    const std::string second = folder_.File("b.elq");
    for (const std::string& path : {first, second}) {
        dialogs_.paths = {path};
        S().SaveProgramAs();
    }
    EXPECT_EQ(S().Recent().Paths(), (std::vector<std::string>{second, first}));
    EXPECT_EQ(view_.recentShown, 2);
    ASSERT_TRUE(S().ShutDown());

    Start();
    EXPECT_EQ(S().Recent().Paths(), (std::vector<std::string>{second, first}));
    S().OpenRecent(first);
    EXPECT_EQ(S().Document().Path(), first);
    EXPECT_EQ(S().Recent().Paths().front(), first);
    S().OpenProgram();
    EXPECT_EQ(dialogs_.requests.back().folder, folder_.File("songs/"));
    EXPECT_EQ(S().ProgramFolder(), folder_.Path());
}

TEST_F(SessionTest, ARecentProgramThatIsGoneSaysSoAndLeavesTheList) {
    dialogs_.paths = {folder_.File("gone.elq")};
    S().SaveProgramAs();
    std::filesystem::remove(folder_.File("gone.elq"));
    S().OpenRecent(folder_.File("gone.elq"));
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{folder_.File("gone.elq") + " not found"});
    EXPECT_TRUE(S().Recent().Paths().empty());
    Start();
    EXPECT_TRUE(S().Recent().Paths().empty());
}

TEST_F(SessionTest, OpenRecentAsksAboutTheChangedProgramFirst) {
    dialogs_.paths = {folder_.File("kept.elq")};
    S().SaveProgramAs();
    S().NewProgram();
    Type("PRINT 2");
    prompts_.saveAnswers = {SaveAnswer::kCancel};
    S().OpenRecent(folder_.File("kept.elq"));
    EXPECT_EQ(prompts_.questions, std::vector<std::string>{"Program has been changed, save it?"});
    EXPECT_TRUE(S().Document().Path().empty());
    EXPECT_TRUE(S().Document().Changed());
}

TEST_F(SessionTest, DroppedMidiFilesGoIntoTheFirstEmptyChainsWithANote) {
    WriteBytes(folder_.File("one.mid"), kSmallMidi);
    WriteBytes(folder_.File("two"), kSmallMidi);  // told by its bytes, not its name
    S().Store().AddNote(1, 0, 0, 240, 60, 100, 1);
    S().Store().Header(1).Changed = true;
    S().DropFiles({folder_.File("one.mid"), folder_.File("two")});
    EXPECT_EQ(S().Store().Header(2).FileName, folder_.File("one.mid"));
    EXPECT_EQ(S().Store().Header(3).FileName, folder_.File("two"));
    EXPECT_FALSE(S().Store().Header(2).Changed);
    EXPECT_EQ(view_.notes, (std::vector<std::string>{"one.mid loaded into chain 2.",
                                                     "two loaded into chain 3."}));
    EXPECT_TRUE(prompts_.questions.empty());
}

TEST_F(SessionTest, ADroppedMidiFileWithNoEmptyChainLeft) {
    WriteBytes(folder_.File("one.mid"), kSmallMidi);
    for (int chain = 1; chain <= Session::kChainItems; ++chain)
        S().Store().AddNote(chain, 0, 0, 240, 60, 100, 1);
    S().DropFiles({folder_.File("one.mid")});
    EXPECT_EQ(view_.notes, std::vector<std::string>{"No empty chain for one.mid."});
}

// A chain loaded from a damaged file says so, and is not saved over that file: the save is
// refused before any question, and another file takes it.
TEST_F(SessionTest, AChainLoadedOnlyPartlyIsNotSavedOverItsFile) {
    const std::string cut = kSmallMidi.substr(0, kSmallMidi.size() - 2);
    WriteBytes(folder_.File("cut.mid"), cut);
    prompts_.answers = {true, true};
    S().DropFiles({folder_.File("cut.mid")});
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].find("is damaged"), std::string::npos);
    dialogs_.paths = {folder_.File("cut.mid")};
    S().SaveChain(1);
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_NE(prompts_.messages[1].find("holds only part of " + folder_.File("cut.mid")),
              std::string::npos);
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_EQ(ReadBytes(folder_.File("cut.mid")), cut);
    dialogs_.paths = {folder_.File("copy.mid")};
    S().SaveChain(1);
    EXPECT_EQ(prompts_.messages.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(folder_.File("copy.mid")));
}

// A program file or its text form opens through the usual question; Cancel keeps the program.
TEST_F(SessionTest, ADroppedProgramOpensThroughTheSaveQuestion) {
    Type("PRINT 3");
    dialogs_.paths = {folder_.File("dropped.elq")};
    S().SaveProgramAs();
    S().ExportText();  // the dialog cancels: nothing written
    dialogs_.paths = {folder_.File("dropped.txt")};
    S().ExportText();
    S().NewProgram();
    Type("PRINT 4");

    prompts_.saveAnswers = {SaveAnswer::kCancel};
    S().DropFiles({folder_.File("dropped.elq")});
    EXPECT_TRUE(S().Document().Path().empty());

    prompts_.saveAnswers = {SaveAnswer::kDiscard};
    S().DropFiles({folder_.File("dropped.elq")});
    EXPECT_EQ(S().Document().Path(), folder_.File("dropped.elq"));
    EXPECT_EQ(S().Document().Document().SectionTexts[0], "PRINT 3");

    S().DropFiles({folder_.File("dropped.txt")});  // unchanged: no question
    EXPECT_EQ(S().Document().Document().SectionTexts[0], "PRINT 3");
    EXPECT_TRUE(S().Document().Path().empty());  // as Import: saving asks for a name
    EXPECT_TRUE(S().Document().Changed());
    EXPECT_EQ(prompts_.questions.size(), 2u);
}

// A file that is no program says why before anything is asked, and the program stays.
TEST_F(SessionTest, ADroppedFileThatIsNoProgramLeavesTheChangedProgramAlone) {
    Type("PRINT 7");
    for (const char* text : {"just some notes\n", "[Main]\r\n[Control 9]\r\n"}) {
        WriteBytes(folder_.File("notes.txt"), text);
        prompts_.messages.clear();
        S().DropFiles({folder_.File("notes.txt")});
        EXPECT_EQ(prompts_.messages.size(), 1u) << text;
    }
    EXPECT_NE(prompts_.messages[0].find("Line 2"), std::string::npos) << prompts_.messages[0];
    EXPECT_TRUE(prompts_.questions.empty());
    EXPECT_TRUE(S().Document().Changed());
}

TEST_F(SessionTest, NothingDroppedIsOpenedWhileTheEngineOwnsTheChains) {
    WriteBytes(folder_.File("one.mid"), kSmallMidi);
    engine_.playing = true;
    S().DropFiles({folder_.File("one.mid")});
    EXPECT_TRUE(S().Store().Header(1).FileName.empty());
    EXPECT_EQ(view_.notes.size(), 1u);
}

TEST_F(SessionTest, RunHandsTheEditorsTextAndTheFoldersToTheEngine) {
    Type("PRINT 5");
    S().Folders().Add("/music");
    ASSERT_TRUE(S().Run({1, 2, 3, 4, 5}));
    ASSERT_EQ(engine_.started.size(), 1u);
    EXPECT_EQ(engine_.started[0].texts[0], "PRINT 5");
    EXPECT_EQ(engine_.started[0].folders, std::vector<std::string>{"/music"});
    EXPECT_EQ(engine_.started[0].controls[4], 5);
    EXPECT_FALSE(S().Run({}));  // one run at a time
    engine_.running = false;
    engine_.playing = true;
    EXPECT_FALSE(S().Run({}));  // nor while a chain plays
    EXPECT_EQ(engine_.started.size(), 1u);
}

// The middle-C choice reaches the runs and the next start.
TEST_F(SessionTest, MiddleCIsKeptAndHandedToRuns) {
    EXPECT_EQ(S().MiddleCSetting(), MiddleC::kC4);
    S().SetMiddleC(MiddleC::kC5);
    ASSERT_TRUE(S().Run({}));
    EXPECT_EQ(engine_.started.back().middleC, MiddleC::kC5);
    engine_.running = false;
    Start();
    EXPECT_EQ(S().MiddleCSetting(), MiddleC::kC5);
}

// Shut-down ends the run first, then asks; Cancel leaves everything as it was.
TEST_F(SessionTest, ShutDownCanBeCalledOffAndThenKeepsTheSettings) {
    engine_.running = true;
    Type("PRINT 6");
    prompts_.saveAnswers = {SaveAnswer::kCancel};
    EXPECT_FALSE(S().ShutDown());
    EXPECT_EQ(engine_.stops, 1);
    EXPECT_FALSE(engine_.running);
    EXPECT_FALSE(std::filesystem::exists(config_.File("elq.cfg")));
    EXPECT_EQ(view_.closings, 0);

    prompts_.saveAnswers = {SaveAnswer::kDiscard};
    EXPECT_TRUE(S().ShutDown());
    EXPECT_EQ(view_.closings, 1);
    EXPECT_EQ(ReadBytes(config_.File("elq.cfg")),
              EncodeConfiguration(StartConfiguration(folder_.Path())));
}

}  // namespace
}  // namespace elq::test
