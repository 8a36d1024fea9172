#include "chains/meta_values.h"

#include <algorithm>

#include "base/hex_text.h"
#include "base/numbers.h"

namespace elq {

namespace {

constexpr double kMicrosecondsPerMinute = 60'000'000.0;
constexpr int kFastestTempo = INT16_MAX;  // Data1 is 16 bits
constexpr size_t kSignatureBytes = 4;

}  // namespace

uint64_t MicrosecondsOf(std::string_view bytes) {
    uint64_t micros = 0;
    for (const char c : bytes)
        micros = micros > (UINT64_MAX >> 8) ? UINT64_MAX : (micros << 8) | static_cast<uint8_t>(c);
    return micros;
}

int TempoFromMicrosecondBytes(std::string_view bytes) {
    const uint64_t micros = MicrosecondsOf(bytes);
    if (micros == 0) return 0;
    const double perMinute = RoundHalfEven(kMicrosecondsPerMinute / static_cast<double>(micros));
    return static_cast<int>(std::min(perMinute, double{kFastestTempo}));
}

std::string KeptTempoBytes(const ChainEvent& tempo) {
    if (tempo.Text.empty()) return {};
    std::string bytes = HexTextToBytes(tempo.Text);
    if (MicrosecondsOf(bytes) == 0 || TempoFromMicrosecondBytes(bytes) != tempo.Data1) return {};
    return bytes;
}

double ExactTempo(const ChainEvent& tempo) {
    const std::string kept = KeptTempoBytes(tempo);
    if (kept.empty()) return tempo.Data1;
    return kMicrosecondsPerMinute / static_cast<double>(MicrosecondsOf(kept));
}

SignatureClocks KeptSignatureClocks(const ChainEvent& signature) {
    const std::string bytes = HexTextToBytes(signature.Text);
    if (bytes.size() < kSignatureBytes) return {};
    return {static_cast<uint8_t>(bytes[2]), static_cast<uint8_t>(bytes[3])};
}

}  // namespace elq
