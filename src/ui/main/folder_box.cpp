/*
 * Shows the Selected folders box: a place chooser, a directory-only folder tree, Add and Remove
 * buttons, and the list of chosen folders. PlaceChooser rebuilds its places every time it opens,
 * and it is the chosen place that sets the tree's root. FolderBox edits a FolderList that is
 * either its own or the session's, given through UseList. The list widget mirrors that list row
 * for row, so a widget row number is also an entry index. Paths move between the widget and the
 * list as raw bytes through QFile::encodeName and decodeName. ShowFolder keeps the shown folder
 * scrolled into view while the model loads, until the user touches the tree.
 */
#include "ui/main/folder_box.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>

#include "ui/main/twips.h"

namespace elq::ui {

namespace {

// Where the box and its controls start (twips), as the window's layout table places them.
QRect BoxRect() {
    // The box's starting geometry, in twips. resizeEvent measures growth against this.
    return TwipRect(960, 120, 5535, 2535);
}
QRect DriveRect() {
    return TwipRect(120, 480, 1815, 315);
}
QRect TreeRect() {
    return TwipRect(2040, 240, 3375, 1215);
}
QRect AddRect() {
    return TwipRect(120, 1080, 855, 375);
}
QRect RemoveRect() {
    return TwipRect(1080, 1080, 855, 375);
}
QRect ListRect() {
    return TwipRect(120, 1560, 5295, 840);
}

QByteArray Bytes(const std::string& text) {
    // The size is passed explicitly, so bytes after a zero byte are kept.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::string PathBytes(const QString& path) {
    // Encodes a path to the bytes used for file names, which are what FolderList stores.
    return QFile::encodeName(path).toStdString();
}

QString PathText(const std::string& bytes) {
    return QFile::decodeName(Bytes(bytes));
}

// Reads the login name from USER, then from getlogin. It is empty when neither gives one.
std::string UserName() {
    const QString name = qEnvironmentVariable("USER");
    if (!name.isEmpty()) return name.toStdString();
    const char* login = getlogin();
    return login ? login : "";
}

}  // namespace

PlaceChooser::PlaceChooser(QWidget* parent) : QComboBox(parent) {
    RefreshPlaces();
}

void PlaceChooser::RefreshPlaces() {
    // When nothing is chosen yet (index -1, as on construction), "/" stands for the current place.
    const std::string current =
        currentIndex() >= 0 ? places_[static_cast<size_t>(currentIndex())].path : "/";
    // The blocker keeps clear, addItem and the reselection from emitting signals while the list is
    // rebuilt.
    const QSignalBlocker blocker(this);
    places_ = ListPlaces(PathBytes(QDir::homePath()), MountParents(UserName()));
    clear();
    for (const Place& place : places_)
        addItem(PathText(place.label));
    // Chooses the place that holds the previous choice again, so a refresh does not move the
    // choice.
    ChoosePlaceOf(current);
}

void PlaceChooser::ChoosePlaceOf(const std::string& folder) {
    const QSignalBlocker blocker(this);
    // When no place holds folder, PlaceHolding's negative result is raised to 0, the first place.
    setCurrentIndex(std::max(0, PlaceHolding(places_, folder)));
}

void PlaceChooser::showPopup() {
    // Refreshing before the popup makes media mounted since the last refresh appear in it.
    RefreshPlaces();
    QComboBox::showPopup();
}

FolderBox::FolderBox(QWidget* parent) : QGroupBox(tr("Selected folders"), parent) {
    // The object name "Frame1" is what F1 matches to find this box's help section.
    setObjectName("Frame1");
    setGeometry(BoxRect());
    CreateControls();
    connect(model_, &QFileSystemModel::rowsInserted, this, &FolderBox::KeepShownFolderInView);
    connect(model_, &QFileSystemModel::layoutChanged, this, &FolderBox::KeepShownFolderInView);
    connect(dir_, &QTreeView::pressed, this, &FolderBox::UserTookOver);
    connect(dir_, &QTreeView::expanded, this, &FolderBox::UserTookOver);
    connect(dir_, &QTreeView::collapsed, this, &FolderBox::UserTookOver);
    connect(dir_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            &FolderBox::UserTookOver);
    connect(drive_, &QComboBox::activated, this, &FolderBox::PlaceChosen);
    connect(add_, &QPushButton::clicked, this, &FolderBox::AddFolder);
    connect(remove_, &QPushButton::clicked, this, &FolderBox::RemoveFolder);
    // The tree starts at the process's current folder.
    ShowFolder(PathBytes(QDir::currentPath()));
}

void FolderBox::CreateControls() {
    drive_ = new PlaceChooser(this);
    drive_->setObjectName("Drive1");
    drive_->setGeometry(DriveRect());

    model_ = new QFileSystemModel(this);
    // The model lists only folders, without "." and "..". Its root is "/" so any place can become
    // the tree's root.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath("/");
    dir_ = new QTreeView(this);
    dir_->setObjectName("Dir1");
    dir_->setGeometry(TreeRect());
    dir_->setModel(model_);
    dir_->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int column = 1; column < model_->columnCount(); ++column)
        dir_->hideColumn(column);

    add_ = new QPushButton(tr("A&dd"), this);
    add_->setObjectName("btnAdd");
    add_->setGeometry(AddRect());
    remove_ = new QPushButton(tr("Remo&ve"), this);
    remove_->setObjectName("btnRemove");
    remove_->setGeometry(RemoveRect());

    list_ = new QListWidget(this);
    list_->setObjectName("FolderList");
    list_->setGeometry(ListRect());
}

void FolderBox::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    const QRect start = BoxRect();
    // Growth below the starting size is clamped to 0, so a smaller box keeps the starting
    // geometry. Example: 100 pixels wider and 60 taller gives treeTaller 30. The tree grows 100 by
    // 30, Add and Remove move down 30, and the list starts 30 lower and ends 60 lower, so it is 30
    // taller and 100 wider.
    const int wider = std::max(0, width() - start.width());
    const int taller = std::max(0, height() - start.height());
    const int treeTaller = taller / 2;
    dir_->setGeometry(TreeRect().adjusted(0, 0, wider, treeTaller));
    add_->setGeometry(AddRect().translated(0, treeTaller));
    remove_->setGeometry(RemoveRect().translated(0, treeTaller));
    list_->setGeometry(ListRect().adjusted(0, treeTaller, wider, taller));
}

void FolderBox::UseList(FolderList& folders) {
    // From here on Add, Remove and the shown list work on folders. The caller's list must outlive
    // the box.
    folders_ = &folders;
    ShowSelectedFolders();
}

void FolderBox::SetSelectedFolders(const std::vector<std::string>& folders) {
    folders_->Replace(folders);
    ShowSelectedFolders();
}

// The list keeps the bytes, so that a name that is not valid text walks and saves unchanged;
// the widget only shows them.
void FolderBox::ShowSelectedFolders() {
    // The widget is rebuilt from the entries, so widget rows match list indices.
    list_->clear();
    for (const std::string& folder : folders_->Entries())
        list_->addItem(PathText(folder));
}

void FolderBox::ShowFolder(const std::string& folder) {
    drive_->ChoosePlaceOf(folder);
    // After ChoosePlaceOf the chosen index is at least 0 when there are places, and that place
    // becomes the tree's root.
    const Place& place = drive_->Places()[static_cast<size_t>(drive_->currentIndex())];
    dir_->setRootIndex(model_->index(PathText(place.path)));
    const QModelIndex shown = model_->index(PathText(folder));
    // Each parent is expanded up to the root, so the folder's row can be shown.
    for (QModelIndex up = shown.parent(); up.isValid() && up != dir_->rootIndex(); up = up.parent())
        dir_->expand(up);
    dir_->setCurrentIndex(shown);
    dir_->scrollTo(shown);
    // The model lists folders in the background: keep the folder in view as rows arrive, until
    // the user takes over the tree.
    scroll_pending_ = shown;
}

void FolderBox::KeepShownFolderInView() {
    // Runs on every rowsInserted and layoutChanged signal. It does nothing once UserTookOver has
    // cleared the pending index.
    if (scroll_pending_.isValid()) dir_->scrollTo(scroll_pending_);
}

void FolderBox::UserTookOver() {
    // Pressing, expanding, collapsing or scrolling the tree stops the automatic scrolling.
    scroll_pending_ = QPersistentModelIndex();
}

std::string FolderBox::HighlightedFolder() const {
    const QModelIndex current = dir_->currentIndex();
    const QModelIndex shown = current.isValid() ? current : dir_->rootIndex();
    // When neither the current row nor the root is valid, the folder is "/".
    return shown.isValid() ? PathBytes(model_->filePath(shown)) : "/";
}

void FolderBox::SetRunning(bool running) {
    // The chooser and the tree stay usable during a run; only the list and its buttons are
    // disabled.
    add_->setEnabled(!running);
    remove_->setEnabled(!running);
    list_->setEnabled(!running);
}

void FolderBox::AddFolder() {
    const std::string folder = HighlightedFolder();
    folders_->Add(folder);
    // The widget gains a row here rather than being rebuilt from the list.
    list_->addItem(PathText(folder));
}

void FolderBox::RemoveFolder() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected row is removed. Its widget row number is used as the FolderList
    // index, which holds because the rows mirror the entries.
    folders_->Remove(static_cast<size_t>(list_->row(selected.front())));
    delete selected.front();
}

void FolderBox::PlaceChosen(int index) {
    const std::string path = drive_->Places()[static_cast<size_t>(index)].path;
    // A place that cannot be listed (a medium gone or not ready) is not taken.
    ShowFolder(CanBrowse(path) ? path : HighlightedFolder());
}

}  // namespace elq::ui
