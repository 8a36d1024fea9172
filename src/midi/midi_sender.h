// What the language and playback need of the MIDI outputs. The output port tables implement
// it; tests use a recording fake.
#pragma once

#include <cstdint>
#include <string>

namespace elq {

class MidiSender {
  public:
    virtual ~MidiSender() = default;
    // 0-based output device index that every send uses.
    virtual int CurrentOutPort() const = 0;
    virtual void SetCurrentOutPort(int index) = 0;
    // Index of the first output device the user selected, or -1 when none is.
    virtual int FirstSelectedOutPort() const = 0;
    // status + data1 * 256 + data2 * 65536, to the current port. Failures are silent.
    virtual void SendShort(uint32_t message) = 0;
    // Sends what the hex text spells from an F0 to an F7, to the current port.
    virtual void SendHexText(const std::string& hexText) = 0;
    // All notes off, all sound off and pitch bend centre on all 16 channels of the current port.
    virtual void Silence() = 0;
};

// Sends nothing: for benchmarks and fuzzing, where MIDI goes nowhere.
class NullMidiSender : public MidiSender {
  public:
    int CurrentOutPort() const override { return 0; }
    void SetCurrentOutPort(int) override {}
    int FirstSelectedOutPort() const override { return -1; }
    void SendShort(uint32_t) override {}
    void SendHexText(const std::string&) override {}
    void Silence() override {}
};

}  // namespace elq
