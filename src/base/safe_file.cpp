#include "base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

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

// Creates a temporary file beside target; returns its descriptor or -1 with errno set.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    std::random_device random;
    const std::string stem = FolderOf(target) + "." + FileNameOf(target) + ".tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = stem + std::to_string(random());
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

Status WriteFileSafely(const std::string& path, std::string_view bytes) {
    const std::string target = ResolveTarget(path);
    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return Failure("Cannot write", path, errno);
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
