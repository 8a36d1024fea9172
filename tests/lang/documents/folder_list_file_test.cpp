/*
 * Checks the folder list file. FormatFolderList ends every entry with CR LF, so two 4-byte entries
 * make 12 bytes and no entries make an empty text. A written list reads back entry for entry,
 * empty and non-UTF-8 entries included. Writing into a folder that does not exist fails.
 */
#include "lang/documents/folder_list_file.h"

#include <gtest/gtest.h>

#include "base/temp_folder.h"

namespace elq::lang {
namespace {

TEST(FolderListFile, WritesEachEntryWithCrLfAndReadsItBack) {
    const std::vector<std::string> folders{"/a/b", "", "/c\xe9/d"};
    EXPECT_EQ(FormatFolderList({"C:/a", "D:/b"}).size(), 12u);
    EXPECT_EQ(FormatFolderList({}), "");
    test::TempFolder folder;
    ASSERT_EQ(WriteFolderListFile(folder.File("list.mfl"), folders).message(), "");
    std::vector<std::string> read;
    ASSERT_EQ(ReadFolderListFile(folder.File("list.mfl"), read).message(), "");
    EXPECT_EQ(read, folders);
    EXPECT_NE(WriteFolderListFile(folder.File("missing/list.mfl"), folders).message(), "");
}

}  // namespace
}  // namespace elq::lang
