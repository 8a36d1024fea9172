/*
 * Drives the ordinary playback engine into the built-in synthesizer with a clock made of rendered
 * audio. The clock's time is the number of frames in its sample buffer, and sleeping renders
 * frames until that time is reached. The sender passes messages straight to the synthesizer, and
 * its Silence first has the clock ring out the remaining sound. SynthRender owns the clock, sender
 * and engine, built in that member order because each takes the one before it. Run loads the
 * synthesizer and then plays the chain to its end.
 */
#include "playback/synth_render.h"

#include <algorithm>

#include "midi/hex_messages.h"
#include "midi/short_message.h"
#include "midi/soft_synth.h"

namespace elq {

namespace {

constexpr int64_t kUsPerSecond = 1'000'000;
constexpr int kRingOutBlockFrames = SoftSynth::kSampleRate / 100;  // 10 ms

}  // namespace

int64_t SynthRenderClock::Frames() const {
    return static_cast<int64_t>(samples_.size()) / SoftSynth::kChannels;
}

int64_t SynthRenderClock::NowUs() {
    // Frames convert to microseconds rounded down, and SleepUntilUs rounds its target frame up, so
    // after a sleep NowUs is never below the time asked for.
    return Frames() * kUsPerSecond / SoftSynth::kSampleRate;
}

void SynthRenderClock::SleepUntilUs(int64_t us) {
    // The first frame at or after us, so that NowUs() >= us afterwards.
    const int64_t target = (us * SoftSynth::kSampleRate + kUsPerSecond - 1) / kUsPerSecond;
    // Rendering only goes forward: a time already passed renders nothing, so the clock never runs
    // backwards.
    if (target > Frames()) synth_.Render(static_cast<int>(target - Frames()), samples_);
}

void SynthRenderClock::RingOut(int64_t maxUs) {
    const int64_t end = NowUs() + maxUs;
    while (NowUs() < end) {
        const size_t blockStart = samples_.size();
        synth_.Render(kRingOutBlockFrames, samples_);
        // A render that adds no samples would never advance NowUs, so the loop ends here instead
        // of spinning.
        if (samples_.size() == blockStart) return;  // nothing renders
        const bool silent = std::all_of(samples_.begin() + static_cast<ptrdiff_t>(blockStart),
                                        samples_.end(), [](int16_t sample) { return sample == 0; });
        // Both must hold: a silent block while voices are still active keeps rendering, up to
        // maxUs.
        if (silent && synth_.ActiveVoices() == 0) return;
    }
}

void SynthRenderSender::SendShort(uint32_t message) {
    uint8_t bytes[3];
    const size_t length = ShortMessageBytes(message, bytes);
    // The synthesizer refuses only what it cannot play; the render goes on without it, as
    // sending to a port does.
    if (length != 0) static_cast<void>(synth_.Send(std::span<const uint8_t>(bytes, length)));
}

void SynthRenderSender::SendHexText(const std::string& hexText) {
    for (const HexMessage& message : ParseHexMessages(hexText)) {
        if (message.sysEx.empty()) {
            SendShort(message.packed);
        } else {
            static_cast<void>(synth_.Send(message.sysEx));  // as SendShort
        }
    }
}

void SynthRenderSender::Silence() {
    // The ring-out comes before the silence messages, so the notes still sounding end on their own
    // in the buffer.
    clock_.RingOut(SynthRender::kMaxRingOutUs);
    for (const uint32_t message : SilenceMessages())
        SendShort(message);
}

SynthRender::SynthRender(ChainStore& store, SoftSynth& synth, EventPump& pump)
    : synth_(synth),
      clock_(synth),
      sender_(synth, clock_),
      playback_(store, sender_, clock_, pump) {}

Status SynthRender::Run(int chain, PlaybackView& view) {
    // A failed load returns before Start, so the view hears no hooks and nothing is rendered.
    if (Status loaded = synth_.Load(); !loaded.ok()) return loaded;
    playback_.Start(chain, view);
    return {};
}

}  // namespace elq
