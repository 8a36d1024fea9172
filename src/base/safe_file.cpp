#include "base/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>
#include <set>

namespace elq {
namespace {

Status Failure(const std::string& what, const std::string& path, int error) {
    return Status::Error(what + " " + path + ": " + std::strerror(error));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to path should replace: the target of a symbolic link, else path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

constexpr std::string_view kTemporaryMark = ".tmp";

// The temporary files being written, for RemoveUnfinishedTemporaries: fixed slots, since a
// signal handler may neither allocate nor lock.
enum SlotState : int { kSlotFree, kSlotClaimed, kSlotReady };
struct TemporarySlot {
    std::atomic<int> state = kSlotFree;
    char path[PATH_MAX] = {};
};
constexpr int kTemporarySlots = 8;
TemporarySlot g_temporaries[kTemporarySlots];
// Set once the process is ending by a signal: a write that starts then removes its own file.
std::atomic<bool> g_ending = false;

// Keeps a temporary file's path where RemoveUnfinishedTemporaries finds it, while it lives.
// The path is listed before the file is made, so that no signal finds a file not listed yet.
// With every slot taken the file goes unlisted: only a signal at that moment would leave it.
class ListedTemporary {
  public:
    ListedTemporary() {
        for (TemporarySlot& slot : g_temporaries) {
            int expected = kSlotFree;
            if (!slot.state.compare_exchange_strong(expected, kSlotClaimed)) continue;
            slot_ = &slot;
            return;
        }
    }
    ~ListedTemporary() {
        if (slot_ != nullptr) slot_->state.store(kSlotFree, std::memory_order_release);
    }
    ListedTemporary(const ListedTemporary&) = delete;
    ListedTemporary& operator=(const ListedTemporary&) = delete;

    void Name(const std::string& path) {
        if (slot_ == nullptr) return;
        slot_->state.store(kSlotClaimed, std::memory_order_release);
        if (path.size() >= PATH_MAX) return;
        std::memcpy(slot_->path, path.c_str(), path.size() + 1);
        slot_->state.store(kSlotReady, std::memory_order_release);
    }

  private:
    TemporarySlot* slot_ = nullptr;
};

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// True for a temporary file of our naming that no write will finish: ".NAME.tmpPID-N" whose
// process is gone, or ".NAME.tmpN" of the older naming left alone for a while.
bool IsStaleTemporary(const std::string& folder, const std::string& name) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (!name.starts_with('.') || mark == std::string::npos || mark < 2) return false;
    const std::string_view suffix = std::string_view(name).substr(mark + kTemporaryMark.size());
    struct stat info {};
    if (lstat((folder + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const size_t dash = suffix.find('-');
    if (dash == std::string_view::npos) {
        return AllDigits(suffix) && time(nullptr) - info.st_mtime > kStaleTemporaryMinutes * 60;
    }
    const std::string_view pid = suffix.substr(0, dash);
    if (!AllDigits(pid) || !AllDigits(suffix.substr(dash + 1)) || pid.size() > 9) return false;
    const pid_t writer = static_cast<pid_t>(std::stol(std::string(pid)));
    return writer > 0 && writer != getpid() && kill(writer, 0) != 0 && errno == ESRCH;
}

// Removes the stale temporaries of a folder, once per folder and process: a batch that saves
// thousands of files into one folder looks through it once.
void SweepStaleTemporaries(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        const std::lock_guard lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsStaleTemporary(folder, name)) unlink((folder + name).c_str());
    }
    closedir(dir);
}

// Creates a temporary file beside target, listed before it exists; returns its descriptor or
// -1 with errno set. A name taken already is of our process id, so only a stale leftover.
int CreateTemporary(const std::string& target, std::string& tempPath, ListedTemporary& listed) {
    std::random_device random;
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) +
                             std::string(kTemporaryMark) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(random());
        listed.Name(tempPath);
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Gives the temporary file the permission bits of the file it replaces, if there is one.
bool KeepPermissions(int fd, const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0) return true;
    return fchmod(fd, info.st_mode & 07777) == 0;
}

// True when the file at target is there and may not be written: it is kept as it is, as an
// editor keeps a read-only file, though the folder would allow replacing it.
bool IsReadOnly(const std::string& target) {
    struct stat info {};
    if (stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return (info.st_mode & 0222) == 0 || (access(target.c_str(), W_OK) != 0 && errno == EACCES);
}

}  // namespace

Status ReadFileBytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure("Cannot open", path, errno);
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd);
            bytes.clear();
            return Failure("Cannot read", path, error);
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    return Status::Ok();
}

Status ReadFileStart(const std::string& path, size_t count, std::string& bytes) {
    bytes.assign(count, '\0');
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        bytes.clear();
        return Failure("Cannot open", path, errno);
    }
    size_t got = 0;
    while (got < count) {
        const ssize_t n = read(fd, bytes.data() + got, count - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd);
            bytes.clear();
            return Failure("Cannot read", path, error);
        }
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return Status::Ok();
}

void RemoveUnfinishedTemporaries() {
    g_ending = true;
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.state.load(std::memory_order_acquire) == kSlotReady) unlink(slot.path);
    }
}

Status WriteFileSafely(const std::string& path, std::string_view bytes) {
    const std::string target = ResolveTarget(path);
    if (IsReadOnly(target))
        return Status::Error("Cannot write " + path + ": the file is read-only");
    SweepStaleTemporaries(FolderOf(target));
    std::string tempPath;
    ListedTemporary listed;
    const int fd = CreateTemporary(target, tempPath, listed);
    if (fd < 0) return Failure("Cannot write", path, errno);
    if (g_ending) {
        close(fd);
        unlink(tempPath.c_str());
        return Failure("Cannot write", path, EINTR);
    }
    bool ok = WriteAll(fd, bytes) && KeepPermissions(fd, target) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) return Status::Ok();
    unlink(tempPath.c_str());
    return Failure("Cannot write", path, error);
}

Status CreateFoldersFor(const std::string& path) {
    const std::string folder = FolderOf(path);
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        struct stat info {};
        if (stat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return Failure("Cannot write", path, ENOTDIR);
            continue;
        }
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return Failure("Cannot create the folder", part, errno);
    }
    return Status::Ok();
}

}  // namespace elq
