/*
 * Renders one chain into a WAV file through the software synthesizer, with no audio driver.
 * RenderToWav links a SynthRender to an InterruptPump, so Ctrl-C stops its engine. It also links
 * the render to a progress view that shows the current bar after one second. After Run returns, it
 * checks for interruption, encodes and writes the samples, and reports the sound's length and
 * render speed on out.
 */
#include "app/play_render.h"

#include <cstdio>
#include <ostream>

#include "app/interrupt_pump.h"
#include "base/clock.h"
#include "base/safe_file.h"
#include "base/wav_file.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "midi/soft_synth.h"
#include "playback/synth_render.h"

namespace elq::app {

namespace {

constexpr int64_t kProgressDelayUs = 1'000'000;  // short renders show no progress at all

// "Rendering bar 12 of 80" on one line of err, rewritten in place, once the render has taken
// a second of real time.
class RenderProgressView : public PlaybackView {
  public:
    // started_us_ is read from clock_, which is declared before it, so the clock is already built
    // when NowUs is called.
    RenderProgressView(std::ostream& err, const RenderRequest& request, int64_t lastBar)
        : err_(err), request_(request), last_bar_(lastBar), started_us_(clock_.NowUs()) {}
    int32_t PlaybackStartTick() override { return request_.startTick; }
    void ShowPlayingBar(int64_t measure) override {
        if (!request_.showProgress || measure == shown_bar_) return;
        // With progress on, no line appears during the first second of wall time; renders shorter
        // than that print nothing.
        if (clock_.NowUs() - started_us_ < kProgressDelayUs) return;
        shown_bar_ = measure;
        err_ << "\rRendering bar " << measure << " of " << last_bar_ << std::flush;
    }
    void PlaybackStopped() override {
        // shown_bar_ stays 0 until a bar line is printed, so the line is wiped only if one was
        // shown.
        if (shown_bar_ != 0) err_ << "\r\033[K" << std::flush;
    }

  private:
    std::ostream& err_;
    const RenderRequest& request_;
    int64_t last_bar_;
    SystemClock clock_;
    int64_t started_us_;
    int64_t shown_bar_ = 0;
};

int64_t LastBar(const ChainStore& store, int chain) {
    const Pointer last = store.Last(chain);
    // A chain whose last pointer is no event, such as an empty chain, reports bar 1.
    if (!ChainStore::IsEventPointer(last)) return 1;
    return BarPosition(store, chain, store.Event(last).Ticks).measure;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

}  // namespace

int RenderToWav(ChainStore& store, const RenderRequest& request, InterruptWatch& interrupts,
                std::ostream& out, std::ostream& err) {
    SynthSettings settings;
    settings.soundFont = request.soundFont;
    settings.audioDrivers.clear();  // the render pulls the sound itself
    SoftSynth synth(settings);
    InterruptPump pump(interrupts);
    SynthRender render(store, synth, pump);
    // The pump gets the engine only after the render exists, because SynthRender is built with the
    // pump.
    pump.SetPlayback(&render.Engine());
    RenderProgressView view(err, request, LastBar(store, request.chain));

    SystemClock wall;
    const int64_t startedUs = wall.NowUs();
    if (const Status loaded = render.Run(request.chain, view); !loaded.ok()) {
        err << "elqworks: " << loaded.message() << "\n";
        return 1;
    }
    const double renderSeconds = static_cast<double>(wall.NowUs() - startedUs) / 1e6;
    // Checked after Run returns: a stopped render has samples, but none of them are written.
    if (interrupts.Interrupted()) {
        err << "elqworks: rendering stopped; " << request.wavPath << " was not written\n";
        return 1;
    }
    const std::vector<int16_t>& samples = render.Samples();
    const std::string wav = WavBytes(samples, SoftSynth::kChannels, SoftSynth::kSampleRate);
    // An empty encoding is read as a sound too long for the WAV format.
    if (wav.empty()) {
        err << "elqworks: the sound is too long for a WAV file; " << request.wavPath
            << " was not written\n";
        return 1;
    }
    if (const Status written = WriteFileSafely(request.wavPath, wav); !written.ok()) {
        err << "elqworks: " << written.message() << "\n";
        return 1;
    }
    // Samples interleave the channels: 882000 samples, 2 channels and 44100 Hz give 10.0 s.
    const double audioSeconds =
        static_cast<double>(samples.size()) / SoftSynth::kChannels / SoftSynth::kSampleRate;
    out << request.wavPath << ": " << Seconds(audioSeconds) << " s of sound";
    // Skipped when no wall time was measured, which avoids dividing by zero. For example, 10 s
    // rendered in 2 s shows 5.0x.
    if (renderSeconds > 0)
        out << ", rendered " << Seconds(audioSeconds / renderSeconds) << "x real time";
    out << "\n";
    return 0;
}

}  // namespace elq::app
