#include "ui/main/folder_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "base/scripted_prompts.h"
#include "base/temp_folder.h"
#include "ui/main/folder_list_commands.h"

namespace elq::ui {
namespace {

using test::ScriptedPrompts;
using test::TempFolder;

std::string WithoutSlash(std::string path) {
    path.pop_back();
    return path;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FolderBoxTest : public ::testing::Test {
  protected:
    template <typename T>
    T* Child(const char* name) {
        T* child = box.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TempFolder folder;
    FolderBox box;
    ScriptedPrompts prompts;
};

TEST_F(FolderBoxTest, ControlsSitWhereTheLayoutPutsThem) {
    EXPECT_EQ(box.objectName(), "Frame1");
    EXPECT_EQ(box.title(), "Selected folders");
    EXPECT_EQ(box.geometry(), QRect(64, 8, 369, 169));
    EXPECT_EQ(Child<QComboBox>("Drive1")->geometry(), QRect(8, 32, 121, 21));
    EXPECT_EQ(Child<QTreeView>("Dir1")->geometry(), QRect(136, 16, 225, 81));
    EXPECT_EQ(Child<QPushButton>("btnAdd")->text(), "Add");
    EXPECT_EQ(Child<QPushButton>("btnAdd")->geometry(), QRect(8, 72, 57, 25));
    EXPECT_EQ(Child<QPushButton>("btnRemove")->text(), "Remove");
    EXPECT_EQ(Child<QPushButton>("btnRemove")->geometry(), QRect(72, 72, 57, 25));
    EXPECT_EQ(Child<QListWidget>("FolderList")->geometry(), QRect(8, 104, 353, 56));
}

TEST_F(FolderBoxTest, AddTakesTheHighlightedFolderEveryTime) {
    std::filesystem::create_directory(folder.File("songs"));
    box.ShowFolder(folder.File("songs"));
    EXPECT_EQ(box.HighlightedFolder(), folder.File("songs"));
    Child<QPushButton>("btnAdd")->click();
    box.ShowFolder(WithoutSlash(folder.Path()));
    Child<QPushButton>("btnAdd")->click();
    Child<QPushButton>("btnAdd")->click();
    EXPECT_EQ(box.SelectedFolders(),
              (std::vector<std::string>{folder.File("songs"), WithoutSlash(folder.Path()),
                                        WithoutSlash(folder.Path())}));
}

TEST_F(FolderBoxTest, RemoveTakesTheSelectedEntryOnly) {
    box.SetSelectedFolders({"/a", "/b", "/c"});
    auto* remove = Child<QPushButton>("btnRemove");
    remove->click();  // nothing selected
    EXPECT_EQ(box.SelectedFolders().size(), 3u);
    Child<QListWidget>("FolderList")->item(1)->setSelected(true);
    remove->click();
    EXPECT_EQ(box.SelectedFolders(), (std::vector<std::string>{"/a", "/c"}));
}

TEST_F(FolderBoxTest, RunningDisablesAddRemoveAndTheList) {
    box.setRunning(true);
    EXPECT_FALSE(Child<QPushButton>("btnAdd")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("btnRemove")->isEnabled());
    EXPECT_FALSE(Child<QListWidget>("FolderList")->isEnabled());
    EXPECT_TRUE(Child<QTreeView>("Dir1")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>("Drive1")->isEnabled());
    box.setRunning(false);
    EXPECT_TRUE(Child<QPushButton>("btnAdd")->isEnabled());
    EXPECT_TRUE(Child<QListWidget>("FolderList")->isEnabled());
}

TEST_F(FolderBoxTest, FolderListsSaveAndOpenByteForByte) {
    const std::vector<std::string> folders{"/a/b", "/caf\xe9", "/a/b"};
    box.SetSelectedFolders(folders);
    const QString file = QString::fromStdString(folder.File("list"));
    ASSERT_TRUE(SaveFolderListFile(prompts, FolderListSaveName(file), box));
    EXPECT_EQ(ReadAll(folder.File("list.mfl")), "/a/b\r\n/caf\xe9\r\n/a/b\r\n");

    box.SetSelectedFolders({"/other"});
    ASSERT_TRUE(OpenFolderListFile(prompts, file + ".mfl", box));
    EXPECT_EQ(box.SelectedFolders(), folders);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FolderBoxTest, OpeningAMissingFileKeepsTheEntries) {
    box.SetSelectedFolders({"/kept"});
    const QString missing = QString::fromStdString(folder.File("gone.mfl"));
    EXPECT_FALSE(OpenFolderListFile(prompts, missing, box));
    EXPECT_EQ(prompts.messages, std::vector<std::string>{folder.File("gone.mfl") + " not found"});
    EXPECT_EQ(box.SelectedFolders(), std::vector<std::string>{"/kept"});
}

TEST_F(FolderBoxTest, FailedSaveIsReported) {
    box.SetSelectedFolders({"/a"});
    EXPECT_FALSE(
        SaveFolderListFile(prompts, QString::fromStdString(folder.File("missing/list.mfl")), box));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("list.mfl"), std::string::npos) << prompts.messages[0];
}

TEST(FolderListSaveName, AddsTheExtensionOnlyWhenTheNameHasNoDot) {
    EXPECT_EQ(FolderListSaveName("/x/list"), "/x/list.mfl");
    EXPECT_EQ(FolderListSaveName("/x/my.list"), "/x/my.list");
    EXPECT_EQ(FolderListSaveName(" /x/list "), "/x/list.mfl");
    EXPECT_EQ(FolderListSaveName("/x.d/list"), "/x.d/list.mfl");
}

// The dialog opens in ProgramFolder with the mfl filter chosen; Cancel changes nothing.
TEST_F(FolderBoxTest, OpenDialogStartsInTheProgramFolderAndCancelDoesNothing) {
    box.SetSelectedFolders({"/kept"});
    QString directory;
    QString filter;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        directory = dialog->directory().absolutePath();
        filter = dialog->selectedNameFilter();
        dialog->reject();
    });
    OpenFolderList(nullptr, prompts, folder.Path() + "  ", box);
    EXPECT_EQ(directory.toStdString(), WithoutSlash(folder.Path()));
    EXPECT_EQ(filter, "mfl Files (*.mfl)");
    EXPECT_EQ(box.SelectedFolders(), std::vector<std::string>{"/kept"});
    EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
}  // namespace elq::ui
