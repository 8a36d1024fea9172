// The built-in General MIDI synthesizer: FluidSynth playing a SoundFont, heard through the
// system's sound server or rendered into memory. Nothing is loaded until first needed, so
// making one costs nothing at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "midi/midi_backend.h"

namespace elq {

// The audio drivers tried when sound starts, in order: the sound server (PulseAudio, which
// PipeWire also serves), then JACK and ALSA where they are present.
std::vector<std::string> DefaultAudioDrivers();

struct SynthSettings {
    // The SoundFont given on the command line; empty: ChooseSoundFont decides at loading.
    std::string soundFont;
    // FluidSynth audio drivers to try in order; empty means there is no audio output.
    std::vector<std::string> audioDrivers = DefaultAudioDrivers();
    // Told true before the SoundFont loads and false after (the window shows the hourglass).
    std::function<void(bool loading)> loading;
};

class SoftSynth {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    explicit SoftSynth(SynthSettings settings);
    ~SoftSynth();
    SoftSynth(const SoftSynth&) = delete;
    SoftSynth& operator=(const SoftSynth&) = delete;

    // Makes the synthesizer and loads the SoundFont, the first time only. kMidiNoDriver when
    // there is no SoundFont or it cannot be read (detail names it).
    Status Load();
    // The SoundFont that was loaded (or tried last).
    const std::string& SoundFontPath() const;

    // Loads and starts sound through the first audio driver that works. kMidiNoDevice when
    // none does: the synthesizer then stays silent and unopened.
    Status StartAudio();
    void StopAudio();
    bool AudioRunning() const;

    // One complete message: a short one, or a system exclusive one from F0 to F7. GM and GS
    // resets put every channel and the master volume back to their defaults; the universal
    // master volume message sets the output level. Fails until loaded.
    Status Send(std::span<const uint8_t> bytes);

    // Appends frames of interleaved 16-bit stereo at kSampleRate to out. Only for a loaded
    // synthesizer without audio running; otherwise nothing is appended.
    void Render(int frames, std::vector<int16_t>& out);
    // Voices still sounding (notes held or releasing).
    int ActiveVoices() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace elq
