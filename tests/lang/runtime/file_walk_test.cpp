// FOREACHFILE and NEXTFILE over folders of files, and the path split.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/temp_folder.h"
#include "chains/smf_test_files.h"
#include "lang/lang_fixture.h"
#include "lang/runtime/file_walk.h"
#include "lang/scratch_folder.h"

namespace elq::test {
namespace {

using Strings = std::vector<std::string>;

TEST(SplitPathTest, SplitsAtTheLastSlash) {
    struct Case {
        std::string path, file, folder;
    };
    const Case cases[] = {
        {"", "", ""},
        {"/music/a.mid", "a.mid", "/music/"},
        {"song.mid", "song.mid", ""},
        {"/tmp/abc.mid_dir/c.mid", "c.mid", "/tmp/abc.mid_dir/"},
        {"/x/c.mid/c.mid", "c.mid", "/x/c.mid/"},
        {"/music/", "", "/music/"},
        {"C:\\midi\\a.mid", "C:\\midi\\a.mid", ""},
    };
    for (const Case& c : cases) {
        const lang::PathParts parts = lang::SplitPath(c.path);
        EXPECT_EQ(parts.fileName, c.file) << c.path;
        EXPECT_EQ(parts.folderName, c.folder) << c.path;
    }
}

std::string SmallMidiFile(int division) {
    return MidiFile(0, division, {Bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}) + kEndOfTrack});
}

class FileWalkTest : public LangTest {
  protected:
    void Write(const TempFolder& folder, const std::string& name, const std::string& bytes) {
        ScratchFolder::Write(folder.File(name), bytes);
    }
    TempFolder first;
    TempFolder second;
    TempFolder empty;
};

TEST(ListFolderFilesTest, OrdinaryFilesSortedWithoutRegardToCase) {
    TempFolder folder;
    for (const char* name : {"b.mid", "A.MID", "c.txt", ".hidden.mid"}) {
        ScratchFolder::Write(folder.File(name), "x");
    }
    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_EQ(lang::ListFolderFiles(folder.Path()),
              (Strings{folder.File("A.MID"), folder.File("b.mid"), folder.File("c.txt")}));
    std::string noSlash = folder.Path();
    noSlash.pop_back();
    EXPECT_EQ(lang::ListFolderFiles(noSlash).size(), 3u);
    EXPECT_TRUE(lang::ListFolderFiles(folder.File("missing")).empty());
}

TEST_F(FileWalkTest, WalksEveryLoadableFileOfEveryFolderInOrder) {
    Write(first, "b.mid", SmallMidiFile(96));
    Write(first, "A.MID", SmallMidiFile(480));
    Write(first, "notes.txt", "not a MIDI file");
    Write(second, "only.mid", SmallMidiFile(120));
    host.folders = {first.Path(), "   ", empty.Path(), second.Path()};
    Run({"DECLARE Count NUMERIC", "FOREACHFILE", "LET Count = ADD Count 1",
         "DISPLAY FileName Division", "NEXTFILE", "DISPLAY 'files' Count"});
    EXPECT_EQ(Output(), (Strings{"A.MID 480 ", "b.mid 96 ", "only.mid 120 ", "files 3 "}));
    EXPECT_EQ(String("FolderName"), second.Path());
    EXPECT_EQ(interpreter.State().CurrentFilePath, second.File("only.mid"));
    EXPECT_EQ(store.CurrentChain(), 1);
    EXPECT_NE(store.First(1), 1);  // the last file's events are in chain 1
    EXPECT_TRUE(interpreter.State().Walk.files.empty());
}

TEST_F(FileWalkTest, FoldersWithoutMidiFilesSkipTheBody) {
    Write(first, "readme.txt", "hello");
    host.folders = {first.Path(), empty.Path()};
    Run({"DISPLAY 'start'", "FOREACHFILE", "DISPLAY 'body'", "NEXTFILE", "DISPLAY 'end'"});
    EXPECT_EQ(Output(), (Strings{"start ", "end "}));
    EXPECT_EQ(String("FileName"), "");
}

TEST_F(FileWalkTest, DamagedFileShowsTheReadersMessageAndIsSkipped) {
    Write(first, "a.mid", SmallMidiFile(96).substr(0, 20));
    Write(first, "b.mid", SmallMidiFile(96));
    host.folders = {first.Path()};
    Run({"FOREACHFILE", "DISPLAY FileName", "NEXTFILE"});
    EXPECT_EQ(Output().back(), "b.mid ");
    EXPECT_FALSE(host.messages.empty());
}

TEST_F(FileWalkTest, FoldersClearedAfterCompileRunTheBodyOnce) {
    host.folders = {first.Path()};
    ASSERT_TRUE(Compile({"FOREACHFILE", "DISPLAY 'body'", "NEXTFILE", "DISPLAY 'end'"}).ok());
    host.folders.clear();
    interpreter.Run();
    EXPECT_EQ(Output(), (Strings{"body ", "end "}));
}

// Every load that fails or reads its file only partly says so in the console with the file's
// name, and PartialLoad tells the program; a walk passes over files that are no MIDI files.
TEST_F(FileWalkTest, LoadsThatFailOrReadPartlyAreReportedAndPartialLoadSaysSo) {
    const std::string whole = SmallMidiFile(96);
    Write(first, "a.mid", whole.substr(0, whole.size() - 2));
    Write(first, "b.mid", whole);
    Write(first, "notes.txt", "not a MIDI file");
    host.folders = {first.Path()};
    const std::string folder = "LET FolderName = '" + first.Path() + "'";
    Run({"FOREACHFILE", "DISPLAY FileName PartialLoad", "NEXTFILE", folder,
         "LET FileName = 'notes.txt'", "LOADFILE", folder, "LET FileName = 'missing.mid'",
         "LOADFILE", "DISPLAY 'after' PartialLoad"});
    EXPECT_EQ(Output(),
              (Strings{"The MIDI file " + first.File("a.mid") +
                           " is damaged: only the events before the damage were read.",
                       "a.mid 1 ", "b.mid 0 ",
                       "The file " + first.File("notes.txt") + " is not a MIDI file.",
                       "Cannot open " + first.File("missing.mid") + ": No such file or directory",
                       "after 0 "}));
    EXPECT_TRUE(interpreter.State().LoadFailed);

    Run({folder, "LET FileName = 'b.mid'", "LOADFILE", "DISPLAY PartialLoad"});
    EXPECT_EQ(Output(), (Strings{"0 "}));
    EXPECT_FALSE(interpreter.State().LoadFailed) << "a new run starts without failures";
}

}  // namespace
}  // namespace elq::test
