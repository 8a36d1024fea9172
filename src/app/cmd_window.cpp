// elqworks with no command: the desktop application's window.
#include <sys/prctl.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/commands.h"
#include "app/midi_setup.h"
#include "midi/synth_midi_backend.h"
#include "midi/system_midi_backend.h"
#include "session/config_folder.h"
#include "ui/main/frm_elq.h"
#include "ui/main/shipped_patches.h"

namespace elq::app {

namespace {

constexpr const char* kNoDisplay =
    "elqworks: no display to open the window on; 'elqworks run PROGRAM' runs a program in the "
    "terminal\n";

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt ends the process when it cannot reach the display; the user gets our one line instead of
// Qt's explanations of the platform plugins it tried.
void FatalBeforeWindow(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs(kNoDisplay, stderr);
    std::_Exit(1);
}

// The window goes on without its folder (the shipped patch names, settings that cannot be
// saved), after saying so where a user who started it from a menu sees it too.
void ReportConfigFolderError(const std::string& error, std::ostream& err) {
    const std::string text = error + "\nSettings will not be saved.";
    err << "elqworks: " << error << "\n";
    QMessageBox::warning(nullptr, QStringLiteral("Elqworks"), QString::fromStdString(text));
}

std::string StartFolder() {
    std::error_code error;
    std::string folder = std::filesystem::current_path(error).string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Loading the SoundFont takes a moment at the synthesizer's first opening.
void ShowLoadingPointer(bool loading) {
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
    if (loading) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// The window's folder may change; the files stay those the user meant.
std::vector<std::string> AbsolutePaths(const Args& files) {
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(file, error);
        paths.push_back(error ? file : absolute.lexically_normal().string());
    }
    return paths;
}

}  // namespace

int RunWindow(int argc, char** argv, std::ostream& err, const Args& files) {
    if (!HasEnv("QT_QPA_PLATFORM") && !HasEnv("DISPLAY") && !HasEnv("WAYLAND_DISPLAY")) {
        err << kNoDisplay;
        return 1;
    }
    MidiApi api = MidiApi::Alsa;
    if (Status error = ChooseMidiApi("", api); !error.ok()) {
        err << "elqworks: " << error.message() << "\n";
        return 1;
    }
    qInstallMessageHandler(FatalBeforeWindow);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setApplicationName(QStringLiteral("Elqworks"));
    QApplication::setApplicationVersion(QStringLiteral(ELQ_VERSION));
    QApplication::setWindowIcon(ui::ShippedWindowIcon());
    prctl(PR_SET_TIMERSLACK, 1UL);

    SystemMidiBackend system(api);
    SynthSettings synth;
    synth.loading = ShowLoadingPointer;
    SynthMidiBackend backend(system, synth);
    ui::WindowSetup setup;
    setup.backend = &backend;
    setup.startFolder = StartFolder();
    setup.configFolder = ConfigurationFolder();
    if (Status error = CreateConfigurationFolder(setup.configFolder); !error.ok()) {
        ReportConfigFolderError(error.message(), err);
    }
    setup.recoveryFolder = RecoveryFolder();
    ui::frmElq window(setup);
    window.show();
    if (!files.empty()) window.OpenFiles(AbsolutePaths(files), true);
    return application.exec();
}

}  // namespace elq::app
