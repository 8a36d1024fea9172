/*
 * Puts the Prompts and FileDialogs interfaces on Qt's modal message boxes and file dialogs. Every
 * question goes through Ask, which sets the default button and gives each button a caption with an
 * Alt letter. File answers come back through Chosen as UTF-8 paths, or as nothing when the dialog
 * was cancelled. Texts and paths from the core pass through ToQString on the way in.
 */
#include "ui/main/window_prompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "lang/runtime/file_walk.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

const QString kDefaultTitle = QStringLiteral("Elqworks");

QString TitleOr(const std::string& title) {
    return title.empty() ? kDefaultTitle : ToQString(title);
}

// The buttons carry Alt letters, which the platform's own captions may lack.
QString Caption(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Ok:
            return QStringLiteral("&OK");
        case QMessageBox::Cancel:
            return QStringLiteral("&Cancel");
        case QMessageBox::Yes:
            return QStringLiteral("&Yes");
        case QMessageBox::No:
            return QStringLiteral("&No");
        case QMessageBox::Save:
            return QStringLiteral("&Save");
        case QMessageBox::Discard:
            return QStringLiteral("&Discard");
        default:
            return QString();
    }
}

QMessageBox::StandardButton Ask(QWidget* parent, const std::string& text,
                                QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton byDefault) {
    QMessageBox box(QMessageBox::Question, kDefaultTitle, ToQString(text), buttons, parent);
    box.setDefaultButton(byDefault);
    for (QAbstractButton* button : box.buttons())
        button->setText(Caption(box.standardButton(button)));
    // With standard buttons, exec returns the role of the button that was pressed.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

std::optional<std::string> Chosen(const QString& path) {
    // An empty path is how the dialogs report a cancel.
    if (path.isEmpty()) return std::nullopt;
    // No original is passed, so the path is always written as UTF-8.
    return ToUtf8(path);
}

QString StartPath(const FileDialogRequest& request) {
    QString folder = ToQString(request.folder);
    if (request.proposedName.empty()) return folder;
    const QString name = ToQString(request.proposedName);
    // A name that starts with '/' is taken as a full path and used alone, as is any name when
    // there is no folder. For example, folder "/songs" and name "a.mid" give "/songs/a.mid".
    if (name.startsWith('/') || folder.isEmpty()) return name;
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

}  // namespace

void MessageBoxPrompts::ShowMessage(const std::string& text, const std::string& title) {
    // Only this exact title gets the warning icon; every other title gets the information icon.
    const bool midiError = title == "MIDI ERROR";
    QMessageBox box(midiError ? QMessageBox::Warning : QMessageBox::Information, TitleOr(title),
                    ToQString(text), QMessageBox::Ok, parent_);
    box.button(QMessageBox::Ok)->setText(Caption(QMessageBox::Ok));
    box.exec();
}

bool MessageBoxPrompts::AskOkCancel(const std::string& text) {
    return Ask(parent_, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool MessageBoxPrompts::AskYesNo(const std::string& text) {
    return Ask(parent_, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

SaveAnswer MessageBoxPrompts::AskSaveDiscardCancel(const std::string& text) {
    const auto answer =
        Ask(parent_, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
            QMessageBox::Save);
    if (answer == QMessageBox::Save) return SaveAnswer::kSave;
    if (answer == QMessageBox::Discard) return SaveAnswer::kDiscard;
    return SaveAnswer::kCancel;  // also the Escape key and the close box
}

std::optional<std::string> QtFileDialogs::OpenFileName(const FileDialogRequest& request) {
    QString selected = ToQString(request.selectedFilter);
    // The filter the user picks is written back into selected, but only the path is returned.
    return Chosen(QFileDialog::getOpenFileName(parent_, ToQString(request.caption),
                                               StartPath(request), ToQString(request.filters),
                                               &selected));
}

std::optional<std::string> QtFileDialogs::SaveFileName(const FileDialogRequest& request) {
    QString selected = ToQString(request.selectedFilter);
    // The program asks about overwriting itself where it must (MIDI files), so the dialog
    // does not ask a second time.
    return Chosen(QFileDialog::getSaveFileName(parent_, ToQString(request.caption),
                                               StartPath(request), ToQString(request.filters),
                                               &selected, QFileDialog::DontConfirmOverwrite));
}

}  // namespace elq::ui
