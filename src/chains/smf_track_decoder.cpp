#include "chains/smf_track_decoder.h"

#include <algorithm>

#include "chains/chain_event.h"
#include "chains/meta_values.h"
#include "chains/smf_format.h"

namespace elq::smf {
namespace {

// 2 to this power is the largest denominator that fits Data2.
constexpr int kLargestDenominatorPower = 14;

}  // namespace

TrackDecoder::TrackDecoder(std::string_view bytes, size_t start, uint32_t length, int runningStatus)
    : cursor_(bytes, start), end_(start + length), running_status_(runningStatus) {}

TrackDecoder::Step TrackDecoder::ReadMeta() {
    int type = 0;
    std::string_view data;
    if (!cursor_.Byte(type) || !cursor_.CountedRun(data)) return Step::kUnreadable;
    // End of Track leaves its time, not an event; types above 127 are not metas. An empty Text
    // event says nothing (the writer bridges gaps too long for one delta with them); other
    // empty metas stay, an empty track name among them.
    if (type == kMetaEndOfTrack || type > kHighestMetaType) return Step::kNoTrace;
    if (type == elq::kMetaText && data.empty()) return Step::kNoTrace;
    switch (type) {
        case kMetaTimeSignature:
            return ReadTimeSignature(data);
        case kMetaTempo:
            // No time passes at a tempo of 0 microseconds: nothing can play it.
            if (MicrosecondsOf(data) == 0) return Step::kNoTrace;
            return Keep(elq::kMetaTempo, TempoFromMicrosecondBytes(data), 0, TextForm::kHex, data);
        default:
            return Keep(type, 0, 0, IsTextMeta(type) ? TextForm::kBytes : TextForm::kHex, data);
    }
}

TrackDecoder::Step TrackDecoder::ReadTimeSignature(std::string_view data) {
    if (data.size() < 2) return Step::kNoTrace;
    const int numerator = static_cast<uint8_t>(data[0]);
    const int power = static_cast<uint8_t>(data[1]);
    if (power > kLargestDenominatorPower) return Step::kUnreadable;
    return Keep(elq::kMetaTimeSignature, numerator, 1 << power, TextForm::kHex, data);
}

// The packet is kept as the file has it: F0 and its bytes (with the closing F7 when it has one),
// or F7 and the bytes of a continuation or an escape.
TrackDecoder::Step TrackDecoder::ReadSysEx(int lead) {
    std::string_view data;
    if (!cursor_.CountedRun(data)) return Step::kUnreadable;
    const Step step = Keep(kStatusSysEx, 0, 0, TextForm::kPacket, data);
    event_.lead = lead;
    return step;
}

}  // namespace elq::smf
