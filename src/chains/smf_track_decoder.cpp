#include "chains/smf_track_decoder.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "chains/chain_event.h"
#include "chains/meta_values.h"
#include "chains/smf_format.h"

namespace elq::smf {
namespace {

// 2 to this power is the largest denominator that fits Data2.
constexpr int kLargestDenominatorPower = 14;

}  // namespace

TrackDecoder::TrackDecoder(std::string_view bytes, size_t start, uint32_t length, int runningStatus)
    : bytes_(bytes), cursor_(bytes, start), end_(start + length), running_status_(runningStatus) {}

bool TrackDecoder::AtChunkBoundary() const {
    const size_t pos = cursor_.Pos();
    if (OnlyZerosFrom(bytes_, pos)) return true;
    if (bytes_.size() - pos < kTagSize) return false;
    return std::all_of(bytes_.begin() + static_cast<std::ptrdiff_t>(pos),
                       bytes_.begin() + static_cast<std::ptrdiff_t>(pos) + kTagSize,
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

// Events after End of Track inside the chunk are read as they always were; but a length that
// reaches over the next track chunk, or past the file's end or into its padding, claims more
// than the track holds.
void TrackDecoder::AtEndOfTrack() {
    ended_ = true;
    if (past_claim_) {
        stopped_ = true;
        return;
    }
    const size_t pos = cursor_.Pos();
    if (pos >= end_) return;
    if (OnlyZerosFrom(bytes_, pos) || bytes_.substr(pos, kTagSize) == kTrackTag) {
        mismatch_ = true;
        stopped_ = true;
    }
}

// At the claimed end: an event that ran past it, or a track that has not ended and is followed
// by more events rather than a chunk, means the length claimed too little. The track then
// reads on to its End of Track.
bool TrackDecoder::GoesPastClaimedEnd() {
    if (cursor_.Pos() != end_) mismatch_ = true;
    if (ended_ || AtChunkBoundary()) return false;
    mismatch_ = true;
    past_claim_ = true;
    end_ = bytes_.size();
    return true;
}

TrackDecoder::Step TrackDecoder::ReadMeta() {
    int type = 0;
    std::string_view data;
    if (!cursor_.Byte(type) || !cursor_.CountedRun(data)) return Step::kUnreadable;
    // End of Track leaves its time, not an event; types above 127 are not metas. An empty Text
    // event says nothing (the writer bridges gaps too long for one delta with them); other
    // empty metas stay, an empty track name among them.
    if (type == kMetaEndOfTrack) return Step::kEndOfTrack;
    if (type > kHighestMetaType) return Step::kNoTrace;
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
