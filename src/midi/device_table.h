// The devices of one direction as this program numbers them. The system numbers its ports in
// the order the devices appeared and ALSA puts those numbers into the names ("USB Keyboard:USB
// Keyboard MIDI 1 20:0"), so both change when a device is plugged in again. The table matches
// devices on their names without those numbers: a device keeps its number for as long as the
// program runs, one that goes stays listed as absent, and new ones are added at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace elq {

// name without a trailing " client:port" pair of numbers; other names as they are.
std::string StableDeviceName(const std::string& name);

// Whether a device of the table is there now, and how often it has come back or changed its
// system numbers (an opening made under an older generation is dead).
struct DeviceState {
    bool present = true;
    uint32_t generation = 0;

    bool operator==(const DeviceState&) const = default;
};

class DeviceTable {
  public:
    DeviceTable() = default;
    explicit DeviceTable(const std::vector<std::string>& systemNames) { Update(systemNames); }

    // Brings the table in line with the system's list as it is now. A device listed twice
    // under the same stable name (two alike keyboards) keeps its entry when its full name is
    // unchanged. True when a name, a presence or a generation changed, or a device was added.
    bool Update(const std::vector<std::string>& systemNames);

    int Count() const { return static_cast<int>(entries_.size()); }
    // The device's latest name, as the system gave it.
    const std::string& Name(int device) const { return At(device).name; }
    DeviceState State(int device) const { return At(device).state; }
    std::vector<std::string> Names() const;

    // The device of that very name, else the first whose stable name is that of name; -1 when
    // there is none.
    int Find(const std::string& name) const;
    // Find, or a new absent entry at the end (for a device chosen before it was plugged in).
    int FindOrAdd(const std::string& name);
    // The device is another one under the same name (it left and came back between two
    // updates): its openings are dead.
    void Renew(int device) { ++entries_[static_cast<size_t>(device)].state.generation; }

  private:
    struct Entry {
        std::string name;
        std::string stable;
        DeviceState state;
        bool matched = false;  // during Update
    };
    const Entry& At(int device) const { return entries_[static_cast<size_t>(device)]; }
    int Unmatched(const std::string& name, const std::string& stable, bool exact) const;

    std::vector<Entry> entries_;
};

}  // namespace elq
