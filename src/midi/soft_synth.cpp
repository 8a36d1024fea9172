/*
 * Wraps FluidSynth as a General MIDI synthesizer that loads its SoundFont on first need and then
 * either plays through an audio driver or renders stereo samples on request. SoftSynth::Load
 * builds the settings and the synth once and caches the outcome; StartAudio, Send and Render all
 * rely on it, and Render appends nothing while a driver is running. Send routes one complete
 * message: system exclusive goes through SendSysEx, which handles GM, GM2, GS and XG resets and
 * master volume itself, and everything else is packed and dispatched by status nibble in
 * SendShort. FluidSynth's log is captured only while loading or starting audio, to give error
 * details.
 */
#include "midi/soft_synth.h"

#include <fluidsynth.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "midi/jack_server.h"
#include "midi/midi_errors.h"
#include "midi/short_message.h"
#include "midi/soundfont_choice.h"

namespace elq {

namespace {

// FluidSynth's own 0.2 leaves a single note 30 dB below full scale; this still leaves room for
// the voices of a dense General MIDI file before it clips.
constexpr double kDefaultGain = 0.5;
// The largest 14-bit value, the level of a universal master volume message at full volume; that
// level maps to kDefaultGain.
constexpr int kMaxMasterVolume = 0x3FFF;

// FluidSynth's log goes nowhere unless someone wants its last message for an error detail.
void KeepLogMessage(int /*level*/, const char* message, void* data) {
    // Each new message overwrites the previous one, so only the last survives; with null data, as
    // after CollectLogInto(nullptr), messages are dropped.
    if (data != nullptr && message != nullptr) *static_cast<std::string*>(data) = message;
}

// Points every log level at KeepLogMessage with message as its target; callers pass nullptr again
// before their local string goes out of scope, so later log calls cannot write into it.
void CollectLogInto(std::string* message) {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, &KeepLogMessage, message);
}

// Trying a driver whose system is missing would only fill the terminal with complaints (ALSA)
// or start a server (JACK).
bool DriverPresent(const std::string& driver) {
    if (driver == "jack") return JackServerRuns();
    // ALSA counts as present when /dev/snd exists; any driver not named here is always tried.
    if (driver == "alsa") return access("/dev/snd", F_OK) == 0;
    return true;
}

// True when body has exactly pattern's length and equals it at every index except skip, which may
// hold any byte.
bool Matches(std::span<const uint8_t> body, std::initializer_list<int> pattern, size_t skip) {
    if (body.size() != pattern.size()) return false;
    size_t i = 0;
    for (int expected : pattern) {
        if (i != skip && body[i] != expected) return false;
        ++i;
    }
    return true;
}

// Byte 1 of each is the device number, which every receiver answers to here.
bool IsReset(std::span<const uint8_t> body) {
    return Matches(body, {0x7E, 0, 0x09, 0x01}, 1) ||  // GM system on
           Matches(body, {0x7E, 0, 0x09, 0x03}, 1) ||  // GM2 system on
           Matches(body, {0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41}, 1) ||  // GS reset
           Matches(body, {0x43, 0, 0x4C, 0x00, 0x00, 0x7E, 0x00}, 1);                // XG on
}

// The universal master volume message's level, 0..16383; -1 for any other message.
int MasterVolume(std::span<const uint8_t> body) {
    // Without F0 and F7 the body is 7F, device, 04, 01, LSB, MSB; the level joins the two 7-bit
    // bytes, so LSB 00h and MSB 40h give 8192.
    if (body.size() != 6 || body[0] != 0x7F || body[2] != 0x04 || body[3] != 0x01) return -1;
    return body[4] | body[5] << 7;
}

// Clamps to [-1, 1] and rounds halves away from zero: 0.5 scales to 16383.5 and becomes 16384, and
// 1.5 clamps to 32767.
int16_t ToSample(float value) {
    const float scaled = std::clamp(value, -1.0F, 1.0F) * 32767.0F;
    return static_cast<int16_t>(std::lround(scaled));
}

}  // namespace

std::vector<std::string> DefaultAudioDrivers() {
    return {"pulseaudio", "jack", "alsa"};
}

// loaded is set only once both the synth and the SoundFont succeed; attempted and loadResult let
// SoftSynth::Load run Impl::Load once; left and right are render buffers reused between calls.
struct SoftSynth::Impl {
    SynthSettings settings;
    std::string soundFont;
    fluid_settings_t* fluidSettings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* audio = nullptr;
    bool loaded = false;
    bool attempted = false;
    Status loadResult;
    std::vector<float> left;
    std::vector<float> right;

    // Freed in reverse order of creation: the driver plays from the synth, and the synth was made
    // from the settings.
    ~Impl() {
        if (audio != nullptr) delete_fluid_audio_driver(audio);
        if (synth != nullptr) delete_fluid_synth(synth);
        if (fluidSettings != nullptr) delete_fluid_settings(fluidSettings);
    }

    Status Load();
    void SendShort(uint32_t packed);
    void SendSysEx(std::span<const uint8_t> message);
    // Setting the gain afterwards undoes any level left by a master volume message.
    void Reset() {
        fluid_synth_system_reset(synth);
        fluid_synth_set_gain(synth, static_cast<float>(kDefaultGain));
    }
};

Status SoftSynth::Impl::Load() {
    soundFont = ChooseSoundFont(settings.soundFont);
    // Empty means no path was given, the environment variable is unset or empty, and neither
    // Debian SoundFont is installed.
    if (soundFont.empty()) {
        return {kMidiNoDriver,
                "no SoundFont: install timgm6mb-soundfont or set ELQWORKS_SOUNDFONT"};
    }
    std::string message;
    CollectLogInto(&message);
    // The callback brackets both synth creation and the SoundFont read.
    if (settings.loading) settings.loading(true);
    fluidSettings = new_fluid_settings();
    if (fluidSettings != nullptr) {
        fluid_settings_setnum(fluidSettings, "synth.sample-rate", kSampleRate);
        fluid_settings_setnum(fluidSettings, "synth.gain", kDefaultGain);
        fluid_settings_setint(fluidSettings, "audio.jack.autoconnect", 1);
        fluid_settings_setstr(fluidSettings, "audio.jack.id", "Elqworks Synth");
        synth = new_fluid_synth(fluidSettings);
    }
    const bool fontLoaded =
        synth != nullptr && fluid_synth_sfload(synth, soundFont.c_str(), 1) != FLUID_FAILED;
    if (settings.loading) settings.loading(false);
    CollectLogInto(nullptr);
    // A failed settings allocation also leaves synth null, so both failures land here with the
    // last logged line as detail.
    if (synth == nullptr) return {kMidiNoMemory, "cannot make the synthesizer: " + message};
    if (!fontLoaded) return {kMidiNoDriver, "cannot load the SoundFont " + soundFont};
    loaded = true;
    return {};
}

void SoftSynth::Impl::SendShort(uint32_t packed) {
    const int status = ShortStatus(packed);
    const int channel = status & 0x0F;
    // Data bytes are masked to 0..127 before reaching FluidSynth.
    const int data1 = ShortData1(packed) & 0x7F;
    const int data2 = ShortData2(packed) & 0x7F;
    switch (status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, data1);
            break;
        case 0x90:
            // A note on with velocity 0 is a note off by MIDI convention.
            if (data2 == 0) {
                fluid_synth_noteoff(synth, channel, data1);
            } else {
                fluid_synth_noteon(synth, channel, data1, data2);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, data1, data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, data1, data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, data1);
            break;
        case 0xE0:
            // The two 7-bit bytes form a 14-bit bend: 00h and 40h give 8192, the centre.
            fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
            break;
        default:
            // Other system statuses, F0h to FEh, are ignored; only FFh resets.
            if (status == 0xFF) Reset();  // system reset
            break;
    }
}

void SoftSynth::Impl::SendSysEx(std::span<const uint8_t> message) {
    // Called only from Send with a non-empty message starting F0; drops F0 and, when present, the
    // closing F7, so body begins at the ID byte the patterns expect.
    std::span<const uint8_t> body = message.subspan(1);
    if (!body.empty() && body.back() == 0xF7) body = body.first(body.size() - 1);
    if (IsReset(body)) {
        Reset();
        return;
    }
    if (const int volume = MasterVolume(body); volume >= 0) {
        // Scales the default gain linearly: level 16383 gives 0.5, level 8192 about 0.25.
        fluid_synth_set_gain(synth, static_cast<float>(kDefaultGain * volume / kMaxMasterVolume));
        return;
    }
    // FluidSynth's own: tuning, GS drum parts and the like.
    fluid_synth_sysex(synth, reinterpret_cast<const char*>(body.data()),
                      static_cast<int>(body.size()), nullptr, nullptr, nullptr, 0);
}

SoftSynth::SoftSynth(SynthSettings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
}

SoftSynth::~SoftSynth() = default;

Status SoftSynth::Load() {
    // A SoundFont that failed once is not read again on every opening.
    if (!impl_->attempted) {
        impl_->attempted = true;
        impl_->loadResult = impl_->Load();
    }
    return impl_->loadResult;
}

const std::string& SoftSynth::SoundFontPath() const {
    return impl_->soundFont;
}

Status SoftSynth::StartAudio() {
    // Already running: returns at once so a second call makes no second driver.
    if (impl_->audio != nullptr) return {};
    if (Status loaded = Load(); !loaded.ok()) return loaded;
    std::string message;
    CollectLogInto(&message);
    // The first present driver FluidSynth can open wins; with an empty list nothing is tried and
    // the error below follows.
    for (const std::string& driver : impl_->settings.audioDrivers) {
        if (!DriverPresent(driver)) continue;
        fluid_settings_setstr(impl_->fluidSettings, "audio.driver", driver.c_str());
        impl_->audio = new_fluid_audio_driver(impl_->fluidSettings, impl_->synth);
        if (impl_->audio != nullptr) break;
    }
    CollectLogInto(nullptr);
    if (impl_->audio == nullptr) {
        // message holds the last log line from the failed attempts, if there was one.
        return {kMidiNoDevice, message.empty() ? "no audio output" : "no audio output: " + message};
    }
    return {};
}

void SoftSynth::StopAudio() {
    if (impl_->audio == nullptr) return;
    delete_fluid_audio_driver(impl_->audio);
    impl_->audio = nullptr;
    // What was sounding must not come back when the device opens again.
    fluid_synth_all_sounds_off(impl_->synth, -1);
}

bool SoftSynth::AudioRunning() const {
    return impl_->audio != nullptr;
}

Status SoftSynth::Send(std::span<const uint8_t> bytes) {
    // Before a successful load the synth may not exist, so nothing is sent.
    if (!impl_->loaded) return {kMidiInvalidHandle, "not loaded"};
    if (bytes.empty()) return {};
    if (bytes[0] == 0xF0) {
        impl_->SendSysEx(bytes);
    } else {
        // Missing data bytes count as 0.
        impl_->SendShort(
            PackShort(bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0));
    }
    return {};
}

void SoftSynth::Render(int frames, std::vector<int16_t>& out) {
    // Nothing is appended when not loaded, while a driver is playing the synth, or for zero or
    // negative frames.
    if (!impl_->loaded || impl_->audio != nullptr || frames <= 0) return;
    const auto count = static_cast<size_t>(frames);
    impl_->left.resize(count);
    impl_->right.resize(count);
    // Fills left and right separately, offset 0 and stride 1; the loop interleaves them as L, R,
    // appending 2 * frames samples to out without clearing it.
    fluid_synth_write_float(impl_->synth, frames, impl_->left.data(), 0, 1, impl_->right.data(), 0,
                            1);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(ToSample(impl_->left[i]));
        out.push_back(ToSample(impl_->right[i]));
    }
}

int SoftSynth::ActiveVoices() const {
    // 0 before loading, when the synth may not exist yet.
    return impl_->loaded ? fluid_synth_get_active_voice_count(impl_->synth) : 0;
}

}  // namespace elq
