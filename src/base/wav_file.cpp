/*
 * Builds a whole WAV file in memory: a 44-byte RIFF header with one PCM format chunk and one data
 * chunk, then every sample as two little-endian bytes.
 */
#include "base/wav_file.h"

#include <cstdint>

namespace elq {

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string WavBytes(std::span<const int16_t> samples, int channels, int sampleRate) {
    constexpr uint32_t kBytesPerSample = 2;
    constexpr uint32_t kHeaderSize = 44;
    // This check keeps the RIFF size (36 plus the data bytes) within 32 bits; past that limit the
    // result is empty.
    if (samples.size() > (UINT32_MAX - kHeaderSize) / kBytesPerSample) return {};
    const auto dataSize = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    const auto blockAlign = static_cast<uint32_t>(channels) * kBytesPerSample;
    std::string out;
    out.reserve(kHeaderSize + dataSize);
    out += "RIFF";
    // The RIFF size counts everything after its own field, 44 - 8 + dataSize: for example, 1000
    // samples give 2000 data bytes and a size of 2036.
    PutLittleEndian(out, kHeaderSize - 8 + dataSize, 4);
    out += "WAVEfmt ";
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // PCM
    PutLittleEndian(out, static_cast<uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, kBytesPerSample * 8, 2);
    out += "data";
    PutLittleEndian(out, dataSize, 4);
    for (const int16_t sample : samples)
        PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
    return out;
}

}  // namespace elq
