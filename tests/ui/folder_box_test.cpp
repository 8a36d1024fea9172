/*
 * Checks the group box for picking folders. The tests cover the object names and fixed geometry of
 * its child controls, and show that Add appends the highlighted folder on each click even when it
 * is already listed. Remove drops only the selected list entry, and the running state greys out
 * only Add, Remove and the list. The fixture gives each test a fresh box and temporary folder and
 * looks children up by object name.
 */
#include "ui/main/folder_box.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <filesystem>

#include "base/temp_folder.h"

namespace elq::ui {
namespace {

using test::TempFolder;

// Drops the last character, here the trailing separator of folder.Path(), so the result compares
// with the folder the box reports; the string must not be empty.
std::string WithoutSlash(std::string path) {
    path.pop_back();
    return path;
}

class FolderBoxTest : public ::testing::Test {
  protected:
    template <typename T>
    T* Child(const char* name) {
        // A missing child fails the test without stopping it and yields nullptr.
        T* child = box.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    TempFolder folder;
    // Declared after folder, so it is destroyed before the temporary folder goes.
    FolderBox box;
};

TEST_F(FolderBoxTest, ControlsSitWhereTheLayoutPutsThem) {
    EXPECT_EQ(box.objectName(), "Frame1");
    EXPECT_EQ(box.title(), "Selected folders");
    EXPECT_EQ(box.geometry(), QRect(64, 8, 369, 169));
    EXPECT_EQ(Child<QComboBox>("Drive1")->geometry(), QRect(8, 32, 121, 21));
    EXPECT_EQ(Child<QTreeView>("Dir1")->geometry(), QRect(136, 16, 225, 81));
    EXPECT_EQ(Child<QPushButton>("btnAdd")->text().remove(u'&'), "Add");
    EXPECT_EQ(Child<QPushButton>("btnAdd")->geometry(), QRect(8, 72, 57, 25));
    EXPECT_EQ(Child<QPushButton>("btnRemove")->text().remove(u'&'), "Remove");
    EXPECT_EQ(Child<QPushButton>("btnRemove")->geometry(), QRect(72, 72, 57, 25));
    EXPECT_EQ(Child<QListWidget>("FolderList")->geometry(), QRect(8, 104, 353, 56));
}

TEST_F(FolderBoxTest, AddTakesTheHighlightedFolderEveryTime) {
    std::filesystem::create_directory(folder.File("songs"));
    box.ShowFolder(folder.File("songs"));
    EXPECT_EQ(box.HighlightedFolder(), folder.File("songs"));
    Child<QPushButton>("btnAdd")->click();
    box.ShowFolder(WithoutSlash(folder.Path()));
    // Adding the same highlighted folder twice keeps both entries, so the list holds duplicates.
    Child<QPushButton>("btnAdd")->click();
    Child<QPushButton>("btnAdd")->click();
    EXPECT_EQ(box.SelectedFolders(),
              (std::vector<std::string>{folder.File("songs"), WithoutSlash(folder.Path()),
                                        WithoutSlash(folder.Path())}));
}

TEST_F(FolderBoxTest, RemoveTakesTheSelectedEntryOnly) {
    box.SetSelectedFolders({"/a", "/b", "/c"});
    auto* remove = Child<QPushButton>("btnRemove");
    // With no entry selected, Remove changes nothing.
    remove->click();  // nothing selected
    EXPECT_EQ(box.SelectedFolders().size(), 3u);
    Child<QListWidget>("FolderList")->item(1)->setSelected(true);
    remove->click();
    EXPECT_EQ(box.SelectedFolders(), (std::vector<std::string>{"/a", "/c"}));
}

TEST_F(FolderBoxTest, RunningDisablesAddRemoveAndTheList) {
    box.SetRunning(true);
    EXPECT_FALSE(Child<QPushButton>("btnAdd")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>("btnRemove")->isEnabled());
    EXPECT_FALSE(Child<QListWidget>("FolderList")->isEnabled());
    // Only Add, Remove and the list go grey; the drive box and the tree stay usable.
    EXPECT_TRUE(Child<QTreeView>("Dir1")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>("Drive1")->isEnabled());
    box.SetRunning(false);
    EXPECT_TRUE(Child<QPushButton>("btnAdd")->isEnabled());
    EXPECT_TRUE(Child<QListWidget>("FolderList")->isEnabled());
}

}  // namespace
}  // namespace elq::ui
