// frmElq, the main window: program editor with its section selector, output console, Run,
// Stop, Silence and Help, the on-screen controls, the selected-folders box and the menus of
// chains and ports. Its construction is the program's start-up and its closing the shut-down.
// Runs happen on the engine thread (engine.h); the window only draws and posts requests.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "lang/compiler.h"
#include "midi/midi_ports.h"
#include "ui/events/event_filter.h"
#include "ui/main/configuration.h"
#include "ui/main/document_state.h"
#include "ui/main/engine.h"
#include "ui/main/held_prompts.h"
#include "ui/main/key_repeat_filter.h"
#include "ui/main/patch_names.h"
#include "ui/main/recovery_keeper.h"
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

class frmElq : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kChainItems = 20;

    explicit frmElq(const WindowSetup& setup, QWidget* parent = nullptr);
    ~frmElq() override;

    ChainStore& Store() { return store_; }
    MidiPorts& Ports() { return *ports_; }
    Engine& RunEngine() { return *engine_; }
    DocumentState& Document() { return document_; }
    const std::string& MidiFileFolder() const { return midiFileFolder_; }

    // The program document commands of the File menu.
    void NewProgramCommand();
    void OpenProgramCommand();
    void SaveProgramCommand();
    void SaveProgramAsCommand();
    void ImportTextCommand();
    void ExportTextCommand();
    // Reads a program file into the document. A file that is not a program leaves the
    // document (and its path) as it was. True when read.
    bool OpenProgramFile(const std::string& path);

    void RunCommand();
    void StopCommand();
    void SilenceCommand();

    const PatchNames& Patches() const { return patchNames_; }
    ChainHistory& History() { return history_; }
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
    void ClearChainCommand(int chain);
    void LoadChainCommand(int chain);
    void SaveChainCommand(int chain);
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
    void KeepRecoveryCopy();
    void OfferRecovery();
    const RecoveryKeeper& Recovery() const { return recovery_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createActions();
    void createMenus();
    void createFileMenu();
    void createChainMenu();
    void createSettingsMenu();
    void createHelpMenu();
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
    // Opens the chosen ports; one that fails is told in the console and the status bar.
    void openStartPorts();
    void startUp();
    void readSettings();
    void selectChosenPorts(const Configuration& config);
    void writeSettings();
    void placeCentred();

    // Program document.
    std::string EditorText() const;
    void ShowDocumentView();
    void ShowControlSettings();
    void UpdateTitle();
    // Asks before the changed program is dropped. False when the user called off what asked:
    // Cancel, a cancelled save dialog or a failed save.
    // Asks question with Save, Discard and Cancel: true on Discard, false on Cancel, else what
    // save returns (false when its dialog was cancelled or the write failed).
    bool AskThenSave(const std::string& question, const std::function<bool()>& save);
    bool AskSaveChanged();
    // True at once when the program is unchanged, else AskSaveChanged().
    bool SettleProgram();
    bool WriteDocument(const std::string& path, DocumentState::TitleForm form);
    FileDialogRequest ProgramDialog(const char* caption, const std::string& proposed) const;
    void SelectLine(int section, size_t offset);

    // Runs.
    void SetRunning(bool running);
    void OnCompiled(const lang::CompileResult& result);
    void OnFinished(const RunOutcome& outcome);
    void FlushConsole();
    bool FilterProgramKey(QEvent* event);
    void PassKeys(const std::vector<KeyRepeatFilter::Delivery>& keys);

    // Chains.
    // As AskSaveChanged, for a changed chain.
    bool AskSaveChain(int chain);
    bool WriteChain(int chain, const std::string& path);
    FileDialogRequest MidiDialog(const char* caption, const std::string& folder,
                                 const std::string& proposed) const;
    std::string ChainCaption(int chain) const;

    // Recovery copies.
    void createRecovery();
    void NoteChange();
    void OnRecoveryTimer();
    std::string RecoveryQuestion(const LeftWork& left) const;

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
    HeldPrompts portPrompts_;  // the ports' messages, held back while they open at start-up
    ChainStore store_;
    ChainHistory history_;  // undo steps of the event list and the piano roll
    EventFilter eventFilter_;
    std::unique_ptr<MidiPorts> ports_;
    std::unique_ptr<Engine> engine_;
    DocumentState document_;

    std::string startFolder_;
    std::string configFolder_;
    std::string programFolder_;
    std::string midiFileFolder_;
    Configuration savedConfig_;
    PatchNames patchNames_;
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
    RecoveryKeeper recovery_;
    QTimer recoveryTimer_;
    bool recoveryErrorShown_ = false;

    bool settingEditor_ = false;  // the Editor's text changes by the program, not by typing
    bool shutDown_ = false;
};

}  // namespace elq::ui
