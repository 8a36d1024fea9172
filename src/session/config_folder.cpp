/*
 * Works out the per-user folders by the XDG base directory rules. An absolute XDG variable wins;
 * otherwise the result is a fixed path under the home folder, which is taken from HOME or, failing
 * that, from the password database. The ...For functions take their inputs as arguments, while the
 * argument-free ones read the environment and pass it in. An empty result means no home was found,
 * and CreateConfigurationFolder reports that as an error.
 */
#include "session/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace elq {

namespace {

constexpr const char* kAppFolder = "elqworks/";

std::string WithSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 with found null when the user has no entry, so the result, found and
    // its directory are all checked.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

// The base directory rules ignore a relative XDG value.
std::string XdgFolderFor(const char* xdgValue, const char* home, const char* homeDefault) {
    // For example, XDG_CONFIG_HOME "/x" gives "/x/elqworks/"; with no usable XDG value, home "/h"
    // gives "/h/.config/elqworks/".
    if (xdgValue && xdgValue[0] == '/') return WithSlash(xdgValue) + kAppFolder;
    if (!home || home[0] == '\0') return {};
    return WithSlash(home) + homeDefault + kAppFolder;
}

// HOME, or the password database's home when HOME is unset or empty.
std::string UserHome() {
    const char* home = std::getenv("HOME");
    return home && home[0] ? std::string(home) : HomeFromPasswordDatabase();
}

}  // namespace

std::string ConfigurationFolderFor(const char* xdgConfigHome, const char* home) {
    return XdgFolderFor(xdgConfigHome, home, ".config/");
}

std::string ConfigurationFolder() {
    const std::string home = UserHome();
    return ConfigurationFolderFor(std::getenv("XDG_CONFIG_HOME"), home.c_str());
}

std::string RecoveryFolderFor(const char* xdgStateHome, const char* home) {
    const std::string folder = XdgFolderFor(xdgStateHome, home, ".local/state/");
    // An empty folder stays empty, so the caller can still tell that no home was found.
    return folder.empty() ? folder : folder + "recovery/";
}

std::string RecoveryFolder() {
    const std::string home = UserHome();
    return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"), home.c_str());
}

Status CreateConfigurationFolder(const std::string& folder) {
    if (folder.empty())
        return Status::Error("Cannot find a configuration folder: HOME is not set.");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Status::Error("Cannot create the folder " + folder + ": " + error.message());
    return Status::Ok();
}

}  // namespace elq
