/*
 * Converts between the microseconds per quarter note that a file's tempo event holds and the whole
 * quarter notes per minute that a chain shows. It also reads a time signature's clock bytes. A
 * tempo event's Text holds hex bytes. KeptTempoBytes decodes them and keeps them only while they
 * still round to Data1. ExactTempo and TempoMicroseconds use those bytes when they are kept and
 * fall back on Data1 otherwise.
 */
#include "chains/meta_values.h"

#include <algorithm>

#include "base/hex_text.h"
#include "base/numbers.h"

namespace elq {

namespace {

constexpr double kMicrosecondsPerMinute = 60'000'000.0;
constexpr int kFastestTempo = INT16_MAX;  // Data1 is 16 bits
constexpr int kDefaultTempo = 120;        // what a save writes for a tempo of 0 or less
constexpr size_t kSignatureBytes = 4;

// Example: 500000 microseconds give 60000000 / 500000 = 120, while 1 microsecond would give
// 60000000 and is capped at 32767.
int RoundedTempo(double micros) {
    const double perMinute = RoundHalfEven(kMicrosecondsPerMinute / micros);
    return static_cast<int>(std::min(perMinute, double{kFastestTempo}));
}

}  // namespace

uint64_t MicrosecondsOf(std::string_view bytes) {
    uint64_t micros = 0;
    for (const char c : bytes)
        micros = micros > (UINT64_MAX >> 8) ? UINT64_MAX : (micros << 8) | static_cast<uint8_t>(c);
    return micros;
}

int TempoFromMicrosecondBytes(std::string_view bytes) {
    const uint64_t micros = MicrosecondsOf(bytes);
    return micros == 0 ? 0 : RoundedTempo(static_cast<double>(micros));
}

std::string KeptTempoBytes(const ChainEvent& tempo) {
    if (tempo.Text.empty()) return {};
    std::string bytes = HexTextToBytes(tempo.Text);
    // Bytes that give 0 microseconds, or that no longer round to Data1 after the tempo was
    // changed, are dropped.
    if (MicrosecondsOf(bytes) == 0 || TempoFromMicrosecondBytes(bytes) != tempo.Data1) return {};
    return bytes;
}

double ExactTempo(const ChainEvent& tempo) {
    const std::string kept = KeptTempoBytes(tempo);
    if (kept.empty()) return tempo.Data1;
    return kMicrosecondsPerMinute / static_cast<double>(MicrosecondsOf(kept));
}

int32_t TempoMicroseconds(const ChainEvent& tempo) {
    const std::string kept = KeptTempoBytes(tempo);
    if (!kept.empty()) {
        return static_cast<int32_t>(std::min<uint64_t>(MicrosecondsOf(kept), INT32_MAX));
    }
    // A Data1 of 0 or less is written as 120.
    return MicrosecondsOfTempo(tempo.Data1 > 0 ? tempo.Data1 : kDefaultTempo);
}

int32_t MicrosecondsOfTempo(int32_t perMinute) {
    if (perMinute <= 0) return 0;
    return static_cast<int32_t>(RoundHalfEven(kMicrosecondsPerMinute / perMinute));
}

int TempoOfMicroseconds(int32_t micros) {
    return micros <= 0 ? 0 : RoundedTempo(micros);
}

std::string TempoHexText(int32_t micros) {
    const auto value = static_cast<uint32_t>(micros);
    std::string bytes;
    // Three bytes unless the value passes 0xFFFFFF. Example: 500000 is 0x07A120, giving "07 A1 20
    // ".
    for (int shift = value > kMaxTempoMicroseconds ? 24 : 16; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return ToHexText(bytes);
}

SignatureClocks KeptSignatureClocks(const ChainEvent& signature) {
    const std::string bytes = HexTextToBytes(signature.Text);
    if (bytes.size() < kSignatureBytes) return {};
    // Bytes 2 and 3 of the four signature bytes; shorter data gives the defaults 24 and 8.
    return {static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3])};
}

}  // namespace elq
