// The MIDI ports checked in the Settings menus, by name, in a small text file beside elq.cfg.
// elq.cfg keeps them by number, and the system numbers its ports in the order the devices
// appeared, so the names are what finds them again after a restart.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/safe_file.h"

namespace elq {

inline constexpr std::string_view kPortChoicesFileName = "midi-ports.txt";

struct PortChoices {
    std::vector<std::string> inputs;  // device names as the system gave them
    std::vector<std::string> outputs;

    bool operator==(const PortChoices&) const = default;
};

// One line per port: "in", a tab and the name (or "out"), after a comment line.
std::string EncodePortChoices(const PortChoices& choices);
// Lines that are neither are skipped; a carriage return before the line end is dropped.
PortChoices DecodePortChoices(std::string_view text);

// Nothing when the folder has no such file (or it cannot be read): then elq.cfg's numbers are
// all there is.
std::optional<PortChoices> ReadPortChoices(const std::string& folder);
// Written through a temporary file, so a failed write keeps the old one.
FileResult WritePortChoices(const std::string& folder, const PortChoices& choices);

}  // namespace elq
