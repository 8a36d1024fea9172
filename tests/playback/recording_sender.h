// A MidiSender that records what is sent and when, by the clock it is given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "midi/midi_sender.h"

namespace elq::test {

class RecordingSender : public MidiSender {
  public:
    struct Sent {
        int64_t timeUs;
        uint32_t packed;      // 0 for hex text
        std::string hexText;  // empty for short messages
    };

    explicit RecordingSender(Clock& clock) : clock_(clock) {}

    int CurrentOutPort() const override { return port_; }
    void SetCurrentOutPort(int index) override { port_ = index; }
    int FirstSelectedOutPort() const override { return -1; }
    void SendShort(uint32_t message) override { sent.push_back({clock_.NowUs(), message, ""}); }
    void SendHexText(const std::string& hexText) override {
        sent.push_back({clock_.NowUs(), 0, hexText});
        if (onHexText) onHexText();
    }
    void Silence() override { ++silences; }

    std::vector<Sent> sent;
    int silences = 0;
    std::function<void()> onHexText;

  private:
    Clock& clock_;
    int port_ = 0;
};

}  // namespace elq::test
