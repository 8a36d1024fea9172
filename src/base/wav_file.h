// The bytes of a WAV file (RIFF, PCM) holding 16-bit samples.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace elq {

// samples are interleaved, channels per frame. Empty when they are too many for the format's
// 32-bit sizes (about 6 hours of 44100 Hz stereo).
std::string WavBytes(std::span<const int16_t> samples, int channels, int sampleRate);

}  // namespace elq
