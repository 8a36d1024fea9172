// Playback into the built-in synthesizer as fast as it renders, for WAV files and tests. The
// playback engine runs as it does in real time, but its clock is the audio rendered so far:
// waiting until an event is due renders the sound up to that moment. So the timing, tempo map
// included, is exactly that of playback.
#pragma once

#include <cstdint>
#include <vector>

#include "base/clock.h"
#include "midi/midi_backend.h"
#include "midi/midi_sender.h"
#include "playback/playback.h"

namespace elq {

class ChainStore;
class EventPump;
class SoftSynth;

// Time is the audio rendered so far; sleeping renders up to the time slept to.
class SynthRenderClock : public Clock {
  public:
    explicit SynthRenderClock(SoftSynth& synth) : synth_(synth) {}
    int64_t NowUs() override;
    void SleepUntilUs(int64_t us) override;
    // Renders until every voice has ended and the output is silent, at most maxUs more.
    void RingOut(int64_t maxUs);
    std::vector<int16_t>& Samples() { return samples_; }

  private:
    int64_t Frames() const;

    SoftSynth& synth_;
    std::vector<int16_t> samples_;  // interleaved stereo
};

// Sends straight to the synthesizer, whatever the current port. The silence at the end of
// playback lets the last notes ring out first, so a render ends where its sound ends.
class SynthRenderSender : public MidiSender {
  public:
    SynthRenderSender(SoftSynth& synth, SynthRenderClock& clock) : synth_(synth), clock_(clock) {}
    int CurrentOutPort() const override { return 0; }
    void SetCurrentOutPort(int /*index*/) override {}
    int FirstSelectedOutPort() const override { return 0; }
    void SendShort(uint32_t message) override;
    void SendHexText(const std::string& hexText) override;
    void Silence() override;

  private:
    SoftSynth& synth_;
    SynthRenderClock& clock_;
};

class SynthRender {
  public:
    static constexpr int64_t kMaxRingOutUs = 5'000'000;

    // synth must not have its audio running.
    SynthRender(ChainStore& store, SoftSynth& synth, EventPump& pump);

    // The engine, for whoever stops it (Ctrl-C).
    Playback& Engine() { return playback_; }

    // Loads the synthesizer and plays chain from view's start tick into Samples().
    // Returns the failure to load; nothing is played then.
    Status Run(int chain, PlaybackView& view);
    // Interleaved 16-bit stereo at SoftSynth::kSampleRate.
    const std::vector<int16_t>& Samples() { return clock_.Samples(); }

  private:
    SoftSynth& synth_;
    SynthRenderClock clock_;
    SynthRenderSender sender_;
    Playback playback_;
};

}  // namespace elq
