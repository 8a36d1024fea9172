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
class frmSeqEvents;
class ChainEditors;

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
    // Opens files as a drop on the window does, once the event loop runs: programs in the
    // Editor, MIDI files in the first empty chains. named: the user named them (the command
    // line), so any text is taken for a program.
    void OpenFiles(std::vector<std::string> paths, bool named = false);

    void RunCommand();
    void StopCommand();
    void SilenceCommand();

    const PatchNames& Patches() const { return session_.Patches(); }
    ChainHistory& History() { return session_.History(); }
    const EventFilter& Filter() const { return event_filter_; }
    // The chain's editors; null until first opened.
    frmPianoRoll* PianoRoll(int chain) const;
    frmSeqEvents* EventList(int chain) const;
    // Shows a help topic, also over an open event list or piano roll.
    void ShowHelpTopic(int topic);
    // F1: the help on the part of the window that has the focus.
    void ShowFocusHelp();
    FindReplaceBar& FindBar() { return *find_bar_; }

    // The Chain menu's commands for chain n (1..20), and its captions. The event list and the
    // piano roll open beside the main window, or come to the front when they are open.
    void EventListCommand(int chain);
    void PianoRollCommand(int chain);
    void ClearChainCommand(int chain);
    void LoadChainCommand(int chain);
    void SaveChainCommand(int chain);
    // Ctrl+S in an editor: the chain to its file, or Save as when it has none.
    void SaveChainToFileCommand(int chain);
    void RefreshChainCaptions();
    // The Chain menu's captions and the status bar's list of unsaved chains.
    void ShowChangedChains();
    // The Settings menu: flip a device's selection and apply it; check marks.
    void ToggleInPort(int device);
    void ToggleOutPort(int device);
    void RefreshPortChecks();
    // Settings > "Event memory...": asks for the event ceiling, applies and keeps it.
    void EventMemoryCommand();
    void CreateMiddleCMenu();
    void MiddleCCommand(MiddleC middle);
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
    bool FilterFileDrop(QWidget* widget, QEvent* event);

  private:
    void CreateActions();
    void CreateMenus();
    void CreateFileMenu();
    void CreateChainMenu();
    void CreateSettingsMenu();
    void CreateHelpMenu();
    void FillRecentMenu();
    void CreateControls();
    void CreateButtons();
    void CreateFolderBox();
    void CreateOnScreenControls();
    void CreateSectionBox();
    void CreateEditor();
    void CreateConsole();
    void CreateEngine();
    // The splitters between the upper area, the console and the editor; the status bar.
    void CreatePanes();
    void ArrangePanes();
    void CreateStatusLine();
    void CreateKeys();
    void RestorePaneSizes();
    void KeepPaneSizes();
    void ShowRunState();
    void StartUp();
    void PlaceCentred();
    void PlaceFrame(const QRect& frame);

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
    // The unsaved marker after an edit: an undo back to the saved text clears it.
    void UpdateChanged();
    void SelectLine(int section, size_t offset);

    // Runs.
    void SetRunning(bool running);
    void OnCompiled(const lang::CompileResult& result);
    void ShowCompileErrorPlace(const lang::CompileResult& result);
    void OnFinished(const RunOutcome& outcome);
    void FlushConsole();
    bool FilterProgramKey(QEvent* event);
    void PassKeys(const std::vector<KeyRepeatFilter::Delivery>& keys);

    // Recovery copies.
    void CreateRecovery();
    void NoteChange() { session_.NoteChange(); }

    void CreateEditors();
    // A chain that plays in an editor must not change under the player.
    bool ChainsPlaying();
    // False when the user called it off; the window then stays as it was.
    bool ShutDown();
    HelpViewer& Help();

    // Owned before the widgets that use them and the engine that borrows them.
    std::unique_ptr<MessageBoxPrompts> own_prompts_;
    std::unique_ptr<QtFileDialogs> own_dialogs_;
    Prompts* prompts_;
    FileDialogs* dialogs_;
    std::unique_ptr<SystemClock> own_clock_;
    Clock* clock_;
    Session session_;  // before the engine and the editors that borrow its store and ports
    EventFilter event_filter_;
    EventClipboard event_clipboard_;  // the event list's copied events, from chain to chain
    std::unique_ptr<Engine> engine_;

    std::string start_folder_;
    // The chains' editors, kept with what they show between openings; they go before the
    // engine, the store and the ports.
    std::unique_ptr<ChainEditors> editors_;

    QMenu* file_menu_ = nullptr;
    QMenu* chain_menu_ = nullptr;
    QMenu* settings_menu_ = nullptr;
    QMenu* middle_c_menu_ = nullptr;
    QMenu* help_menu_ = nullptr;
    std::array<QMenu*, 5> chain_submenus_{};
    std::array<std::vector<QAction*>, 5> chain_items_;
    QMenu* midi_in_menu_ = nullptr;
    QMenu* midi_out_menu_ = nullptr;
    std::vector<QAction*> midi_in_items_;
    std::vector<QAction*> midi_out_items_;

    QWidget* central_ = nullptr;
    PaneSplitter* panes_ = nullptr;        // the upper area over the editor
    PaneSplitter* upper_panes_ = nullptr;  // the buttons and folder box beside the console
    AnchoredArea* upper_left_ = nullptr;
    QWidget* editor_pane_ = nullptr;
    FindReplaceBar* find_bar_ = nullptr;
    StatusLine* status_line_ = nullptr;
    QTimer run_state_timer_;
    QPushButton* btnRun_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnSilence_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    FolderBox* folder_box_ = nullptr;
    ControlPanel* controls_ = nullptr;
    std::unique_ptr<HelpViewer> help_;  // a window of its own, made when first asked for
    QLabel* label1_ = nullptr;
    QComboBox* section_ = nullptr;
    CodeEditor* editor_ = nullptr;
    ConsoleView* dialog_ = nullptr;
    QTimer console_flush_;
    KeyRepeatFilter key_repeats_;
    QTimer key_repeat_timer_;  // passes on a release that no repeat followed
    QTimer recovery_timer_;
    QMenu* recent_menu_ = nullptr;

    bool setting_editor_ = false;    // the Editor's text changes by the program, not by typing
    bool editor_had_focus_ = false;  // when the run started
};

}  // namespace elq::ui
