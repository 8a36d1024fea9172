/*
 * Connects the File menu's folder-list commands to FolderBox through .mfl files. The dialog
 * functions ask for a name that starts in the program folder, and a blank or cancelled name stops
 * there. The file functions then make the name absolute and read or write through
 * lang::ReadFolderListFile and WriteFolderListFile, reporting a failure through Prompts. Reading
 * replaces the box's entries only on success. Saving takes the box's entries as they stand and
 * writes them under the name that FolderListSaveName settles.
 */
#include "ui/main/folder_list_commands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <vector>

#include "lang/documents/folder_list_file.h"
#include "ui/main/folder_box.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

// "*" rather than "*.*": on this system a name need not have an extension.
const QString kFilter = QStringLiteral("All Files (*);;mfl Files (*.mfl)");
// Both dialogs open with this filter chosen, out of the two in kFilter.
const QString kMflFilter = QStringLiteral("mfl Files (*.mfl)");

QString StartFolder(const std::string& programFolder) {
    // The folder is decoded from file-name bytes and trimmed before it is given to the dialog.
    return QFile::decodeName(QByteArray::fromStdString(programFolder)).trimmed();
}

std::string PathBytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace

void OpenFolderList(QWidget* parent, Prompts& prompts, const std::string& programFolder,
                    FolderBox& box) {
    QString filter = kMflFilter;
    const QString name = QFileDialog::getOpenFileName(parent, QFileDialog::tr("Open"),
                                                      StartFolder(programFolder), kFilter, &filter);
    // Cancel returns an empty name, and a name of blanks counts the same.
    if (name.trimmed().isEmpty()) return;
    OpenFolderListFile(prompts, name, box);
}

void SaveFolderListAs(QWidget* parent, Prompts& prompts, const std::string& programFolder,
                      const FolderBox& box) {
    QString filter = kMflFilter;
    // An existing list is replaced without asking.
    const QString name =
        QFileDialog::getSaveFileName(parent, QFileDialog::tr("Save As"), StartFolder(programFolder),
                                     kFilter, &filter, QFileDialog::DontConfirmOverwrite);
    if (name.trimmed().isEmpty()) return;
    SaveFolderListFile(prompts, FolderListSaveName(name), box);
}

bool OpenFolderListFile(Prompts& prompts, const QString& fileName, FolderBox& box) {
    // The name is trimmed and then made absolute, so a relative name resolves against the
    // process's current folder.
    const QString path = QFileInfo(fileName.trimmed()).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        // The message uses the name as given, before trimming.
        prompts.ShowMessage(ToUtf8(fileName) + " not found", "");
        return false;
    }
    std::vector<std::string> folders;
    if (Status error = lang::ReadFolderListFile(PathBytes(path), folders); !error.ok()) {
        prompts.ShowMessage(error.message(), "");
        return false;
    }
    // The box's entries are replaced only after the whole file was read without error.
    box.SetSelectedFolders(folders);
    return true;
}

bool SaveFolderListFile(Prompts& prompts, const QString& fileName, const FolderBox& box) {
    // There is no existence check; the write itself reports any failure.
    const std::string path = PathBytes(QFileInfo(fileName).absoluteFilePath());
    if (Status error = lang::WriteFolderListFile(path, box.SelectedFolders()); !error.ok()) {
        prompts.ShowMessage(error.message(), "");
        return false;
    }
    return true;
}

QString FolderListSaveName(const QString& chosen) {
    const QString name = chosen.trimmed();
    // Only the last path part is checked, so "/a.b/songs" becomes "/a.b/songs.mfl", while
    // "songs.txt" is kept as it is.
    if (QFileInfo(name).fileName().contains('.')) return name;
    return name + ".mfl";
}

}  // namespace elq::ui
