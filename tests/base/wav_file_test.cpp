/*
 * Checks that WavBytes writes the standard 44-byte WAV header and then the samples as
 * little-endian 16-bit values.
 */
#include "base/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace elq {
namespace {

// Reads size bytes starting at at as an unsigned little-endian number; each byte goes through
// uint8_t first so that a byte such as 0xFF adds no sign bits.
uint32_t Field(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

TEST(WavBytes, CanonicalHeaderThenLittleEndianSamples) {
    const int16_t samples[] = {1, -1, 0x1234, -32768};
    const std::string wav = WavBytes(samples, 2, 44100);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(Field(wav, 4, 4), 36u + 8u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Field(wav, 16, 4), 16u);
    EXPECT_EQ(Field(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(Field(wav, 22, 2), 2u);
    EXPECT_EQ(Field(wav, 24, 4), 44100u);
    // Byte rate is 44100 frames a second × 2 channels × 2 bytes; four samples in two channels make
    // two frames, or 8 data bytes.
    EXPECT_EQ(Field(wav, 28, 4), 44100u * 4);
    EXPECT_EQ(Field(wav, 32, 2), 4u);
    EXPECT_EQ(Field(wav, 34, 2), 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Field(wav, 40, 4), 8u);
    // Two's complement, low byte first: -1 is FF FF and -32768 is 00 80.
    EXPECT_EQ(wav.substr(44), std::string("\x01\x00\xFF\xFF\x34\x12\x00\x80", 8));
}

}  // namespace
}  // namespace elq
