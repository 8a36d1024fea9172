/*
 * Checks WriteFileSafely, ReadFileBytes and ReadFileStart. A write goes first to a hidden
 * temporary named after the target and is then renamed over it. The target keeps its permissions
 * and any symbolic link to it, and no temporary stays behind whether the write succeeds or fails.
 * The first save into a folder also removes temporaries that can no longer be finished.
 */
#include "base/safe_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <fstream>

#include "base/temp_folder.h"

namespace elq {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// A failed read is reported as a test failure, and the possibly empty bytes are still returned.
std::string Contents(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes).ok());
    return bytes;
}

TEST(SafeFile, WritesNewFileAndReplacesOldOneLeavingNoTemporary) {
    test::TempFolder folder;
    const std::string path = folder.File("song.mid");
    // The bytes include a NUL and 0xFF; the explicit length of 6 keeps the NUL from ending the
    // string.
    const std::string bytes("MThd\0\xff", 6);
    ASSERT_TRUE(WriteFileSafely(path, bytes).ok());
    EXPECT_EQ(Contents(path), bytes);
    ASSERT_TRUE(WriteFileSafely(path, "second").ok());
    EXPECT_EQ(Contents(path), "second");
    // Only song.mid remains after both writes.
    EXPECT_THAT(folder.Entries(), ElementsAre("song.mid"));
}

TEST(SafeFile, KeepsPermissionsOfReplacedFile) {
    test::TempFolder folder;
    const std::string path = folder.File("a.mid");
    ASSERT_TRUE(WriteFileSafely(path, "old").ok());
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileSafely(path, "new").ok());
    // The mask 07777 drops the file type bits so that only the permission bits are compared.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Writing through the link changes real.mid's contents, and link.mid stays a link instead of being
// replaced by a regular file.
TEST(SafeFile, ReplacesFileBehindSymbolicLinkAndKeepsLink) {
    test::TempFolder folder;
    ASSERT_TRUE(WriteFileSafely(folder.File("real.mid"), "old").ok());
    std::filesystem::create_symlink(folder.File("real.mid"), folder.File("link.mid"));
    ASSERT_TRUE(WriteFileSafely(folder.File("link.mid"), "new").ok());
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.mid")));
    EXPECT_EQ(Contents(folder.File("real.mid")), "new");
}

TEST(SafeFile, FailureLeavesTargetAloneAndRemovesTemporary) {
    test::TempFolder folder;
    // A directory cannot be replaced by a file: the rename fails after the data was written.
    std::filesystem::create_directory(folder.File("taken"));
    ASSERT_TRUE(WriteFileSafely(folder.File("taken/inside"), "keep").ok());
    // The message names the target, the directory and its file are left as they were, and only
    // "taken" remains in the folder.
    const Status result = WriteFileSafely(folder.File("taken"), "bytes");
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.message(), HasSubstr(folder.File("taken")));
    EXPECT_EQ(Contents(folder.File("taken/inside")), "keep");
    EXPECT_THAT(folder.Entries(), UnorderedElementsAre("taken"));
}

TEST(SafeFile, ReportsMissingFolderAndMissingFile) {
    test::TempFolder folder;
    // A missing folder gives "Cannot write". Reading a missing file clears the output string, so
    // "stale" becomes empty, and the message carries the system's "No such file" text.
    const Status written = WriteFileSafely(folder.File("no/such.mid"), "x");
    EXPECT_FALSE(written.ok());
    EXPECT_THAT(written.message(), HasSubstr("Cannot write"));
    std::string bytes = "stale";
    const Status read = ReadFileBytes(folder.File("none.mid"), bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.message(), HasSubstr("No such file"));
    EXPECT_TRUE(bytes.empty());
}

TEST(SafeFile, ReadOnlyFileIsNotReplaced) {
    test::TempFolder folder;
    const std::string path = folder.File("kept.mid");
    ASSERT_TRUE(WriteFileSafely(path, "original").ok());
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // A 0444 target is refused with "<path>: the file is read-only", keeps its contents, and no
    // temporary is left.
    const Status result = WriteFileSafely(path, "new");
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.message(), HasSubstr(path + ": the file is read-only"));
    EXPECT_EQ(Contents(path), "original");
    EXPECT_THAT(folder.Entries(), ElementsAre("kept.mid"));
}

// At most the given count of bytes is read, a shorter file yields what it has, and a missing file
// fails and clears the output.
TEST(SafeFile, ReadsTheStartOfAFile) {
    test::TempFolder folder;
    ASSERT_TRUE(WriteFileSafely(folder.File("long"), "MThd and more").ok());
    ASSERT_TRUE(WriteFileSafely(folder.File("short"), "MT").ok());
    std::string bytes;
    ASSERT_TRUE(ReadFileStart(folder.File("long"), 4, bytes).ok());
    EXPECT_EQ(bytes, "MThd");
    ASSERT_TRUE(ReadFileStart(folder.File("short"), 4, bytes).ok());
    EXPECT_EQ(bytes, "MT");
    EXPECT_FALSE(ReadFileStart(folder.File("none"), 4, bytes).ok());
    EXPECT_TRUE(bytes.empty());
}

// A process id that no process has: a child's, once it has ended.
pid_t EndedProcessId() {
    // The child exits at once, and waitpid reaps it so its id is not kept by a zombie.
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// Sets both the access and modification times (times[0] and times[1]) back by the given minutes;
// an age of 0 leaves them at the current time.
void Age(const std::string& path, int minutes) {
    const timespec times[2] = {{time(nullptr) - minutes * 60, 0},
                               {time(nullptr) - minutes * 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The first save into a folder removes the temporaries of saves that cannot finish any more,
// and nothing else.
TEST(SafeFile, FirstSaveIntoAFolderRemovesStaleTemporariesOfItsOwnNaming) {
    // getppid stands for a live process. Hidden names of the form .name.tmp<pid>-<n> are removed
    // at any age once that process has ended and kept while it lives. The older form .name.tmp<n>
    // is removed only when older than kStaleTemporaryMinutes. Any other shape is left alone: not
    // hidden, letters in the number, a suffix, or no name before .tmp.
    test::TempFolder folder;
    const std::string dead = std::to_string(EndedProcessId());
    const std::string alive = std::to_string(getppid());
    const struct {
        std::string name;
        int ageMinutes;
        bool removed;
    } cases[] = {
        {".a.mid.tmp" + dead + "-123", 0, true},              // its process has ended
        {".a.mid.tmp" + alive + "-5", 60, false},             // its process may still finish it
        {".b.mid.tmp999", kStaleTemporaryMinutes + 1, true},  // older naming, left for long
        {".c.mid.tmp998", kStaleTemporaryMinutes - 1, false},
        {"d.mid.tmp" + dead + "-1", 60, false},  // not hidden: not ours
        {".e.mid.tmpx" + dead + "-1", 60, false},
        {".f.mid.tmp" + dead + "-1x", 60, false},
        {".g.mid.tmp12.bak", 60, false},
        {".tmp" + dead + "-1", 60, false},
        {"song.mid", 60, false},
    };
    // All files are created and aged before the save that starts the cleanup.
    for (const auto& c : cases) {
        std::ofstream(folder.File(c.name)) << "x";
        Age(folder.File(c.name), c.ageMinutes);
    }
    // A single save into the folder does the cleanup and still writes new.mid normally.
    ASSERT_TRUE(WriteFileSafely(folder.File("new.mid"), "new").ok());
    for (const auto& c : cases) {
        EXPECT_EQ(std::filesystem::exists(folder.File(c.name)), !c.removed) << c.name;
    }
    EXPECT_EQ(Contents(folder.File("new.mid")), "new");
}

}  // namespace
}  // namespace elq
