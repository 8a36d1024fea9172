// The "Selected folders" box: a chooser of places (Drive1) and a folder tree (Dir1) to browse
// with, Add and Remove, and the list of selected folders (FolderList) that FOREACHFILE walks.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPersistentModelIndex>
#include <string>
#include <vector>

#include "session/folder_list.h"
#include "ui/main/places.h"

class QFileSystemModel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace elq::ui {

// Drive1: lists the places afresh each time it opens, so media mounted meanwhile show up.
class PlaceChooser : public QComboBox {
    Q_OBJECT
  public:
    explicit PlaceChooser(QWidget* parent = nullptr);

    const std::vector<Place>& Places() const { return places_; }
    void RefreshPlaces();
    // Makes the place holding folder the chosen one, without signals.
    void ChoosePlaceOf(const std::string& folder);

    void showPopup() override;

  private:
    std::vector<Place> places_;
};

class FolderBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit FolderBox(QWidget* parent = nullptr);

    // Shows and edits folders (the session's) instead of a list of its own.
    void UseList(FolderList& folders);
    // The entries of FolderList in order, as path bytes without a trailing "/" (the root is
    // "/"), for the file walk.
    std::vector<std::string> SelectedFolders() const { return folders_->Entries(); }
    // Replaces the entries (opening a folder list file).
    void SetSelectedFolders(const std::vector<std::string>& folders);
    // Shows the entries again after they were replaced.
    void ShowSelectedFolders();

    // Points Dir1 at folder: chooses its place in Drive1 and highlights it in the tree.
    void ShowFolder(const std::string& folder);
    // The folder Add takes: the one highlighted in Dir1, else the place Dir1 shows.
    std::string HighlightedFolder() const;

  public slots:
    // During a run Add, Remove and FolderList are disabled.
    void SetRunning(bool running);
    void AddFolder();
    void RemoveFolder();

  protected:
    // The folder tree and the list take what the box gains beyond its starting size.
    void resizeEvent(QResizeEvent* event) override;

  private:
    void CreateControls();
    void PlaceChosen(int index);
    void KeepShownFolderInView();
    void UserTookOver();

    PlaceChooser* drive_;
    QTreeView* dir_;
    QFileSystemModel* model_;
    QPushButton* add_;
    QPushButton* remove_;
    QListWidget* list_;
    QPersistentModelIndex scroll_pending_;
    FolderList own_list_;
    FolderList* folders_ = &own_list_;
};

}  // namespace elq::ui
