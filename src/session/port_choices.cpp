/*
 * Turns the chosen port names into a headed text file and back. Each name takes one line, prefixed
 * by its direction, and the file is read from and written to the settings folder.
 */
#include "session/port_choices.h"

#include <filesystem>
#include <system_error>

#include "base/text_lines.h"

namespace elq {

namespace {

constexpr std::string_view kComment =
    "# Elqworks: the MIDI ports checked in the Settings menus, found by name at start-up\n";
// A tab separates the direction from the name, so names with blanks come back whole.
constexpr std::string_view kIn = "in\t";
constexpr std::string_view kOut = "out\t";

std::string Path(const std::string& folder) {
    std::string path = folder;
    path += kPortChoicesFileName;
    return path;
}

}  // namespace

std::string EncodePortChoices(const PortChoices& choices) {
    std::string text(kComment);
    // All inputs are written before all outputs; decoding keeps the order within each direction.
    for (const std::string& name : choices.inputs)
        text += std::string(kIn) + name + "\n";
    for (const std::string& name : choices.outputs)
        text += std::string(kOut) + name + "\n";
    return text;
}

PortChoices DecodePortChoices(std::string_view text) {
    PortChoices choices;
    for (const std::string_view line : SplitTextLines(text)) {
        // A bare "in\t" with no name after it is skipped rather than giving an empty port name.
        if (line.starts_with(kIn) && line.size() > kIn.size()) {
            choices.inputs.emplace_back(line.substr(kIn.size()));
        } else if (line.starts_with(kOut) && line.size() > kOut.size()) {
            choices.outputs.emplace_back(line.substr(kOut.size()));
        }
    }
    return choices;
}

std::optional<PortChoices> ReadPortChoices(const std::string& folder) {
    std::error_code error;
    // A failing existence check also gives nothing, the same as a missing file.
    if (!std::filesystem::exists(Path(folder), error)) return std::nullopt;
    std::string text;
    if (!ReadFileBytes(Path(folder), text).ok()) return std::nullopt;
    return DecodePortChoices(text);
}

Status WritePortChoices(const std::string& folder, const PortChoices& choices) {
    return WriteFileSafely(Path(folder), EncodePortChoices(choices));
}

}  // namespace elq
