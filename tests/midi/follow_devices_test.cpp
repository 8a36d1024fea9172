// The port tables following devices that are unplugged, plugged in again under other system
// numbers, or chosen before they were there.
#include <gtest/gtest.h>

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_sink.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"
#include "recording_prompts.h"

namespace elq {
namespace {

using Direction = MidiBackend::Direction;
using Bytes = std::vector<uint8_t>;

// Each delivered message is kept as {port, status, data1, data2}, so a test can compare the whole
// delivery sequence with one vector literal.
struct RecordingSink : MidiInputSink {
    void MidiMessage(int port, int status, int data1, int data2) override {
        received.push_back({port, status, data1, data2});
    }
    std::vector<std::vector<int>> received;
};

// Members are built in declaration order, so the clock exists before the backend that uses it, and
// the backend exists before the ports built on it. Index 0 on each side is the program's own port,
// and index 1 is the device under test.
class FollowDevicesTest : public ::testing::Test {
  protected:
    // The system's notice, and the owning thread serving it as it does between instructions.
    void Announce() {
        // Delivery is the step that serves the notice, so the lists are rescanned on the same path
        // that passes input on. Any input already queued also reaches the sink here.
        backend.Announce();
        ports.DeliverPendingInput(sink);
    }
    void Select(int input, int output) {
        // Marks the input and output as selected before applying, so ApplyPortSelection opens
        // both. The output is made current only afterwards, so that the Send calls go to it.
        ports.Inputs().SetSelected(input, true);
        ports.Outputs().SetSelected(output, true);
        ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
        ports.Outputs().SetCurrentOutPort(output);
    }
    Bytes LastSent() const {
        // Returns empty bytes when nothing was sent, so a comparison fails cleanly instead of
        // calling back() on an empty list.
        return backend.Sent().empty() ? Bytes{} : backend.Sent().back().bytes;
    }

    FakeClock clock;
    // The names carry the system's client:port numbers; matching ignores these and uses the name
    // without them.
    VirtualMidiBackend backend{clock, {"Elqworks In", "Keys 20:0"}, {"Elqworks Out", "Synth 24:0"}};
    test::RecordingPrompts prompts;
    MidiPorts ports{backend};
    RecordingSink sink;
};

TEST_F(FollowDevicesTest, AnOutputClosesQuietlyAndReopensUnderItsNumber) {
    Select(1, 1);
    backend.Unplug(Direction::Out, "Synth 24:0");
    // After the notice, number 1 stays in the table but is closed and shown as absent.
    Announce();
    EXPECT_FALSE(ports.Outputs().IsOpen(1));
    EXPECT_EQ(ports.Outputs().MenuCaption(1), "2: Synth 24:0 (absent)");
    // Fifty sends while the device is gone must neither reach the backend nor raise a prompt.
    for (int i = 0; i < 50; ++i)
        ports.Outputs().SendNoteOn(0, 60, 100);
    EXPECT_TRUE(backend.Sent().empty());

    backend.Plug(Direction::Out, "Pads 26:0");
    // Synth comes back as "Synth 30:0" and is matched to number 1 by its name without the numbers.
    // Pads is new, so it takes the next free number, 2.
    backend.Plug(Direction::Out, "Synth 30:0");
    Announce();
    EXPECT_TRUE(ports.Outputs().IsOpen(1));
    // Number 1 is still selected, so the notice reopens it; Pads is not selected, so it stays
    // closed.
    EXPECT_TRUE(ports.Outputs().Selected(1));
    EXPECT_EQ(ports.Outputs().MenuCaption(1), "2: Synth 30:0");
    EXPECT_EQ(ports.Outputs().MenuCaption(2), "3: Pads 26:0");  // new ones at the end
    EXPECT_FALSE(ports.Outputs().IsOpen(2));
    ports.Outputs().SendNoteOn(0, 61, 100);
    ASSERT_EQ(backend.Sent().size(), 1u);
    EXPECT_EQ(backend.Sent()[0].device, 1);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FollowDevicesTest, AnOutputSentToWhileGoneIsReopenedWhenBack) {
    Select(1, 1);
    backend.Unplug(Direction::Out, "Synth 24:0");
    // The failed send closes the port without a prompt, and it stays selected.
    ports.Outputs().SendNoteOn(0, 60, 100);  // fails before any notice: closed quietly
    EXPECT_FALSE(ports.Outputs().IsOpen(1));
    backend.Plug(Direction::Out, "Synth 24:0");  // back under the very same name
    Announce();
    ports.Outputs().SendNoteOn(0, 62, 100);
    EXPECT_EQ(LastSent(), (Bytes{0x90, 62, 100}));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FollowDevicesTest, ADeviceReplacedBetweenTwoNoticesIsOpenedAgain) {
    Select(1, 1);
    // Gone and back before anyone looked: the old opening is dead all the same.
    backend.Unplug(Direction::Out, "Synth 24:0");
    backend.Plug(Direction::Out, "Synth 24:0");
    backend.Unplug(Direction::In, "Keys 20:0");
    backend.Plug(Direction::In, "Keys 20:0");
    // The single notice has to reopen both directions, because the old openings are dead even
    // though the names are unchanged.
    Announce();
    ports.Outputs().SendNoteOn(0, 64, 100);
    EXPECT_EQ(LastSent(), (Bytes{0x90, 64, 100}));
    backend.Inject(1, {0x90, 64, 1});
    ports.DeliverPendingInput(sink);
    EXPECT_EQ(sink.received, (std::vector<std::vector<int>>{{1, 0x90, 64, 1}}));
}

TEST_F(FollowDevicesTest, AnInputDeliversUnderItsNumberAfterComingBack) {
    Select(1, 0);
    backend.Inject(1, {0x90, 60, 100});
    backend.Unplug(Direction::In, "Keys 20:0");
    Announce();
    EXPECT_FALSE(ports.Inputs().IsOpen(1));
    // The 60 note was delivered by Announce's own pass, before the device went; this 61 note is
    // lost with the device.
    backend.Inject(1, {0x90, 61, 100});  // nothing: the device is gone
    backend.Plug(Direction::In, "Other 22:0");
    backend.Plug(Direction::In, "Keys 40:0");
    Announce();
    EXPECT_TRUE(ports.Inputs().IsOpen(1));
    EXPECT_FALSE(ports.Inputs().IsOpen(2));
    backend.Inject(1, {0x90, 62, 100});
    // Port 2 (Other) is not selected, so its 63 note does not appear among the delivered messages.
    backend.Inject(2, {0x90, 63, 100});
    ports.DeliverPendingInput(sink);
    EXPECT_EQ(sink.received,
              (std::vector<std::vector<int>>{{1, 0x90, 60, 100}, {1, 0x90, 62, 100}}));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FollowDevicesTest, AChosenDeviceThatIsAbsentWaitsWithoutAMessage) {
    // Neither name is present, so each is appended after the two existing entries on its side and
    // gets index 2 there.
    const int keys = ports.Inputs().Remember("Pads 30:0");
    const int drums = ports.Outputs().Remember("Drums 31:0");
    // "Synth 50:0" shares its name without numbers with "Synth 24:0", so Remember returns the
    // existing entry instead of adding one.
    EXPECT_EQ(ports.Outputs().Remember("Synth 50:0"), 1);  // there, under other numbers
    ASSERT_EQ(keys, 2);
    ASSERT_EQ(drums, 2);
    // Selecting entries that are absent opens nothing and shows no prompt; they wait until a
    // notice finds them.
    Select(keys, drums);
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(ports.Outputs().IsOpen(drums));
    EXPECT_EQ(ports.Inputs().MenuCaption(keys), "3: Pads 30:0 (absent)");

    backend.Plug(Direction::Out, "Drums 44:0");
    backend.Plug(Direction::In, "Pads 45:0");
    Announce();
    EXPECT_TRUE(ports.Outputs().IsOpen(drums));
    EXPECT_TRUE(ports.Inputs().IsOpen(keys));
    EXPECT_EQ(ports.Outputs().MenuCaption(drums), "3: Drums 44:0");
}

TEST_F(FollowDevicesTest, NothingIsRescannedWithoutANotice) {
    Select(1, 1);
    backend.Unplug(Direction::Out, "Synth 24:0");
    backend.Inject(1, {0x90, 60, 100});
    ports.DeliverPendingInput(sink);  // input, but no notice: the lists stay
    EXPECT_TRUE(ports.Outputs().Present(1));
    // Without a notice FollowDevices returns false and leaves the lists as they were. After
    // backend.Announce it returns true, and the unplugged output is marked not present.
    EXPECT_FALSE(ports.FollowDevices());
    backend.Announce();
    EXPECT_TRUE(ports.FollowDevices());
    EXPECT_FALSE(ports.Outputs().Present(1));
}

}  // namespace
}  // namespace elq
