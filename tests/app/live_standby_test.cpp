// A standby program fed through the port tables: input from the backend's thread reaches the
// MIDI In section on the main thread, and SENDEVENT answers on the first selected output.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "chains/chain_store.h"
#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"
#include "lang/runtime/program_input_sink.h"
#include "midi/input_waking_clock.h"
#include "midi/midi_ports.h"
#include "midi/virtual_midi_backend.h"

namespace elq::app {
namespace {

// Delivers MIDI input at every yield and stops the run once `answers` messages went out (or
// after a minute, so that a lost message fails the test instead of hanging it).
class LiveHost : public lang::Host {
  public:
    LiveHost(MidiPorts& ports, VirtualMidiBackend& backend, size_t answers)
        : ports_(ports), backend_(backend), answers_(answers), clock_(ports.InputQueue()) {
        deadline_ = clock_.NowUs() + 60'000'000;
    }
    void Attach(lang::Interpreter& interpreter) {
        interpreter_ = &interpreter;
        sink_ = std::make_unique<lang::ProgramInputSink>(interpreter);
    }
    void WaitForStandby() const {
        while (!standby_)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }

    // Any thread: how many input messages reached the program so far.
    size_t Delivered() const { return delivered_; }

    void ProcessEvents() override {
        if (interpreter_->IsStandby()) standby_ = true;
        delivered_ += static_cast<size_t>(ports_.DeliverPendingInput(*sink_));
        if (backend_.Sent().size() >= answers_ || clock_.NowUs() > deadline_) interpreter_->Stop();
    }
    Clock& GetClock() override { return clock_; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int) override { return 0; }
    void ShowControlValue(int, int32_t) override {}
    MidiSender& Midi() override { return ports_.Outputs(); }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

  private:
    MidiPorts& ports_;
    VirtualMidiBackend& backend_;
    size_t answers_;
    InputWakingClock clock_;
    int64_t deadline_;
    lang::Interpreter* interpreter_ = nullptr;
    std::unique_ptr<lang::ProgramInputSink> sink_;
    std::atomic<bool> standby_ = false;
    std::atomic<size_t> delivered_ = 0;
};

class LiveStandbyTest : public ::testing::Test {
  protected:
    void SelectPorts(int input, int output) {
        ports.Inputs().SetSelected(input, true);
        ports.Outputs().SetSelected(output, true);
        ports.ApplyPortSelection();
    }
    // Runs the program while `inject` feeds input from another thread once standby has begun.
    void Run(const std::string& midiIn, size_t answers, std::function<void(LiveHost&)> inject,
             const std::string& midiClocks = "") {
        LiveHost host(ports, backend, answers);
        ChainStore store;
        lang::Interpreter interpreter(store, host);
        host.Attach(interpreter);
        ASSERT_TRUE(interpreter.CompileProgram({"STARTSTANDBY", midiIn, midiClocks, "", ""}).ok());
        std::thread driver([&] {
            host.WaitForStandby();
            inject(host);
        });
        interpreter.Run();
        driver.join();
    }

    SystemClock clock;
    QuietPrompts prompts;
    VirtualMidiBackend backend{clock, {"Elqworks In", "Keys"}, {"Elqworks Out", "Synth"}};
    MidiPorts ports{backend};
};

TEST_F(LiveStandbyTest, EveryMessageIsAnsweredInOrderWhileMoreKeepArriving) {
    SelectPorts(1, 1);
    constexpr size_t kCount = 3000;
    Run("IF Type <= 2\r\nLET Databyte1 = ADD Databyte1 12\r\nENDIF\r\nSENDEVENT", kCount,
        [&](LiveHost& host) {
            for (size_t i = 0; i < kCount; ++i) {
                // The input queue is bounded: stay within it, as a MIDI cable does.
                while (i - host.Delivered() >= MidiInputQueue::kLaneSlots / 2)
                    std::this_thread::yield();
                backend.Inject(
                    1, {uint8_t(i % 2 ? 0x80 : 0x90), uint8_t(i % 100), uint8_t(1 + i / 100)});
            }
        });
    ASSERT_EQ(backend.Sent().size(), size_t{kCount});
    for (size_t i = 0; i < kCount; ++i) {
        const auto& sent = backend.Sent()[i];
        ASSERT_EQ(sent.bytes, (std::vector<uint8_t>{uint8_t(i % 2 ? 0x80 : 0x90),
                                                    uint8_t(i % 100 + 12), uint8_t(1 + i / 100)}))
            << i;
        EXPECT_EQ(sent.device, 1);  // MidiOut starts at the first selected output
    }
}

// SENDEVENT alone passes every kind through, SysEx of any length among them, in order.
TEST_F(LiveStandbyTest, SendEventAlonePassesSysExAndShortMessagesThrough) {
    SelectPorts(1, 0);
    std::vector<uint8_t> dump(3000, 0x55);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    const std::vector<std::vector<uint8_t>> messages = {
        {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
        {0x90, 60, 100},
        dump,
        {0xFB},
        {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
        {0x80, 60, 0},
    };
    Run("SENDEVENT", messages.size(), [&](LiveHost&) {
        for (const auto& message : messages)
            backend.Inject(1, message);
    });
    ASSERT_EQ(backend.Sent().size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(backend.Sent()[i].bytes, messages[i]) << i;
}

// A thru of SENDEVENT alone passes MIDI Clock on while no Start has come (and after a Stop);
// between them the clocks run MIDI Clocks, which here answers each with a controller instead.
TEST_F(LiveStandbyTest, ClocksOutsideStartAndStopPassThroughMidiIn) {
    SelectPorts(1, 0);
    const std::vector<std::vector<uint8_t>> in = {{0xF8}, {0xF8}, {0xFA}, {0xF8},
                                                  {0xF8}, {0xFC}, {0xF8}};
    Run(
        "SENDEVENT", in.size(),
        [&](LiveHost&) {
            for (const auto& message : in)
                backend.Inject(1, message);
        },
        "LET Type = 3\r\nLET Channel = 1\r\nLET Databyte1 = 1\r\nLET Databyte2 = Clock\r\n"
        "SENDEVENT");
    const std::vector<std::vector<uint8_t>> out = {{0xF8},       {0xF8}, {0xFA}, {0xB0, 1, 1},
                                                   {0xB0, 1, 2}, {0xFC}, {0xF8}};
    ASSERT_EQ(backend.Sent().size(), out.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(backend.Sent()[i].bytes, out[i]) << i;
}

TEST_F(LiveStandbyTest, TheSectionSeesThePortCountedFromOne) {
    SelectPorts(1, 0);
    Run("LET Databyte2 = MidiIn\r\nSENDEVENT", 1, [&](LiveHost&) {
        backend.Inject(1, {0xB3, 7, 100});
    });
    ASSERT_EQ(backend.Sent().size(), 1u);
    EXPECT_EQ(backend.Sent()[0].bytes, (std::vector<uint8_t>{0xB3, 7, 2}));
    EXPECT_EQ(backend.Sent()[0].device, 0);
}

// Both devices are unplugged and come back under other system numbers while the program waits
// in standby: it goes on, and answers under the same port numbers once they are back.
TEST_F(LiveStandbyTest, StandbyGoesOnWhileDevicesAreReplugged) {
    using Direction = MidiBackend::Direction;
    VirtualMidiBackend alsa{clock, {"Elqworks In", "Keys 20:0"}, {"Elqworks Out", "Synth 24:0"}};
    MidiPorts alsaPorts{alsa};
    alsaPorts.Inputs().SetSelected(1, true);
    alsaPorts.Outputs().SetSelected(1, true);
    alsaPorts.ApplyPortSelection();
    LiveHost host(alsaPorts, alsa, 2);
    ChainStore store;
    lang::Interpreter interpreter(store, host);
    host.Attach(interpreter);
    ASSERT_TRUE(
        interpreter
            .CompileProgram({"STARTSTANDBY", "LET Databyte2 = MidiIn\r\nSENDEVENT", "", "", ""})
            .ok());
    auto deliverAndWait = [&](size_t count) {
        while (host.Delivered() < count)
            std::this_thread::yield();
    };
    std::thread driver([&] {
        host.WaitForStandby();
        alsa.Inject(1, {0x90, 60, 100});
        deliverAndWait(1);
        alsa.Unplug(Direction::Out, "Synth 24:0");
        alsa.Unplug(Direction::In, "Keys 20:0");
        alsa.Announce();
        alsa.Plug(Direction::In, "Keys 28:0");  // the keyboard is back first
        alsa.Announce();
        while (!alsa.InputOpen(1))
            std::this_thread::yield();
        alsa.Inject(1, {0x90, 61, 100});  // answered to an absent output: lost, quietly
        deliverAndWait(2);
        alsa.Plug(Direction::Out, "Synth 30:0");
        alsa.Announce();
        alsa.Inject(1, {0x90, 62, 100});
    });
    interpreter.Run();
    driver.join();
    EXPECT_FALSE(interpreter.LastRunError());
    ASSERT_EQ(alsa.Sent().size(), 2u);
    EXPECT_EQ(alsa.Sent()[0].bytes, (std::vector<uint8_t>{0x90, 60, 2}));
    EXPECT_EQ(alsa.Sent()[1].bytes, (std::vector<uint8_t>{0x90, 62, 2}));
    EXPECT_EQ(alsa.Sent()[1].device, 1);
}

}  // namespace
}  // namespace elq::app
