#include "chains/smf_track_decoder.h"

#include <algorithm>

#include "base/numbers.h"
#include "chains/chain_event.h"
#include "chains/smf_format.h"

namespace elq::smf {
namespace {

// Chain Data1 is 16 bits: tempos faster than this are kept at it.
constexpr int64_t kFastestTempo = INT16_MAX;
// 2 to this power is the largest denominator that fits Data2.
constexpr int kLargestDenominatorPower = 14;

int64_t TempoFromMicroseconds(std::string_view data) {
    uint64_t micros = 0;
    for (const char c : data) {
        micros = micros > (UINT64_MAX >> 8) ? UINT64_MAX : (micros << 8) | static_cast<uint8_t>(c);
    }
    if (micros == 0) return kFastestTempo;
    const double perMinute = static_cast<double>(kMicrosecondsPerMinute) / micros;
    return std::min(static_cast<int64_t>(RoundHalfEven(perMinute)), kFastestTempo);
}

}  // namespace

TrackDecoder::TrackDecoder(std::string_view bytes, size_t start, uint32_t length, int runningStatus)
    : cursor_(bytes, start), end_(start + length), runningStatus_(runningStatus) {}

TrackDecoder::Step TrackDecoder::ReadMeta() {
    int type = 0;
    std::string_view data;
    if (!cursor_.Byte(type) || !cursor_.CountedRun(data)) return Step::kUnreadable;
    // Empty metas (End of Track among them) leave no trace; types above 127 are not metas.
    if (data.empty() || type > kHighestMetaType) return Step::kNoTrace;
    switch (type) {
        case kMetaTimeSignature:
            return ReadTimeSignature(data);
        case kMetaTempo:
            return Keep(elq::kMetaTempo, static_cast<int>(TempoFromMicroseconds(data)), 0);
        default:
            return Keep(type, 0, 0, IsTextMeta(type) ? TextForm::kBytes : TextForm::kHex, data);
    }
}

TrackDecoder::Step TrackDecoder::ReadTimeSignature(std::string_view data) {
    if (data.size() < 2) return Step::kNoTrace;
    const int numerator = static_cast<uint8_t>(data[0]);
    const int power = static_cast<uint8_t>(data[1]);
    if (power > kLargestDenominatorPower) return Step::kUnreadable;
    return Keep(elq::kMetaTimeSignature, numerator, 1 << power);
}

TrackDecoder::Step TrackDecoder::ReadSysEx() {
    std::string_view data;
    if (!cursor_.CountedRun(data)) return Step::kUnreadable;
    // The last byte is the closing F7, which the writer adds again.
    if (!data.empty()) data.remove_suffix(1);
    return Keep(kStatusSysEx, 0, 0, TextForm::kHex, data);
}

}  // namespace elq::smf
