/*
 * Keeps copies of unsaved work in a session folder of its own under root_, so that a later start
 * can offer them back. Touched and MsUntilDue schedule a copy, due after kQuietMs of quiet or
 * kLongestMs after the first touch, whichever comes sooner. Keep creates and flocks the folder on
 * first use, rewrites only copies whose hash changed, and writes the manifest last. FindLeftWork
 * locks the newest folder no running window holds and keeps that lock; Restore then adopts that
 * folder, or Discard deletes it.
 */
#include "session/recovery_keeper.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "base/safe_file.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"
#include "lang/documents/program_file.h"

namespace elq {

namespace fs = std::filesystem;

namespace {

// While a descriptor holds the flock on this file, the folder belongs to a running window.
constexpr const char* kLockName = "lock";
constexpr const char* kManifestName = "manifest";
constexpr const char* kProgramName = "program.elq";
// ParseManifest rejects any text that does not begin with this line.
constexpr const char* kManifestMagic = "elqworks recovery 1\n";

// Chain 3, for example, is kept as "chain-3.mid".
std::string ChainFileName(int chain) {
    return "chain-" + std::to_string(chain) + ".mid";
}

// The hash stands in for a copy's content: WriteIfChanged compares it with the last one written
// instead of keeping the bytes.
size_t HashOf(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

// One entry: the key, a blank, the value's length, ":", the value's bytes and a line end, so
// that any bytes (line ends in a path too) come back as they were.
void AddEntry(std::string& manifest, const std::string& key, const std::string& value) {
    // For example, key "title" with value "a b" gives "title 3:a b\n".
    manifest += key + " " + std::to_string(value.size()) + ":" + value + "\n";
}

// Program and title entries appear only when there is a program; each chain's name and partial
// source come from the store's headers.
std::string ManifestOf(const UnsavedWork& work, const ChainStore& store) {
    std::string manifest = kManifestMagic;
    if (work.program) {
        AddEntry(manifest, "program", work.programPath);
        AddEntry(manifest, "title", work.programTitle);
    }
    for (int chain : work.chains) {
        const ChainHeader& header = store.Header(chain);
        AddEntry(manifest, "chain" + std::to_string(chain), header.FileName);
        // A restored chain must still refuse to be saved over the file it holds only part of.
        if (!header.PartialSource.empty())
            AddEntry(manifest, "partial" + std::to_string(chain), header.PartialSource);
    }
    return manifest;
}

// Reads a manifest into left; false when it is damaged.
bool ParseManifest(std::string_view text, LeftWork& left) {
    const std::string_view magic = kManifestMagic;
    if (!text.starts_with(magic)) return false;
    size_t pos = magic.size();
    while (pos < text.size()) {
        const size_t blank = text.find(' ', pos);
        const size_t colon = text.find(':', pos);
        // The key runs up to the first blank, and the decimal length lies between that blank and
        // the next colon.
        if (blank == std::string_view::npos || colon == std::string_view::npos || colon < blank)
            return false;
        const std::string key(text.substr(pos, blank - pos));
        size_t length = 0;
        for (size_t i = blank + 1; i < colon; ++i) {
            // A length already beyond the text's size is rejected before another digit is added,
            // which keeps it from growing without bound.
            if (text[i] < '0' || text[i] > '9' || length > text.size()) return false;
            length = length * 10 + static_cast<size_t>(text[i] - '0');
        }
        // The declared length must land exactly on a line end. In "title 3:a b\n" the colon is at
        // 7, the value takes bytes 8 to 10, and the LF is at 11.
        if (colon + 1 + length >= text.size() || text[colon + 1 + length] != '\n') return false;
        const std::string value(text.substr(colon + 1, length));
        pos = colon + 2 + length;
        if (key == "program") {
            left.hasProgram = true;
            left.programPath = value;
        } else if (key == "title") {
            left.programTitle = value;
        } else if (key.starts_with("chain")) {
            // "chain12" gives chain 12; a number outside the user chains rejects the whole
            // manifest. Keys that match none of the branches are skipped.
            const int chain = std::atoi(key.c_str() + 5);
            if (chain < kFirstUserChain || chain > kLastUserChain) return false;
            left.chains.push_back(chain);
            left.chainNames.push_back(value);
        } else if (key.starts_with("partial")) {
            left.partialSources[std::atoi(key.c_str() + 7)] = value;
        }
    }
    return true;
}

// Locks the folder's lock file without waiting: the descriptor, or -1 when a living window
// holds it or it cannot be opened.
int TryLock(const std::string& folder) {
    // O_CREAT makes the lock file when it is missing, so a fresh folder can be locked as well.
    const int fd = open((folder + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    // LOCK_NB fails at once instead of waiting. The lock ends when its descriptor closes or the
    // process ends, so a crashed window's folder can be locked again.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads the manifest of a folder locked by the caller. A folder that holds nothing but its lock
// is removed; one whose manifest cannot be read is left alone, since its copies may still be
// worth something to the user.
bool ReadLeftWork(const std::string& folder, LeftWork& left) {
    left.folder = folder;
    std::string manifest;
    if (ReadFileBytes(folder + kManifestName, manifest).ok() && ParseManifest(manifest, left))
        return left.hasProgram || !left.chains.empty();
    std::error_code error;
    bool onlyLock = true;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        if (it->path().filename() != kLockName) onlyLock = false;
    }
    // The folder is deleted only when the listing finished without error and found nothing but the
    // lock file.
    if (onlyLock && !error) fs::remove_all(folder, error);
    return false;
}

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

RecoveryKeeper::RecoveryKeeper(std::string root, Clock& clock)
    : root_(std::move(root)), clock_(clock) {
    // With the trailing '/', file names can be appended directly. An empty root turns keeping and
    // finding off.
    if (!root_.empty() && !root_.ends_with('/')) root_ += '/';
}

RecoveryKeeper::~RecoveryKeeper() {
    CloseFd(held_left_fd_);
    CloseFd(lock_fd_);
}

void RecoveryKeeper::Touched() {
    const int64_t now = clock_.NowMs();
    // The first touch is recorded only when no copy is pending, so the longest wait is counted
    // from the first change since the last Keep.
    if (!pending_) first_touch_ms_ = now;
    pending_ = true;
    last_touch_ms_ = now;
}

std::optional<int64_t> RecoveryKeeper::MsUntilDue() {
    if (!pending_) return std::nullopt;
    // For a first touch at 1000 ms and a last one at 5000 ms, the copy is due at the sooner of
    // 5000 + kQuietMs and 1000 + kLongestMs.
    const int64_t due = std::min(last_touch_ms_ + kQuietMs, first_touch_ms_ + kLongestMs);
    // Once the due time has passed, 0 is returned rather than a negative wait.
    return std::max<int64_t>(0, due - clock_.NowMs());
}

Status RecoveryKeeper::Keep(const UnsavedWork& work, ChainStore& store) {
    // The pending flag is cleared even when writing fails; the next Touched schedules another
    // attempt.
    pending_ = false;
    if (root_.empty()) return Status::Ok();
    if (!work.program && work.chains.empty()) {
        // With nothing unsaved, the session folder is deleted and unlocked.
        ReleaseFolder(true);
        return Status::Ok();
    }
    if (Status opened = OpenSession(); !opened.ok()) return opened;
    Status error;
    // Only the first error is reported, and the remaining copies are still attempted.
    auto note = [&error](Status status) {
        if (error.ok()) error = std::move(status);
    };
    // A program that cannot be written keeps its last copy, if it has one.
    UnsavedWork listed = work;
    if (work.program) {
        std::string bytes;
        if (Status encoded = lang::EncodeProgramFile(*work.program, bytes); !encoded.ok())
            note(encoded);
        else
            note(WriteIfChanged(kProgramName, bytes, program_written_));
        // An empty program_written_ means no program copy exists in this folder, so the manifest
        // leaves the program out. A failed encode with an earlier copy on disk keeps that copy
        // listed.
        if (!program_written_) listed.program = nullptr;
    }
    for (int chain : work.chains)
        note(WriteIfChanged(ChainFileName(chain), BuildMidiBytes(store, chain),
                            chain_written_[static_cast<size_t>(chain)]));
    // Chains that have never been written successfully are left out of the manifest.
    std::erase_if(listed.chains,
                  [this](int chain) { return !chain_written_[static_cast<size_t>(chain)]; });
    // The manifest goes last: it never names a copy that is not complete.
    note(WriteIfChanged(kManifestName, ManifestOf(listed, store), manifest_written_));
    // Copies of work that is no longer unsaved are deleted after the manifest that no longer names
    // them has been written.
    if (!work.program) RemoveKept(kProgramName, program_written_);
    for (int chain = kFirstUserChain; chain <= kLastUserChain; ++chain) {
        if (std::find(work.chains.begin(), work.chains.end(), chain) == work.chains.end())
            RemoveKept(ChainFileName(chain), chain_written_[static_cast<size_t>(chain)]);
    }
    return error;
}

void RecoveryKeeper::Close() {
    pending_ = false;
    ReleaseFolder(true);
}

Status RecoveryKeeper::OpenSession() {
    // The session folder is created only once; later calls reuse it.
    if (!folder_.empty()) return Status::Ok();
    std::error_code error;
    fs::create_directories(root_, error);
    if (error) return Status::Error("Cannot create the folder " + root_ + ": " + error.message());
    std::string pattern = root_ + "session-XXXXXX";
    // mkdtemp replaces the six X's with a unique suffix and creates the folder.
    if (mkdtemp(pattern.data()) == nullptr)
        return Status::Error("Cannot create a folder in " + root_ + ": " +
                             std::error_code(errno, std::generic_category()).message());
    const std::string folder = pattern + "/";
    lock_fd_ = TryLock(folder);
    if (lock_fd_ < 0) {
        // A folder that cannot be locked is deleted at once, so it is not left behind unlocked.
        fs::remove_all(folder, error);
        return Status::Error("Cannot lock a folder in " + root_);
    }
    folder_ = folder;
    ForgetWritten();
    return Status::Ok();
}

Status RecoveryKeeper::WriteIfChanged(const std::string& name, const std::string& bytes,
                                      std::optional<size_t>& written) {
    const size_t hash = HashOf(bytes);
    // written changes only after a successful write, so a failed write is tried again on the next
    // Keep.
    if (written == hash) return Status::Ok();
    const Status result = WriteFileSafely(folder_ + name, bytes);
    if (!result.ok()) return result;
    written = hash;
    return Status::Ok();
}

void RecoveryKeeper::RemoveKept(const std::string& name, std::optional<size_t>& written) {
    std::error_code ignored;
    // written is reset only when a file was actually removed.
    if (fs::remove(folder_ + name, ignored)) written.reset();
}

void RecoveryKeeper::ReleaseFolder(bool remove) {
    if (folder_.empty()) return;
    std::error_code ignored;
    // Removed while still locked, so that no starting window takes it for left work.
    if (remove) fs::remove_all(folder_, ignored);
    // Closing the descriptor releases the flock.
    CloseFd(lock_fd_);
    folder_.clear();
    // The next folder starts with nothing recorded, so every copy is written to it in full.
    ForgetWritten();
}

void RecoveryKeeper::ForgetWritten() {
    program_written_.reset();
    manifest_written_.reset();
    chain_written_.fill(std::nullopt);
}

std::optional<LeftWork> RecoveryKeeper::FindLeftWork() {
    // A folder locked by an earlier search is released before searching again.
    CloseFd(held_left_fd_);
    if (root_.empty()) return std::nullopt;
    std::error_code error;
    std::optional<LeftWork> newest;
    fs::file_time_type newestTime{};
    fs::directory_iterator it(root_, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        if (!it->is_directory(error)) continue;
        const std::string folder = it->path().string() + "/";
        if (folder == folder_) continue;
        const int fd = TryLock(folder);
        // Here fd < 0 means the lock is held elsewhere or the lock file could not be opened.
        if (fd < 0) continue;  // a living window's
        LeftWork left;
        if (!ReadLeftWork(folder, left)) {
            close(fd);
            continue;
        }
        const fs::file_time_type time = fs::last_write_time(folder + kManifestName, error);
        // A folder whose manifest is no newer than the best one so far is dropped, so on a tie the
        // first found is kept.
        if (newest && time <= newestTime) {
            close(fd);
            continue;
        }
        // Only the newest candidate stays locked; the lock of the one it replaces is closed.
        CloseFd(held_left_fd_);
        held_left_fd_ = fd;
        held_left_folder_ = folder;
        newest = left;
        newestTime = time;
    }
    return newest;
}

RestoredWork RecoveryKeeper::Restore(const LeftWork& left, ChainStore& store) {
    RestoredWork restored;
    restored.programPath = left.programPath;
    restored.programTitle = left.programTitle;
    auto note = [&restored](const Status& status) {
        if (restored.status.ok()) restored.status = status;
    };
    if (left.hasProgram) {
        lang::ProgramDocument document = lang::NewProgramDocument();
        const Status read = lang::ReadProgramFile(left.folder + kProgramName, document);
        if (read.ok()) {
            restored.program = document;
        } else {
            note(read);
        }
    }
    for (size_t i = 0; i < left.chains.size(); ++i) {
        const int chain = left.chains[i];
        const SmfReadResult read = LoadMidiFile(store, chain, left.folder + ChainFileName(chain));
        if (!read.loaded) {
            note(read.status);
            continue;
        }
        // The names and partial sources come from the manifest, and Changed marks the chain as
        // unsaved.
        store.Header(chain).FileName = left.chainNames[i];
        const auto partial = left.partialSources.find(chain);
        store.Header(chain).PartialSource =
            partial != left.partialSources.end() ? partial->second : std::string();
        store.Header(chain).Changed = true;
        restored.chains.push_back(chain);
    }
    // The left folder becomes this window's; the next copy rewrites all of it.
    if (left.folder == held_left_folder_ && held_left_fd_ >= 0) {
        // This window's own folder, if it has one, is deleted first, and then the held lock
        // becomes its lock.
        ReleaseFolder(true);
        folder_ = left.folder;
        lock_fd_ = held_left_fd_;
        held_left_fd_ = -1;
        ForgetWritten();
    }
    return restored;
}

void RecoveryKeeper::Discard(const LeftWork& left) {
    std::error_code ignored;
    // Only the folder this keeper holds locked from FindLeftWork is deleted; any other folder is
    // left as it is.
    if (left.folder == held_left_folder_ && held_left_fd_ >= 0) {
        fs::remove_all(left.folder, ignored);
        CloseFd(held_left_fd_);
    }
}

}  // namespace elq
