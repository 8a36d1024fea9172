#include "midi/device_table.h"

#include <gtest/gtest.h>

namespace elq {
namespace {

TEST(StableDeviceName, DropsOnlyATrailingClientPortPair) {
    const std::pair<const char*, const char*> cases[] = {
        {"USB Keyboard:USB Keyboard MIDI 1 20:0", "USB Keyboard:USB Keyboard MIDI 1"},
        {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
        {"Synth 128:12", "Synth"},
        {"system:midi_capture_1", "system:midi_capture_1"},  // JACK names have no numbers
        {"Elqworks Out", "Elqworks Out"},
        {"Port 20:", "Port 20:"},
        {"Port :0", "Port :0"},
        {"20:0", "20:0"},
        {"Port x20:0", "Port x20:0"},
        {"", ""},
    };
    for (const auto& [name, stable] : cases)
        EXPECT_EQ(StableDeviceName(name), stable) << name;
}

TEST(DeviceTable, KeepsNumbersWhenDevicesComeGoAndComeBackRenumbered) {
    DeviceTable table({"Own", "Keys 20:0", "Synth 24:0"});
    ASSERT_EQ(table.Count(), 3);

    // Keys goes; a drum pad arrives, and takes the next number.
    EXPECT_TRUE(table.Update({"Own", "Synth 24:0", "Pads 28:0"}));
    EXPECT_EQ(table.Names(),
              (std::vector<std::string>{"Own", "Keys 20:0", "Synth 24:0", "Pads 28:0"}));
    EXPECT_EQ(table.State(1), (DeviceState{false, 0}));
    EXPECT_EQ(table.State(3), (DeviceState{true, 0}));

    // Keys comes back under other system numbers, listed first by the system.
    EXPECT_TRUE(table.Update({"Keys 32:0", "Own", "Synth 24:0", "Pads 28:0"}));
    EXPECT_EQ(table.Name(1), "Keys 32:0");
    EXPECT_EQ(table.State(1), (DeviceState{true, 1}));
    EXPECT_EQ(table.State(2), (DeviceState{true, 0}));

    // Synth is re-plugged between two updates: it is another device under the same number.
    EXPECT_TRUE(table.Update({"Keys 32:0", "Own", "Synth 36:0", "Pads 28:0"}));
    EXPECT_EQ(table.State(2), (DeviceState{true, 1}));

    EXPECT_FALSE(table.Update({"Keys 32:0", "Own", "Synth 36:0", "Pads 28:0"}));
    EXPECT_EQ(table.Count(), 4);
}

TEST(DeviceTable, TwoAlikeDevicesKeepTheirOwnEntries) {
    DeviceTable table({"USB MIDI 20:0", "USB MIDI 24:0"});
    // The second one goes: the first keeps number 0 although both share a stable name.
    table.Update({"USB MIDI 20:0"});
    EXPECT_TRUE(table.State(0).present);
    EXPECT_FALSE(table.State(1).present);
    EXPECT_EQ(table.Find("USB MIDI 24:0"), 1);  // the very name first
    EXPECT_EQ(table.Find("USB MIDI 99:0"), 0);  // else the first of that stable name
    table.Update({"USB MIDI 20:0", "USB MIDI 28:0"});
    EXPECT_EQ(table.Name(1), "USB MIDI 28:0");
    EXPECT_EQ(table.State(1), (DeviceState{true, 1}));
    EXPECT_EQ(table.State(0), (DeviceState{true, 0}));
}

TEST(DeviceTable, ARememberedDeviceWaitsAbsentAtTheEnd) {
    DeviceTable table({"Own", "Synth 24:0"});
    EXPECT_EQ(table.FindOrAdd("Synth 30:0"), 1);  // there, under other numbers
    EXPECT_EQ(table.FindOrAdd("Keys 20:0"), 2);
    EXPECT_EQ(table.State(2), (DeviceState{false, 0}));
    EXPECT_TRUE(table.Update({"Own", "Synth 24:0", "Keys 40:0"}));
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table.State(2), (DeviceState{true, 1}));
    EXPECT_EQ(table.Name(2), "Keys 40:0");
}

}  // namespace
}  // namespace elq
