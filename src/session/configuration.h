// The settings kept in elq.cfg in the user's configuration folder: the MIDI ports checked in
// the Settings menus and the folders the file dialogs offer first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/safe_file.h"
#include "base/status.h"
#include "session/configuration_format.h"

namespace elq {

struct Configuration {
    // Indexed by the device's 0-based index; any value other than 0 means checked (-1 is
    // written for a check). Entries beyond the devices present are kept and written back.
    std::array<int16_t, config_file::kPortFlags> InPortSelected{};
    std::array<int32_t, config_file::kPortFlags> OutPortSelected{};
    std::string ProgramFolder;
    std::string MidiFileFolder;

    bool operator==(const Configuration&) const = default;
};

// The settings before elq.cfg is read: no ports checked, both folders startFolder.
Configuration StartConfiguration(const std::string& startFolder);

// The file's bytes. A folder longer than its length field can hold is written as empty.
std::string EncodeConfiguration(const Configuration& config);

// Reads bytes over config. Returns false, changing nothing, when they do not start with the
// signature. Fields the bytes end before (or a folder whose length is damaged) keep the
// values config had; bytes after the last field are ignored.
bool DecodeConfiguration(std::string_view bytes, Configuration& config);

enum class ConfigurationRead {
    Read,              // elq.cfg was read
    FirstStart,        // there is no elq.cfg yet
    NotConfiguration,  // it does not start with the signature
    Unreadable,        // the system could not read it
};

struct ConfigurationReadResult {
    ConfigurationRead outcome = ConfigurationRead::FirstStart;
    // Fails, with what to show the user, for NotConfiguration and Unreadable.
    Status status;
};

inline constexpr std::string_view kNotConfigurationMessage =
    "This is not an ELQ configuration file!";

// Reads folder + "elq.cfg" over config (see DecodeConfiguration). When the file is missing,
// not a configuration or unreadable, config keeps its values and start-up goes on.
ConfigurationReadResult ReadConfiguration(const std::string& folder, Configuration& config);

// Writes folder + "elq.cfg" through a temporary file, so a failed write keeps the old one.
Status WriteConfiguration(const std::string& folder, const Configuration& config);

}  // namespace elq
