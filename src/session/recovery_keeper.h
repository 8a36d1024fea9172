// Recovery copies of unsaved work, so that a crash, a kill or a power cut loses at most the last
// few seconds of typing. No widgets: the window tells the keeper when something may have
// changed, asks it when the next copy is due, and hands it what is unsaved then.
//
// Each window keeps its copies in a folder of its own under the recovery folder, locked (flock)
// for as long as the window lives, so that the kernel releases it when the process dies in any
// way. A later start finds the folders that nobody holds: they are what a lost window left.
//
//   session/lock           held by the living window
//   session/manifest       what is kept: the program's path and title, each chain's file name
//   session/program.elq    the program, in the program file format
//   session/chain-N.mid    chain N as a MIDI file
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/status.h"
#include "chains/chain_store.h"
#include "lang/documents/program_document.h"

namespace elq {

// What is unsaved now. program is null when the program is saved.
struct UnsavedWork {
    const lang::ProgramDocument* program = nullptr;
    std::string programPath;
    std::string programTitle;  // the name the window's title shows
    std::vector<int> chains;   // changed user chains
};

// A copy that a window which did not close left behind.
struct LeftWork {
    std::string folder;
    bool hasProgram = false;
    std::string programPath;
    std::string programTitle;
    std::vector<int> chains;
    std::vector<std::string> chainNames;  // each chain's FileName, beside chains
    // The PartialSource of the chains that hold only part of their file, by chain.
    std::map<int, std::string> partialSources;
};

// What a restore brought back; the chains are already in the store.
struct RestoredWork {
    std::optional<lang::ProgramDocument> program;
    std::string programPath;
    std::string programTitle;
    std::vector<int> chains;
    Status status;  // fails with the first thing that could not be read back
};

class RecoveryKeeper {
  public:
    static constexpr int64_t kQuietMs = 3000;     // a pause in typing that writes the copy
    static constexpr int64_t kLongestMs = 30000;  // the longest wait while typing goes on

    // root is the recovery folder; an empty root keeps nothing.
    RecoveryKeeper(std::string root, Clock& clock);
    // Lets go of the folder and leaves the copies where they are, as a crash would.
    ~RecoveryKeeper();
    RecoveryKeeper(const RecoveryKeeper&) = delete;
    RecoveryKeeper& operator=(const RecoveryKeeper&) = delete;

    // Something may have changed: a copy becomes due kQuietMs after the last call, and no later
    // than kLongestMs after the first call since the last copy.
    void Touched();
    // Milliseconds until the copy is due (0: now); nothing when no change waits.
    std::optional<int64_t> MsUntilDue();

    // Makes the kept copy match work: writes what differs from the last copy and removes what
    // is no longer unsaved (everything, when nothing is). Reads the chains through store. Fails
    // with the first thing that could not be written; what could be written is kept either way.
    Status Keep(const UnsavedWork& work, ChainStore& store);
    // A clean exit: this window's copies go.
    void Close();

    // The newest copy that a lost window left, held so that no other window takes it too.
    // Folders with nothing in them are removed on the way.
    std::optional<LeftWork> FindLeftWork();
    // Reads left back (the chains into store) and takes its folder over as this window's.
    RestoredWork Restore(const LeftWork& left, ChainStore& store);
    // Deletes left's folder.
    void Discard(const LeftWork& left);

    bool Enabled() const { return !root_.empty(); }
    const std::string& SessionFolder() const { return folder_; }

  private:
    Status OpenSession();
    Status WriteIfChanged(const std::string& name, const std::string& bytes,
                          std::optional<size_t>& written);
    void RemoveKept(const std::string& name, std::optional<size_t>& written);
    void ReleaseFolder(bool remove);
    void ForgetWritten();

    std::string root_;
    Clock& clock_;
    std::string folder_;  // this window's folder; empty until something is kept
    int lock_fd_ = -1;
    int held_left_fd_ = -1;  // the lock of the left work FindLeftWork found
    std::string held_left_folder_;

    bool pending_ = false;
    int64_t first_touch_ms_ = 0;
    int64_t last_touch_ms_ = 0;

    // Hashes of what was last written, to leave unchanged copies alone.
    std::optional<size_t> program_written_;
    std::optional<size_t> manifest_written_;
    std::array<std::optional<size_t>, kLastUserChain + 1> chain_written_{};
};

}  // namespace elq
