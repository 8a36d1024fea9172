/*
 * Keeps a stable numbering of devices across plugging and unplugging. StableDeviceName strips a
 * trailing " client:port" pair of numbers. Update matches the system's current names to entries in
 * two passes, exact full name first and then stable name; it appends names it does not know and
 * marks unmatched entries absent. An entry's generation rises whenever it comes back or is matched
 * under a new full name. Find and FindOrAdd look names up the same way, exact match first.
 */
#include "midi/device_table.h"

#include <cctype>

namespace elq {

namespace {

// Digits at text[end - 1] and before; returns where they start (end when there are none).
size_t DigitsBefore(const std::string& text, size_t end) {
    size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])) != 0)
        --start;
    return start;
}

}  // namespace

std::string StableDeviceName(const std::string& name) {
    const size_t portStart = DigitsBefore(name, name.size());
    // "Kbd:Kbd MIDI 1 20:0" has port digits "0" after ":" and client digits "20" after a space,
    // which gives "Kbd:Kbd MIDI 1". "Kbd 20" and ":0" are returned unchanged.
    if (portStart == name.size() || portStart == 0 || name[portStart - 1] != ':') return name;
    const size_t colon = portStart - 1;
    const size_t clientStart = DigitsBefore(name, colon);
    if (clientStart == colon || clientStart == 0 || name[clientStart - 1] != ' ') return name;
    return name.substr(0, clientStart - 1);
}

std::vector<std::string> DeviceTable::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

int DeviceTable::Unmatched(const std::string& name, const std::string& stable, bool exact) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.matched && entry.stable == stable && (!exact || entry.name == name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool DeviceTable::Update(const std::vector<std::string>& systemNames) {
    bool changed = false;
    // Clears the marks from the last Update, so every entry is free to be matched again.
    for (Entry& entry : entries_)
        entry.matched = false;
    std::vector<const std::string*> unplaced;
    // Unchanged names first, so that of two alike devices each keeps its own entry.
    for (const std::string& name : systemNames) {
        const int device = Unmatched(name, StableDeviceName(name), true);
        if (device < 0) {
            unplaced.push_back(&name);
            continue;
        }
        Entry& entry = entries_[static_cast<size_t>(device)];
        entry.matched = true;
        // An exact match that was absent has come back, so it becomes present with generation + 1;
        // one that was already present stays unchanged.
        if (!entry.state.present) {
            entry.state = {true, entry.state.generation + 1};
            changed = true;
        }
    }
    // A name left over from the first pass takes an unmatched entry with the same stable name,
    // whose new full name and generation mark earlier openings dead. For example, a present
    // "Kbd:Kbd MIDI 1 20:0" listed now as "Kbd:Kbd MIDI 1 24:0" gets generation + 1.
    for (const std::string* name : unplaced) {
        const std::string stable = StableDeviceName(*name);
        const int device = Unmatched(*name, stable, false);
        if (device < 0) {
            // New devices go at the end, present with generation 0, so existing numbers never
            // shift.
            entries_.push_back({*name, stable, {true, 0}, true});
            changed = true;
            continue;
        }
        Entry& entry = entries_[static_cast<size_t>(device)];
        entry.matched = true;
        entry.name = *name;
        entry.state = {true, entry.state.generation + 1};
        changed = true;
    }
    // Entries nobody matched become absent; ones already absent change nothing.
    for (Entry& entry : entries_) {
        if (entry.matched || !entry.state.present) continue;
        entry.state.present = false;
        changed = true;
    }
    return changed;
}

int DeviceTable::Find(const std::string& name) const {
    const std::string stable = StableDeviceName(name);
    int found = -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        // An exact name returns at once; otherwise the first stable-name match seen is kept.
        if (entries_[i].name == name) return static_cast<int>(i);
        if (found < 0 && entries_[i].stable == stable) found = static_cast<int>(i);
    }
    return found;
}

int DeviceTable::FindOrAdd(const std::string& name) {
    if (const int device = Find(name); device >= 0) return device;
    // Added as absent with generation 0; a later Update that lists the device makes it present
    // with generation 1.
    entries_.push_back({name, StableDeviceName(name), {false, 0}, false});
    return Count() - 1;
}

}  // namespace elq
