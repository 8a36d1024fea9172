/*
 * Works out the per-user configuration folder and creates it. ConfigurationFolder reads HOME and
 * XDG_CONFIG_HOME, asking the password database only when HOME is unset or empty, and
 * ConfigurationFolderFor prefers an absolute XDG_CONFIG_HOME over HOME/.config. An empty result
 * means neither gave a folder. CreateConfigurationFolder turns that case, or a failed create, into
 * a message, and success into an empty string.
 */
#include "ui/main/config_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace elq::ui {

namespace {

constexpr const char* kAppFolder = "elqworks/";

// Adds the slash only when it is missing, so "/home/u" and "/home/u/" both give "/home/u/".
std::string WithSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

std::string HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it gives no size; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir) {
        return {};
    }
    return found->pw_dir;
}

}  // namespace

std::string ConfigurationFolderFor(const char* xdgConfigHome, const char* home) {
    // The base directory rules ignore a relative XDG_CONFIG_HOME.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return WithSlash(xdgConfigHome) + kAppFolder;
    if (!home || home[0] == '\0') return {};
    return WithSlash(home) + ".config/" + kAppFolder;
}

std::string ConfigurationFolder() {
    const char* home = std::getenv("HOME");
    // fallbackHome stays empty when HOME is usable, and HOME itself is passed on.
    const std::string fallbackHome = home && home[0] ? std::string() : HomeFromPasswordDatabase();
    return ConfigurationFolderFor(std::getenv("XDG_CONFIG_HOME"),
                                  fallbackHome.empty() ? home : fallbackHome.c_str());
}

std::string CreateConfigurationFolder(const std::string& folder) {
    if (folder.empty()) return "Cannot find a configuration folder: HOME is not set.";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "Cannot create the folder " + folder + ": " + error.message();
    return {};
}

}  // namespace elq::ui
