// File > "Open folder list..." and "Save folder list as...": the selected folders to and from
// .mfl files, byte for byte.
#include <gtest/gtest.h>

#include <fstream>

#include "session/session_fixture.h"

namespace elq::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SessionTest, FolderListsSaveAndOpenByteForByte) {
    const std::vector<std::string> folders{"/a/b", "/caf\xe9", "/a/b"};
    S().Folders().Replace(folders);
    dialogs_.paths = {folder_.File("list")};
    S().SaveFolderListAs();
    EXPECT_EQ(ReadAll(folder_.File("list.mfl")), "/a/b\r\n/caf\xe9\r\n/a/b\r\n");

    S().Folders().Replace({"/other"});
    dialogs_.paths = {folder_.File("list.mfl")};
    S().OpenFolderList();
    EXPECT_EQ(S().Folders().Entries(), folders);
    EXPECT_EQ(view_.foldersShown, 1);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(SessionTest, OpeningAMissingFolderListKeepsTheEntries) {
    S().Folders().Replace({"/kept"});
    EXPECT_FALSE(S().OpenFolderListFile(folder_.File("gone.mfl")));
    EXPECT_EQ(prompts_.messages, std::vector<std::string>{folder_.File("gone.mfl") + " not found"});
    EXPECT_EQ(S().Folders().Entries(), std::vector<std::string>{"/kept"});
}

TEST_F(SessionTest, FailedFolderListSaveIsReported) {
    S().Folders().Replace({"/a"});
    EXPECT_FALSE(S().SaveFolderListFile(folder_.File("missing/list.mfl")));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_NE(prompts_.messages[0].find("list.mfl"), std::string::npos) << prompts_.messages[0];
}

// The name a list is saved under: trimmed, with ".mfl" added when its file name holds no ".".
TEST_F(SessionTest, FolderListSaveNameGetsTheExtensionOnlyWhenItHasNoDot) {
    std::filesystem::create_directory(folder_.File("x.d"));
    const std::vector<std::pair<std::string, std::string>> cases{
        {"list", "list.mfl"}, {"my.list", "my.list"}, {"x.d/list", "x.d/list.mfl"}};
    for (const auto& [chosen, saved] : cases) {
        dialogs_.paths = {folder_.File(chosen)};
        S().SaveFolderListAs();
        EXPECT_TRUE(std::filesystem::exists(folder_.File(saved))) << chosen;
    }
    dialogs_.paths = {" " + folder_.File("spaced") + " "};
    S().SaveFolderListAs();
    EXPECT_TRUE(std::filesystem::exists(folder_.File("spaced.mfl")));
}

// The dialog opens in ProgramFolder (trimmed) with the mfl filter chosen; Cancel changes
// nothing.
TEST_F(SessionTest, FolderListDialogStartsInTheProgramFolderAndCancelDoesNothing) {
    Start(folder_.Path() + "  ");
    S().Folders().Replace({"/kept"});
    S().OpenFolderList();
    ASSERT_EQ(dialogs_.requests.size(), 1u);
    EXPECT_EQ(dialogs_.requests[0].folder, folder_.Path());
    EXPECT_EQ(dialogs_.requests[0].selectedFilter, "mfl Files (*.mfl)");
    EXPECT_EQ(S().Folders().Entries(), std::vector<std::string>{"/kept"});
    EXPECT_TRUE(prompts_.messages.empty());
}

}  // namespace
}  // namespace elq::test
