// The application without its windows: the chain store and its undo history, the MIDI ports,
// the settings, the program document, the selected folders, the recent programs and the
// recovery copies, and the commands that work on them. The main window is a view of it; tests
// drive it without a screen. It asks the user only through Prompts and FileDialogs, and runs
// programs through a RunEngine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/prompts.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "midi/midi_ports.h"
#include "session/configuration.h"
#include "session/document_state.h"
#include "session/file_dialogs.h"
#include "session/folder_list.h"
#include "session/patch_names.h"
#include "session/recent_files.h"
#include "session/recovery_keeper.h"
#include "session/run_engine.h"
#include "session/session_view.h"

namespace elq {

class MidiBackend;

struct SessionSetup {
    MidiBackend* backend = nullptr;
    std::string startFolder;     // the current directory, ending in "/"
    std::string configFolder;    // where elq.cfg and patches.ini live
    std::string recoveryFolder;  // where copies of unsaved work go; empty keeps none
    std::string shippedPatches;  // the patch names used when the user has no patches.ini
    Prompts* prompts = nullptr;
    FileDialogs* dialogs = nullptr;
    Clock* clock = nullptr;
};

class Session {
  public:
    static constexpr int kChainItems = 20;

    // setup's backend, prompts, dialogs and clock must outlive the session.
    explicit Session(const SessionSetup& setup);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The view and the engine; both may be set after construction and must outlive the session
    // (or be reset to null first). Without an engine nothing runs.
    void SetView(SessionView* view) { view_ = view ? view : &no_view_; }
    void SetEngine(RunEngine* engine) { engine_ = engine; }

    // Start-up: patch names, settings and the ports they choose, a new program, empty chains.
    void StartUp();
    // Shut-down: ends a run, asks about changed chains and the program, then keeps the
    // settings and closes the ports. False when the user called it off; nothing changed then.
    bool ShutDown();
    bool IsShutDown() const { return shut_down_; }

    ChainStore& Store() { return store_; }
    ChainHistory& History() { return history_; }
    MidiPorts& Ports() { return *ports_; }
    DocumentState& Document() { return document_; }
    FolderList& Folders() { return folders_; }
    const PatchNames& Patches() const { return patch_names_; }
    const RecentFiles& Recent() const { return recent_; }
    const RecentFiles& RecentMidiFiles() const { return recent_midi_; }
    const RecoveryKeeper& Recovery() const { return recovery_; }
    const std::string& ProgramFolder() const { return program_folder_; }
    // Where elq.cfg and the other settings files live; empty when none is known.
    const std::string& ConfigFolder() const { return config_folder_; }
    const std::string& MidiFileFolder() const { return midi_file_folder_; }
    // True while a run or a playback owns the chains and the ports.
    bool EngineBusy() const;

    // The File menu's program commands.
    void NewProgram();
    void OpenProgram();
    // Reads a program file into the document. A file that is not a program leaves the
    // document (and its path) as it was. True when read.
    bool OpenProgramFile(const std::string& path);
    void SaveProgram();
    void SaveProgramAs();
    void ImportText();
    void ExportText();
    // File > "Open recent": asks about the changed program first; a program that is gone says
    // so and leaves the list.
    void OpenRecent(const std::string& path);
    // True at once when the program is unchanged, else asks to save it. False when the user
    // called off what asked: Cancel, a cancelled save dialog or a failed save.
    bool SettleProgram();
    // The folder the program dialogs open in: that of the program last opened or saved, else
    // ProgramFolder.
    std::string ProgramDialogFolder() const;

    // The File menu's folder list commands; neither changes ProgramFolder.
    void OpenFolderList();
    void SaveFolderListAs();
    bool OpenFolderListFile(const std::string& path);
    bool SaveFolderListFile(const std::string& path);

    // The Chain menu's commands for chain n (1..20), and its captions.
    void ClearChain(int chain);
    void LoadChain(int chain);
    void SaveChain(int chain);
    // Saves the chain to the file it came from or was saved to; asks for one when it has none.
    void SaveChainToFile(int chain);
    // "n: " and the file name, "< Empty >" or "< New >"; " *" follows while it has unsaved
    // changes.
    std::string ChainCaption(int chain) const;
    // Files dropped on the window: the first program opens (after the usual question), MIDI
    // files go into the first empty chains, one each, each with a note in the console. named:
    // the user named them (the command line), so any text is a program, as for `run`; a
    // dropped text needs a section header to be taken for one.
    void DropFiles(const std::vector<std::string>& paths, bool named = false);
    // File > "Open recent" for a MIDI file: into the first empty chain; a file that is gone
    // says so and leaves the list.
    void OpenRecentMidiFile(const std::string& path);

    // The Settings menu: flip a device's selection and apply it.
    void ToggleInPort(int device);
    void ToggleOutPort(int device);
    // Follows devices that came or went; false while the engine owns the ports (call again
    // when it is done).
    bool FollowDevices();
    // Settings > "Event memory...": applies and keeps the event ceiling.
    void SetEventMemory(int64_t events);
    // Settings > Middle C: the octave of key 60 in the windows' note names and NOTENAME; kept
    // beside elq.cfg.
    MiddleC MiddleCSetting() const { return middle_c_; }
    void SetMiddleC(MiddleC middle);

    // Run takes the Editor's text in and starts the program; false when nothing started.
    bool Run(const std::array<int32_t, 5>& controls);
    void Stop();
    void Silence();
    // After a run: undo steps taken before it would not fit the chains it may have changed.
    void RunFinished();

    // Recovery copies: something may have changed; the view is told when the copy falls due.
    void NoteChange();
    void RecoveryDue();
    // Brings the copy up to date now (it waits while the engine owns the chains).
    void KeepRecoveryCopy();
    // Offers at start-up what a lost window left.
    void OfferRecovery();

  private:
    void ReadSettings();
    void OpenChosenPorts();
    void SelectChosenPorts(const Configuration& config);
    void WriteSettings();
    void TakeEditorText();

    bool AskThenSave(const std::string& question, const std::function<bool()>& save);
    bool AskSaveChanged();
    bool AskSaveChain(int chain);
    bool WriteDocument(const std::string& path, DocumentState::TitleForm form);
    // replace: an existing file is replaced without asking.
    bool WriteChain(int chain, const std::string& path, bool replace = false);
    bool LoadChainFile(int chain, const std::string& path);
    void ProgramUsed(const std::string& path);
    void MidiFileUsed(const std::string& path);
    bool LoadIntoEmptyChain(const std::string& path);
    // Keeps the list in the settings folder; a list lost is no loss of work.
    void KeepRecent(const RecentFiles& recent);
    FileDialogRequest ProgramDialog(const char* caption, const std::string& proposed) const;
    FileDialogRequest MidiDialog(const char* caption, const std::string& folder,
                                 const std::string& proposed) const;
    FileDialogRequest FolderListDialog(const char* caption) const;
    void TakeOpened(const lang::ProgramDocument& read, const std::string& path);
    void TakeImported(const lang::ProgramDocument& imported);
    int FirstEmptyChain() const;

    std::string start_folder_;
    std::string config_folder_;
    Prompts* prompts_;
    FileDialogs* dialogs_;
    Clock* clock_;
    std::string shipped_patches_;
    SessionView no_view_;
    SessionView* view_ = &no_view_;
    RunEngine* engine_ = nullptr;

    ChainStore store_;
    ChainHistory history_;  // undo steps of the event list and the piano roll
    std::unique_ptr<MidiPorts> ports_;
    DocumentState document_;
    FolderList folders_;
    PatchNames patch_names_;
    RecentFiles recent_{kRecentProgramsFileName, "programs"};
    RecentFiles recent_midi_{kRecentMidiFilesFileName, "MIDI files"};
    Configuration saved_config_;
    MiddleC middle_c_ = kDefaultMiddleC;
    std::string program_folder_;
    std::string midi_file_folder_;
    RecoveryKeeper recovery_;
    bool recovery_error_shown_ = false;
    bool shut_down_ = false;
};

}  // namespace elq
