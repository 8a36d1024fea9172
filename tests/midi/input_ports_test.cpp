/*
 * Drives input ports through a virtual backend and checks what reaches a recording sink. Opening
 * an input means selecting it and applying the selection. Injected bytes then wait in the shared
 * input queue until DeliverPendingInput hands them to the sink, tagged with the port number. Open
 * and close failures come back through ShowFailures as prompts. Loss reports go out through the
 * sink's InputLost at most once per second of the fake clock. The queue's per-lane capacity,
 * kLaneSlots, bounds how much can wait between deliveries.
 */
#include "midi/input_ports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/clock.h"
#include "midi/midi_errors.h"
#include "midi/midi_input_sink.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"
#include "recording_prompts.h"

namespace elq {
namespace {

struct Received {
    int port, status, data1, data2;
    // The defaulted equality lets whole vectors of received messages be compared field by field.
    bool operator==(const Received&) const = default;
};

class RecordingSink : public MidiInputSink {
  public:
    void MidiMessage(int port, int status, int data1, int data2) override {
        received.push_back({port, status, data1, data2});
        // The hook is optional; when set, it runs from inside the delivery of each message.
        if (onMessage) onMessage();
    }
    void InputLost(const std::string& notice) override { notices.push_back(notice); }
    std::vector<Received> received;
    std::vector<std::string> notices;
    std::function<void()> onMessage;
};

class InputPortsTest : public ::testing::Test {
  protected:
    InputPorts& In() { return ports.Inputs(); }
    void Open(int device) {
        In().SetSelected(device, true);
        ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    }

    FakeClock clock;
    VirtualMidiBackend backend{clock, {"Elqworks In", "Keys", "Pads"}, {"Elqworks Out"}};
    test::RecordingPrompts prompts;
    MidiPorts ports{backend};
    RecordingSink sink;

    // Gives the ports the fake clock, so that AdvanceUs controls when loss notices are allowed.
    void SetUp() override { ports.UseClock(clock); }
    // Sends more than the queue holds: extra messages are lost.
    void Flood(int extra) {
        // Pushes `extra` messages beyond one lane's capacity, all on lane 1, so exactly `extra` of
        // them are dropped.
        for (int i = 0; i < MidiInputQueue::kLaneSlots + extra; ++i)
            backend.Inject(1, {0x90, 60, 1});
    }
};

TEST_F(InputPortsTest, MessagesReachTheSinkWithTheirPort) {
    Open(1);
    Open(2);
    backend.Inject(1, {0x90, 0x3C, 0x64});
    backend.Inject(2, {0xC0, 5});
    backend.Inject(1, {0xF8});
    backend.Inject(1, {0xFF});        // system reset is dropped
    backend.Inject(0, {0x90, 1, 1});  // not open
    // Four are counted but only three reach the sink, so one message taken from the queue is not
    // passed on. The program change, sent with one data byte, arrives with data2 set to 0.
    EXPECT_EQ(ports.DeliverPendingInput(sink), 4);
    EXPECT_EQ(sink.received,
              (std::vector<Received>{{1, 144, 60, 100}, {2, 0xC0, 5, 0}, {1, 248, 0, 0}}));
    EXPECT_EQ(ports.DeliverPendingInput(sink), 0);
}

TEST_F(InputPortsTest, MessagesQueuedForAClosedInputAreDropped) {
    Open(1);
    backend.Inject(1, {0x90, 60, 1});
    In().SetSelected(1, false);
    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    EXPECT_FALSE(In().IsOpen(1));
    // Reopening does not bring back the message queued before the close; only the message injected
    // after the reopen is delivered.
    Open(1);  // opened again: only what arrives from now on counts
    backend.Inject(1, {0x90, 60, 2});
    ports.DeliverPendingInput(sink);
    EXPECT_EQ(sink.received, (std::vector<Received>{{1, 144, 60, 2}}));
}

TEST_F(InputPortsTest, OpenAndCloseFailuresAreShown) {
    backend.FailNextOpen(1, kMidiAllocated);
    Open(1);
    EXPECT_FALSE(In().IsOpen(1));
    EXPECT_TRUE(In().Selected(1));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // The open failure prompts with the fixed input text under the MIDI error title. The port
    // stays selected, so the next ApplyPortSelection tries again.
    EXPECT_EQ(prompts.shown[0].text, "Unable to open MIDI in");
    EXPECT_EQ(prompts.shown[0].title, "MIDI ERROR");

    ShowFailures(prompts, ports.ApplyPortSelection(), kMidiErrorTitle);
    ASSERT_TRUE(In().IsOpen(1));
    backend.FailNextClose(1, kMidiInvalidHandle);
    ShowFailures(prompts, ports.CloseAllPorts(), kMidiErrorTitle);
    // Even when the close fails, the port ends up closed; the system's error text is shown as a
    // second prompt.
    EXPECT_FALSE(In().IsOpen(1));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[1].text, "Invalid Device Handle!");
}

TEST_F(InputPortsTest, OnlyTheFirstTwentyOneDevicesOpen) {
    std::vector<std::string> names(30, "In");
    VirtualMidiBackend many(clock, names, {});
    MidiPorts manyPorts(many);
    manyPorts.Inputs().SetSelected(20, true);
    manyPorts.Inputs().SetSelected(21, true);
    ShowFailures(prompts, manyPorts.ApplyPortSelection(), kMidiErrorTitle);
    // Indices 0 through 20 can open. Index 21 stays selected but closed, and no prompt says so.
    EXPECT_TRUE(manyPorts.Inputs().IsOpen(20));
    EXPECT_FALSE(manyPorts.Inputs().IsOpen(21));
    EXPECT_TRUE(manyPorts.Inputs().Selected(21));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(InputPortsTest, InputFromAnotherThreadArrivesCompleteAndInOrder) {
    Open(1);
    constexpr int kCount = 5000;
    std::atomic<int> taken = 0;
    std::thread driver([&] {
        for (int i = 0; i < kCount; ++i) {
            // The queue is bounded: stay within it, as a MIDI cable does.
            while (i - taken.load() >= MidiInputQueue::kLaneSlots / 2)
                std::this_thread::yield();
            // The message number is spread over the two data bytes. For example, i = 300 gives
            // data1 = 300 % 128 = 44 and data2 = 300 / 128 = 2.
            backend.Inject(1, {0xB0, uint8_t(i % 128), uint8_t(i / 128)});
        }
    });
    while (static_cast<int>(sink.received.size()) < kCount) {
        // Waits up to 1000 before each delivery pass, then publishes how many messages have been
        // taken so the producer can go on.
        ports.InputQueue().WaitForMessage(1000);
        ports.DeliverPendingInput(sink);
        taken = static_cast<int>(sink.received.size());
    }
    driver.join();
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(sink.received[static_cast<size_t>(i)], (Received{1, 0xB0, i % 128, i / 128}));
    }
}

TEST_F(InputPortsTest, ASinkThatYieldsGetsTheRestInOrder) {
    Open(1);
    for (uint8_t key = 1; key <= 4; ++key)
        backend.Inject(1, {0x90, key, 1});
    // The first message's section yields (as INPUT does), which delivers the others inside it.
    sink.onMessage = [this] {
        // The hook is cleared first, so the nested delivery does not call itself again. That
        // nested call must deliver messages 2 to 4 in order, before the outer call resumes.
        sink.onMessage = nullptr;
        ports.DeliverPendingInput(sink);
    };
    ports.DeliverPendingInput(sink);
    ASSERT_EQ(sink.received.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sink.received[static_cast<size_t>(i)].data1, i + 1);
}

TEST_F(InputPortsTest, InputLostToAFullQueueIsReportedOnce) {
    Open(1);
    EXPECT_EQ(ports.TakeLostInputReport(), "");
    for (int i = 0; i < MidiInputQueue::kLaneSlots + 2; ++i)
        backend.Inject(1, {0x90, 60, 1});
    // Only kLaneSlots messages fit, so the two extra ones show up as lost in the report.
    EXPECT_EQ(ports.DeliverPendingInput(sink), MidiInputQueue::kLaneSlots);
    EXPECT_EQ(ports.TakeLostInputReport(), "MIDI input: 2 messages lost, the input queue was full");
    // The report is handed out once; the second call gets an empty string.
    EXPECT_EQ(ports.TakeLostInputReport(), "");
}

TEST_F(InputPortsTest, LossesAreToldAtMostOnceASecondAndInTotalAtTheEnd) {
    Open(1);
    Flood(2);
    ports.DeliverPendingInput(sink);
    EXPECT_EQ(sink.notices,
              std::vector<std::string>{"MIDI input: 2 messages lost, the input queue was full"});
    clock.AdvanceUs(500'000);
    // At 0.5 s, three more are lost. This is less than a second after the first notice, so no
    // notice is sent yet.
    Flood(3);
    ports.DeliverPendingInput(sink);
    EXPECT_EQ(sink.notices.size(), 1u);  // too soon: told with the next line
    clock.AdvanceUs(500'000);
    backend.Inject(1, {0x90, 60, 1});
    // At 1.0 s the next delivery may tell the 3 held-back losses.
    ports.DeliverPendingInput(sink);
    ASSERT_EQ(sink.notices.size(), 2u);
    EXPECT_EQ(sink.notices[1], "MIDI input: 3 messages lost, the input queue was full");
    // The final report gives the running total of 2 + 3 = 5, separate from the notices already
    // sent.
    EXPECT_EQ(ports.TakeLostInputReport(), "MIDI input: 5 messages lost, the input queue was full");
}

}  // namespace
}  // namespace elq
