/*
 * Turns the PORT texts of -i and -o into selected devices and opens them. FindDevice resolves one
 * text against a list of names, and SelectNamed applies each text to a table. OpenNamedPorts
 * repeats inputs-then-outputs selection with rescans while a named port may still appear, then
 * opens the whole selection once.
 */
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
    // At most eight digits, so stoi cannot overflow. "123456789" is not a number and is matched as
    // part of a name instead.
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

constexpr int64_t kRescanUs = 250'000;  // between rescans while waiting, without notices

// The names of the devices that are there; absent ones are left empty, so no text finds them.
std::vector<std::string> PresentNames(const auto& table) {
    // Absent devices keep their slot, so positions in the list equal device numbers, and the index
    // FindDevice returns can go straight to SetSelected.
    std::vector<std::string> names;
    for (int device = 0; device < table.DeviceCount(); ++device)
        names.push_back(table.Present(device) ? table.DeviceName(device) : std::string());
    return names;
}

bool NamesNoDevice(const std::vector<std::string>& names, const std::string& text) {
    // True only for a name-part text that no present device contains, so the device may yet be
    // plugged in. A number, or a text that matches two devices, is never waited for.
    if (text.empty() || IsNumber(text)) return false;
    const std::string wanted = Lower(text);
    return std::none_of(names.begin(), names.end(), [&wanted](const std::string& name) {
        return Lower(name).find(wanted) != std::string::npos;
    });
}

// Selects every device the texts name. Fails (the message prefixed) at the first that names
// none; absent tells whether it may yet appear.
template <typename Table>
Status SelectNamed(Table& table, const std::vector<std::string>& texts, const char* prefix,
                   bool& absent) {
    const std::vector<std::string> names = PresentNames(table);
    for (const std::string& text : texts) {
        const Result<int> device = FindDevice(names, text);
        if (!device.ok()) {
            absent = NamesNoDevice(names, text);
            return Status::Error(prefix + device.status().message());
        }
        table.SetSelected(device.value(), true);
    }
    return Status::Ok();
}

}  // namespace

Status ChooseMidiApi(const std::string& given, MidiApi& api) {
    // The --midi-api value wins. The environment variable is used only when that value is empty,
    // and "alsa" is used last.
    std::string name = given;
    const char* fromEnvironment = std::getenv("ELQWORKS_MIDI_API");
    if (name.empty() && fromEnvironment != nullptr) name = fromEnvironment;
    if (name.empty()) name = "alsa";
    const std::optional<MidiApi> parsed = ParseMidiApi(name);
    if (!parsed) return Status::Error("the MIDI API is alsa or jack, not '" + name + "'");
    api = *parsed;
    return Status::Ok();
}

Result<int> FindDevice(const std::vector<std::string>& names, const std::string& text) {
    const int count = static_cast<int>(names.size());
    if (IsNumber(text)) {
        const int number = std::stoi(text);
        // Numbers count from 1: with five names, "3" gives index 2, while "0" or "6" fails.
        if (number >= 1 && number <= count) return number - 1;
        return Status::Error("there is no port " + text + " (see 'elqworks ports')");
    }
    int found = -1;
    const std::string wanted = Lower(text);
    for (int device = 0; device < count; ++device) {
        if (Lower(names[static_cast<size_t>(device)]).find(wanted) == std::string::npos) continue;
        // A second match fails at once; for example, "usb" against "USB MIDI 1" and "USB MIDI 2".
        if (found >= 0) {
            return Status::Error("'" + text + "' names more than one port (see 'elqworks ports')");
        }
        found = device;
    }
    // Empty text is contained in every name, so it fails above when there are several devices;
    // this test rejects it when exactly one device exists.
    if (found < 0 || text.empty()) {
        return Status::Error("no port is named '" + text + "' (see 'elqworks ports')");
    }
    return found;
}

Status OpenNamedPorts(MidiPorts& ports, const MidiOptions& options, Clock& clock,
                      Prompts& prompts) {
    // With waitSeconds 0 the deadline is now, so a missing port fails on the first pass.
    const int64_t deadline = clock.NowUs() + int64_t{options.waitSeconds} * 1'000'000;
    for (;;) {
        // absent is reset on each pass and set only by the failing text. Outputs are tried only
        // after every input text has selected.
        bool absent = false;
        Status error = SelectNamed(ports.Inputs(), options.inputs, "MIDI in: ", absent);
        if (error.ok()) error = SelectNamed(ports.Outputs(), options.outputs, "MIDI out: ", absent);
        if (error.ok()) break;
        const int64_t now = clock.NowUs();
        if (!absent || now >= deadline) return error;
        // Sleeps at most 250 ms and never past the deadline, then rescans and tries every text
        // again.
        clock.SleepUntilUs(std::min(now + kRescanUs, deadline));
        ports.RescanDevices();
    }
    // Ports are opened once, after all texts have selected. Open errors are shown through the
    // prompts but do not make the call fail.
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    return Status::Ok();
}

}  // namespace elq::app
