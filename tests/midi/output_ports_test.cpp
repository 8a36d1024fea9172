/*
 * Exercises output ports over a virtual backend with three outputs, recording each send with its
 * device and bytes. A port is opened by selecting it and applying the selection, and made current
 * with SetCurrentOutPort. The Send and Silence calls go only to the current port, or with
 * SilenceAllOpen to every open port. Failures become prompts through ShowFailures, except for a
 * device that has vanished, which is closed without a prompt.
 */
#include "midi/output_ports.h"

#include <gtest/gtest.h>

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_ports.h"
#include "midi/short_message.h"
#include "midi/virtual_midi_backend.h"
#include "recording_prompts.h"

namespace elq {
namespace {

using Bytes = std::vector<uint8_t>;

class OutputPortsTest : public ::testing::Test {
  protected:
    OutputPorts& Out() { return ports.Outputs(); }
    void Open(int device) {
        Out().SetSelected(device, true);
        ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
        // The current port is set after applying, so the sends in each test go to the port just
        // opened.
        Out().SetCurrentOutPort(device);
    }
    std::vector<Bytes> SentBytes() const {
        // Drops the device number so that tests compare only the byte sequences, in send order.
        std::vector<Bytes> out;
        for (const auto& sent : backend.Sent())
            out.push_back(sent.bytes);
        return out;
    }

    FakeClock clock;
    VirtualMidiBackend backend{clock, {"Elqworks In"}, {"Elqworks Out", "Synth", "Drums"}};
    test::RecordingPrompts prompts;
    MidiPorts ports{backend};
};

TEST_F(OutputPortsTest, MenuCaptionsCountFromOne) {
    EXPECT_EQ(Out().DeviceCount(), 3);
    EXPECT_EQ(Out().MenuCaption(0), "1: Elqworks Out");
    EXPECT_EQ(Out().MenuCaption(2), "3: Drums");
}

// Silence sends 16 channels × 3 messages: controller 0x7B (all notes off), then 0x78 (all sound
// off), then a centred pitch bend. For channel 5 these are B5 7B 00, B5 78 00 and E5 00 40; 00 40
// is LSB 0 and MSB 64, which is 8192.
TEST_F(OutputPortsTest, SilenceSendsFortyEightMessagesChannelByChannel) {
    Open(1);
    Out().Silence();
    const auto sent = SentBytes();
    ASSERT_EQ(sent.size(), 48u);
    for (int channel = 0; channel < 16; ++channel) {
        const auto c = static_cast<uint8_t>(channel);
        EXPECT_EQ(sent[3 * c], (Bytes{uint8_t(0xB0 + c), 0x7B, 0x00}));
        EXPECT_EQ(sent[3 * c + 1], (Bytes{uint8_t(0xB0 + c), 0x78, 0x00}));
        EXPECT_EQ(sent[3 * c + 2], (Bytes{uint8_t(0xE0 + c), 0x00, 0x40}));
    }
    for (const auto& message : backend.Sent())
        EXPECT_EQ(message.device, 1);
}

TEST_F(OutputPortsTest, SilenceAllOpenReachesEveryOpenOutput) {
    Out().SetSelected(0, true);
    Out().SetSelected(2, true);
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    Out().SetCurrentOutPort(1);
    // Silences outputs 0 and 2 in device order, 48 messages each. Current port 1 is not open and
    // is not changed.
    Out().SilenceAllOpen();
    ASSERT_EQ(backend.Sent().size(), 96u);
    EXPECT_EQ(backend.Sent()[0].device, 0);
    EXPECT_EQ(backend.Sent()[48].device, 2);
    EXPECT_EQ(Out().CurrentOutPort(), 1);
}

TEST_F(OutputPortsTest, SendingWithoutAnOpenPortIsSilent) {
    Out().SetCurrentOutPort(1);
    Out().SendShort(PackShort(0x90, 60, 100));
    Out().Silence();
    Out().SendHexText("F0 01 F7 ");
    // Neither 57, beyond the three devices, nor -1 sends anything or raises a prompt.
    Out().SetCurrentOutPort(57);  // beyond the devices
    Out().SendNoteOn(0, 60, 100);
    Out().SetCurrentOutPort(-1);
    Out().SendNoteOn(0, 60, 100);
    EXPECT_TRUE(backend.Sent().empty());
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(OutputPortsTest, ShortMessagesGoOutWithTheirOwnLength) {
    Open(2);
    Out().SendNoteOn(3, 60, 100);
    Out().SendNoteOff(3, 60, 0);
    Out().SendController(15, 7, 127);
    // The length comes from the status byte. A program change sends two bytes, a timing clock
    // sends one, and 0x3C has no status bit, so nothing is sent.
    Out().SendShort(PackShort(0xC2, 5, 99));  // program change: data 2 is not sent
    Out().SendShort(PackShort(0xF8, 1, 2));   // timing clock: status only
    Out().SendShort(PackShort(0x3C, 1, 2));   // no status: nothing
    EXPECT_EQ(SentBytes(), (std::vector<Bytes>{
                               {0x93, 60, 100}, {0x83, 60, 0}, {0xBF, 7, 127}, {0xC2, 5}, {0xF8}}));
}

TEST_F(OutputPortsTest, HexTextAndLongSystemExclusiveReachTheCurrentPort) {
    Open(1);
    std::string dump = "F0 ";
    for (int i = 0; i < 300; ++i)
        dump += "7F ";
    dump += "F7 ";
    // The text splits into three messages. The SysEx is 1 + 300 + 1 = 302 bytes and is sent whole.
    Out().SendHexText("B0 07 64 " + dump + "C0 05 ");
    const auto sent = SentBytes();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (Bytes{0xB0, 7, 100}));
    EXPECT_EQ(sent[1].size(), 302u);
    EXPECT_EQ(sent[1].front(), 0xF0);
    EXPECT_EQ(sent[1].back(), 0xF7);
    EXPECT_EQ(sent[2], (Bytes{0xC0, 5}));
}

TEST_F(OutputPortsTest, ApplyPortSelectionOpensAndClosesByTheSelectedFlags) {
    Out().SetSelected(1, true);
    Out().SetSelected(2, true);
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    // Each open state is checked both in the port table and in the backend.
    EXPECT_TRUE(Out().IsOpen(1) && backend.OutputOpen(1));
    EXPECT_TRUE(Out().IsOpen(2) && backend.OutputOpen(2));
    EXPECT_EQ(Out().FirstSelectedOutPort(), 1);
    Out().SetSelected(1, false);
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    EXPECT_FALSE(Out().IsOpen(1) || backend.OutputOpen(1));
    EXPECT_TRUE(Out().IsOpen(2));
    EXPECT_EQ(Out().FirstSelectedOutPort(), 2);
    ShowFailures(prompts, ports.CloseAllPorts(), kMidiErrorTitle);
    EXPECT_FALSE(backend.OutputOpen(2));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(OutputPortsTest, AFailedOpenShowsTheErrorAndKeepsTheSelection) {
    backend.FailNextOpen(1, kMidiAllocated);
    Out().SetSelected(1, true);
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    // The fixed text, then the port and what the system said.
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The prompt begins with the error code's text, then "MIDI output" and the device name;
    // whatever the system added may follow.
    EXPECT_TRUE(prompts.shown[0].text.starts_with("Device already allocated! MIDI output " +
                                                  Out().DeviceName(1)))
        << prompts.shown[0].text;
    EXPECT_EQ(prompts.shown[0].title, "MIDI ERROR");
    EXPECT_FALSE(Out().IsOpen(1));
    EXPECT_TRUE(Out().Selected(1));
    EXPECT_EQ(Out().LastResult(), kMidiAllocated);
    // FailNextOpen fails only one open, and the selection was kept, so reapplying opens the port.
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);  // the next try succeeds
    EXPECT_TRUE(Out().IsOpen(1));
}

TEST_F(OutputPortsTest, AnUnpluggedDeviceIsClosedQuietly) {
    Open(1);
    // There is no notice here: the sends themselves fail, the port closes, and no prompt is shown.
    backend.Unplug(MidiBackend::Direction::Out, "Synth");
    for (int i = 0; i < 100; ++i)
        Out().SendNoteOn(0, 60, 100);
    Out().Silence();
    EXPECT_TRUE(backend.Sent().empty());
    EXPECT_FALSE(Out().IsOpen(1));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST(MidiErrors, TextsByCode) {
    const std::pair<int, const char*> table[] = {
        {2, "Bad Device ID! "},
        {3, "Device not enabled!"},
        {4, "Device already allocated!"},
        {5, "Invalid Device Handle!"},
        {6, "Driver not found!"},
        {65, "Device still playing!"},
        {66, "MIDI Mapper device not found!"},
        {67, "Hardware not ready! "},
        {68, "Device not present!"},
        {-1, "Out of memory!"},
        {1, "Midi device error!"},
        {7, "Midi device error!"},
    };
    // EXPECT_STREQ compares the texts' characters, not their pointers. Codes 1 and 7 get the
    // generic text.
    for (const auto& [code, text] : table)
        EXPECT_STREQ(MidiErrorText(code), text) << code;
}

}  // namespace
}  // namespace elq
