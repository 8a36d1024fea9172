// frmElq, the main window: program editor with its section selector, output console, Run,
// Stop, Silence and Help, the on-screen controls, the selected-folders box and the menus of
// chains and ports. Its construction is the program's start-up and its closing the shut-down.
// Runs happen on the engine thread (engine.h); the window only draws and posts requests. The
// state and the commands are the session's; the window shows them and passes on what the user
// does.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "chains/event_clipboard.h"
#include "lang/compiler/compiler.h"
#include "session/session.h"
#include "ui/events/event_filter.h"
#include "ui/main/engine.h"
#include "ui/main/key_repeat_filter.h"
#include "ui/main/window_prompts.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace elq {
class MidiBackend;
}

namespace elq::ui {

class AnchoredArea;
class CodeEditor;
class ConsoleView;
class FindReplaceBar;
class PaneSplitter;
class StatusLine;
class ControlPanel;
class FolderBox;
class HelpViewer;
class frmPianoRoll;

// What the window is started with. prompts and dialogs default to message boxes and Qt's file
// dialogs; tests hand in scripted ones.
struct WindowSetup {
    MidiBackend* backend = nullptr;
    std::string startFolder;   // the current directory, ending in "/"
    std::string configFolder;  // where elq.cfg and patches.ini live
    Prompts* prompts = nullptr;
    FileDialogs* dialogs = nullptr;
    Clock* clock = nullptr;      // the system clock unless given
    std::string recoveryFolder;  // where copies of unsaved work go; empty keeps none
};

class frmElq : public QMainWindow, private SessionView {
    Q_OBJECT

  public:
    static constexpr int kChainItems = 20;

    explicit frmElq(const WindowSetup& setup, QWidget* parent = nullptr);
    ~frmElq() override;

    Session& State() { return session_; }
    ChainStore& Store() { return session_.Store(); }
    MidiPorts& Ports() { return session_.Ports(); }
    Engine& RunEngine() { return *engine_; }
    DocumentState& Document() { return session_.Document(); }
    const std::string& MidiFileFolder() const { return session_.MidiFileFolder(); }

    // The program document commands of the File menu.
    void NewProgramCommand() { session_.NewProgram(); }
    void OpenProgramCommand() { session_.OpenProgram(); }
    void SaveProgramCommand() { session_.SaveProgram(); }
    void SaveProgramAsCommand() { session_.SaveProgramAs(); }
    void ImportTextCommand() { session_.ImportText(); }
    void ExportTextCommand() { session_.ExportText(); }
    // Reads a program file into the document. A file that is not a program leaves the
    // document (and its path) as it was. True when read.
    bool OpenProgramFile(const std::string& path) { return session_.OpenProgramFile(path); }

    void RunCommand();
    void StopCommand();
    void SilenceCommand();

    const PatchNames& Patches() const { return session_.Patches(); }
    ChainHistory& History() { return session_.History(); }
    const EventFilter& Filter() const { return eventFilter_; }
    frmPianoRoll& PianoRoll() { return *pianoRoll_; }
    // Shows a help topic, also over an open event list or piano roll.
    void ShowHelpTopic(int topic);
    // F1: the help on the part of the window that has the focus.
    void ShowFocusHelp();
    FindReplaceBar& FindBar() { return *findBar_; }

    // The Chain menu's commands for chain n (1..20), and its captions. The event list and the
    // piano roll return when their window is closed.
    void EventListCommand(int chain);
    void PianoRollCommand(int chain);
    void ClearChainCommand(int chain) { session_.ClearChain(chain); }
    void LoadChainCommand(int chain) { session_.LoadChain(chain); }
    void SaveChainCommand(int chain) { session_.SaveChain(chain); }
    void RefreshChainCaptions();
    // The Settings menu: flip a device's selection and apply it; check marks.
    void ToggleInPort(int device);
    void ToggleOutPort(int device);
    void RefreshPortChecks();
    // Settings > "Event memory...": asks for the event ceiling, applies and keeps it.
    void EventMemoryCommand();
    // Makes the Settings items again from the port tables, and follows changed devices.
    void FillPortMenus();
    void OnDevicesChanged();

    // Shows section (0..4) in the Editor, as the Section box does.
    void SelectSection(int section);

    // Brings the recovery copy up to date with the unsaved work now (a timer does it a few
    // seconds after changes); offers at start-up what a lost window left.
    void KeepRecoveryCopy() { session_.KeepRecoveryCopy(); }
    void OfferRecovery() { session_.OfferRecovery(); }
    const RecoveryKeeper& Recovery() const { return session_.Recovery(); }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createFileMenu();
    void createChainMenu();
    void createSettingsMenu();
    void createHelpMenu();
    void FillRecentMenu();
    void createControls();
    void createButtons();
    void createFolderBox();
    void createOnScreenControls();
    void createSectionBox();
    void createEditor();
    void createConsole();
    void createEngine();
    // The splitters between the upper area, the console and the editor; the status bar.
    void createPanes();
    void arrangePanes();
    void createStatusLine();
    void createKeys();
    void restorePaneSizes();
    void keepPaneSizes();
    void showRunState();
    void startUp();
    void placeCentred();

    // What the session shows through the window.
    std::string EditorText() const override;
    void ShowDocument() override;
    void ShowTitle() override;
    void ShowFolders() override;
    void ShowNote(const std::string& text) override;
    void ShowRecentPrograms() override;
    // A port that did not open at start-up: the console and the status bar.
    void ShowPortNote(const std::string& text) override;
    void ShowChanged(bool changed) override { setWindowModified(changed); }
    void RecoveryDueIn(int64_t ms) override;
    void Closing() override;

    // Program document.
    void ShowDocumentView();
    void ShowControlSettings();
    void UpdateTitle();
    void SelectLine(int section, size_t offset);

    // Runs.
    void SetRunning(bool running);
    void OnCompiled(const lang::CompileResult& result);
    void OnFinished(const RunOutcome& outcome);
    void FlushConsole();
    bool FilterProgramKey(QEvent* event);
    void PassKeys(const std::vector<KeyRepeatFilter::Delivery>& keys);

    // Recovery copies.
    void createRecovery();
    void NoteChange() { session_.NoteChange(); }

    void createPianoRoll();
    // False when the user called it off; the window then stays as it was.
    bool shutDown();
    HelpViewer& Help();

    // Owned before the widgets that use them and the engine that borrows them.
    std::unique_ptr<MessageBoxPrompts> ownPrompts_;
    std::unique_ptr<QtFileDialogs> ownDialogs_;
    Prompts* prompts_;
    FileDialogs* dialogs_;
    std::unique_ptr<SystemClock> ownClock_;
    Clock* clock_;
    Session session_;  // before the engine and the editors that borrow its store and ports
    EventFilter eventFilter_;
    EventClipboard eventClipboard_;  // the event list's copied events, from chain to chain
    std::unique_ptr<Engine> engine_;

    std::string startFolder_;
    // Made once and kept, with what it shows, between openings; goes before the store and ports.
    std::unique_ptr<frmPianoRoll> pianoRoll_;

    QMenu* fileMenu_ = nullptr;
    QMenu* chainMenu_ = nullptr;
    QMenu* settingsMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    std::array<QMenu*, 5> chainSubmenus_{};
    std::array<std::vector<QAction*>, 5> chainItems_;
    QMenu* midiInMenu_ = nullptr;
    QMenu* midiOutMenu_ = nullptr;
    std::vector<QAction*> midiInItems_;
    std::vector<QAction*> midiOutItems_;

    QWidget* central_ = nullptr;
    PaneSplitter* panes_ = nullptr;       // the upper area over the editor
    PaneSplitter* upperPanes_ = nullptr;  // the buttons and folder box beside the console
    AnchoredArea* upperLeft_ = nullptr;
    QWidget* editorPane_ = nullptr;
    FindReplaceBar* findBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    QTimer runStateTimer_;
    QPushButton* btnRun_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnSilence_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    FolderBox* folderBox_ = nullptr;
    ControlPanel* controls_ = nullptr;
    std::unique_ptr<HelpViewer> help_;  // a window of its own, made when first asked for
    QLabel* label1_ = nullptr;
    QComboBox* section_ = nullptr;
    CodeEditor* editor_ = nullptr;
    ConsoleView* dialog_ = nullptr;
    QTimer consoleFlush_;
    KeyRepeatFilter keyRepeats_;
    QTimer keyRepeatTimer_;  // passes on a release that no repeat followed
    QTimer recoveryTimer_;
    QMenu* recentMenu_ = nullptr;

    bool settingEditor_ = false;  // the Editor's text changes by the program, not by typing
};

}  // namespace elq::ui
