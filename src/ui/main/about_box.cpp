/*
 * Builds the About text from the program's build version, the Qt version it was compiled with and
 * the MIDI libraries' version string, and shows it in a standard about dialog.
 */
#include "ui/main/about_box.h"

#include <QMessageBox>
#include <QtGlobal>

#include "midi/midi_library_versions.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

QString AboutText() {
    return QStringLiteral(
               "<h3>Elqworks</h3>"
               "<p>Version %1</p>"
               "<p>A tool for programming MIDI: write programs in the ELQ language that process "
               "MIDI files in batches or react live to MIDI, keys and on-screen controls.</p>"
               "<p>Built with Qt %2; MIDI through %3.</p>")
        .arg(QStringLiteral(ELQ_VERSION), QStringLiteral(QT_VERSION_STR),
             ToQString(MidiLibraryVersions()));
}

void ShowAbout(QWidget* parent) {
    QMessageBox::about(parent, QStringLiteral("About ELQ"), AboutText());
}

}  // namespace elq::ui
