#include "app/midi_setup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "midi/midi_ports.h"

namespace elq::app {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::vector<std::string> Names(int count, const auto& table) {
    std::vector<std::string> names;
    for (int device = 0; device < count; ++device)
        names.push_back(table.DeviceName(device));
    return names;
}

}  // namespace

std::string ChooseMidiApi(const std::string& given, MidiApi& api) {
    std::string name = given;
    const char* fromEnvironment = std::getenv("ELQWORKS_MIDI_API");
    if (name.empty() && fromEnvironment != nullptr) name = fromEnvironment;
    if (name.empty()) name = "alsa";
    const std::optional<MidiApi> parsed = ParseMidiApi(name);
    if (!parsed) return "the MIDI API is alsa or jack, not '" + name + "'";
    api = *parsed;
    return {};
}

int FindDevice(const std::vector<std::string>& names, const std::string& text, std::string& error) {
    const int count = static_cast<int>(names.size());
    if (IsNumber(text)) {
        const int number = std::stoi(text);
        if (number >= 1 && number <= count) return number - 1;
        error = "there is no port " + text + " (see 'elqworks ports')";
        return -1;
    }
    int found = -1;
    const std::string wanted = Lower(text);
    for (int device = 0; device < count; ++device) {
        if (Lower(names[static_cast<size_t>(device)]).find(wanted) == std::string::npos) continue;
        if (found >= 0) {
            error = "'" + text + "' names more than one port (see 'elqworks ports')";
            return -1;
        }
        found = device;
    }
    if (found < 0 || text.empty()) {
        error = "no port is named '" + text + "' (see 'elqworks ports')";
        return -1;
    }
    return found;
}

std::string OpenNamedPorts(MidiPorts& ports, const MidiOptions& options) {
    const auto inputNames = Names(ports.Inputs().DeviceCount(), ports.Inputs());
    const auto outputNames = Names(ports.Outputs().DeviceCount(), ports.Outputs());
    std::string error;
    for (const std::string& text : options.inputs) {
        const int device = FindDevice(inputNames, text, error);
        if (device < 0) return "MIDI in: " + error;
        ports.Inputs().SetSelected(device, true);
    }
    for (const std::string& text : options.outputs) {
        const int device = FindDevice(outputNames, text, error);
        if (device < 0) return "MIDI out: " + error;
        ports.Outputs().SetSelected(device, true);
    }
    ports.ApplyPortSelection();
    return {};
}

}  // namespace elq::app
