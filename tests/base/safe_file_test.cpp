#include "base/safe_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/temp_folder.h"

namespace elq {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

std::string Contents(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes).ok());
    return bytes;
}

TEST(SafeFile, WritesNewFileAndReplacesOldOneLeavingNoTemporary) {
    test::TempFolder folder;
    const std::string path = folder.File("song.mid");
    const std::string bytes("MThd\0\xff", 6);
    ASSERT_TRUE(WriteFileSafely(path, bytes).ok());
    EXPECT_EQ(Contents(path), bytes);
    ASSERT_TRUE(WriteFileSafely(path, "second").ok());
    EXPECT_EQ(Contents(path), "second");
    EXPECT_THAT(folder.Entries(), ElementsAre("song.mid"));
}

TEST(SafeFile, KeepsPermissionsOfReplacedFile) {
    test::TempFolder folder;
    const std::string path = folder.File("a.mid");
    ASSERT_TRUE(WriteFileSafely(path, "old").ok());
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileSafely(path, "new").ok());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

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
    const Status result = WriteFileSafely(folder.File("taken"), "bytes");
    EXPECT_FALSE(result.ok());
    EXPECT_THAT(result.message(), HasSubstr(folder.File("taken")));
    EXPECT_EQ(Contents(folder.File("taken/inside")), "keep");
    EXPECT_THAT(folder.Entries(), UnorderedElementsAre("taken"));
}

TEST(SafeFile, ReportsMissingFolderAndMissingFile) {
    test::TempFolder folder;
    const Status written = WriteFileSafely(folder.File("no/such.mid"), "x");
    EXPECT_FALSE(written.ok());
    EXPECT_THAT(written.message(), HasSubstr("Cannot write"));
    std::string bytes = "stale";
    const Status read = ReadFileBytes(folder.File("none.mid"), bytes);
    EXPECT_FALSE(read.ok());
    EXPECT_THAT(read.message(), HasSubstr("No such file"));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace elq
