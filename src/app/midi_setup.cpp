#include "app/midi_setup.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/clock.h"
#include "midi/midi_errors.h"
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

constexpr int64_t kRescanUs = 250'000;  // between rescans while waiting, without notices

// The names of the devices that are there; absent ones are left empty, so no text finds them.
std::vector<std::string> PresentNames(const auto& table) {
    std::vector<std::string> names;
    for (int device = 0; device < table.DeviceCount(); ++device)
        names.push_back(table.Present(device) ? table.DeviceName(device) : std::string());
    return names;
}

bool NamesNoDevice(const std::vector<std::string>& names, const std::string& text) {
    if (text.empty() || IsNumber(text)) return false;
    const std::string wanted = Lower(text);
    return std::none_of(names.begin(), names.end(), [&wanted](const std::string& name) {
        return Lower(name).find(wanted) != std::string::npos;
    });
}

// Selects every device the texts name. Returns an error text (prefixed) for the first that
// names none; absent tells whether it may yet appear.
template <typename Table>
std::string SelectNamed(Table& table, const std::vector<std::string>& texts, const char* prefix,
                        bool& absent) {
    const std::vector<std::string> names = PresentNames(table);
    std::string error;
    for (const std::string& text : texts) {
        const int device = FindDevice(names, text, error);
        if (device < 0) {
            absent = NamesNoDevice(names, text);
            return prefix + error;
        }
        table.SetSelected(device, true);
    }
    return {};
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

std::string OpenNamedPorts(MidiPorts& ports, const MidiOptions& options, Clock& clock,
                           Prompts& prompts) {
    const int64_t deadline = clock.NowUs() + int64_t{options.waitSeconds} * 1'000'000;
    for (;;) {
        bool absent = false;
        std::string error = SelectNamed(ports.Inputs(), options.inputs, "MIDI in: ", absent);
        if (error.empty()) {
            error = SelectNamed(ports.Outputs(), options.outputs, "MIDI out: ", absent);
        }
        if (error.empty()) break;
        const int64_t now = clock.NowUs();
        if (!absent || now >= deadline) return error;
        clock.SleepUntilUs(std::min(now + kRescanUs, deadline));
        ports.RescanDevices();
    }
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    return {};
}

}  // namespace elq::app
