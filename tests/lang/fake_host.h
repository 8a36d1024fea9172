// A host for language tests: a fake clock, recorded console, messages, questions, control
// values and MIDI, scripted INPUT replies, and a hook that runs inside every yield.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "lang/interpreter/interpreter.h"
#include "lang/runtime/host.h"
#include "midi/midi_sender.h"

namespace elq::test {

class FakeMidiSender : public MidiSender {
  public:
    int CurrentOutPort() const override { return current; }
    void SetCurrentOutPort(int index) override { current = index; }
    int FirstSelectedOutPort() const override { return firstSelected; }
    void SendShort(uint32_t message) override { shortMessages.push_back({current, message}); }
    void SendHexText(const std::string& hexText) override { hexTexts.push_back(hexText); }
    void Silence() override { ++silences; }

    int current = 0;
    int firstSelected = -1;
    std::vector<std::pair<int, uint32_t>> shortMessages;  // (port, message)
    std::vector<std::string> hexTexts;
    int silences = 0;
};

class FakeHost : public lang::Host {
  public:
    // Every yield takes a millisecond of fake time, so that the interpreter's rate-limited
    // yields keep coming.
    static constexpr int64_t kYieldCostUs = 1000;

    void ProcessEvents() override {
        ++yields;
        clock.AdvanceUs(kYieldCostUs);
        if (interpreter && interpreter->IsWaitingForInput() && !replies.empty()) {
            interpreter->GetConsole().Type(replies.front() + "\r\n");
            replies.pop_front();
            interpreter->EnterPressed();
        } else if (interpreter && interpreter->IsWaitingForInput() && inputEnded) {
            interpreter->InputEnded();
        }
        if (onYield) onYield();
    }
    Clock& GetClock() override { return clock; }
    std::vector<std::string> SelectedFolders() override { return folders; }
    int32_t ControlValue(int control) override {
        return controls[static_cast<size_t>(control - 1)];
    }
    void ShowControlValue(int control, int32_t value) override {
        shownControls.push_back({control, value});
        if (onShowControl) onShowControl(control, value);
    }
    void InputStarted() override { ++inputsStarted; }
    MidiSender& Midi() override { return midi; }

    void ShowMessage(const std::string& text, const std::string& /*title*/) override {
        messages.push_back(text);
    }
    bool AskOkCancel(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }

    FakeClock clock;
    FakeMidiSender midi;
    std::vector<std::string> folders;
    std::array<int32_t, 5> controls{};
    std::vector<std::pair<int, int32_t>> shownControls;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;
    int yields = 0;
    int inputsStarted = 0;
    // Replies typed into the console, one per INPUT; needs interpreter to be set.
    std::deque<std::string> replies;
    bool inputEnded = false;  // once replies run out, no more will come
    lang::Interpreter* interpreter = nullptr;
    std::function<void()> onYield;
    std::function<void(int, int32_t)> onShowControl;  // a host call from inside any section
};

}  // namespace elq::test
