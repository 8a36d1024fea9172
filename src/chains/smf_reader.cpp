#include "chains/smf_reader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/hex_text.h"
#include "base/safe_file.h"
#include "chains/smf_byte_cursor.h"
#include "chains/smf_format.h"
#include "chains/smf_track_decoder.h"
#include "chains/track_merge.h"

namespace elq {
namespace {

using smf::TextForm;
using smf::TrackDecoder;

// Where a track chunk's events lie and the running status the track before left for it.
struct TrackChunk {
    size_t start = 0;
    uint32_t length = 0;
    int runningStatus = 0;
};

// Reads a file's header and finds its track chunks, decoding each once to learn where it ends,
// what running status it hands on and whether it is damaged. Sets the chain header's FileType,
// FileName and Division as it meets them.
class SmfParser {
  public:
    SmfParser(std::string_view bytes, ChainHeader& header, const std::string& path)
        : bytes_(bytes), cursor_(bytes), header_(header), path_(path) {}

    SmfReadStatus Read() {
        std::string_view tag;
        if (!cursor_.Take(smf::kTagSize, tag) || tag != smf::kHeaderTag) {
            return SmfReadStatus::kNotMidiFile;
        }
        uint32_t headerLength = 0, format = 0, tracks = 0, division = 0;
        if (!cursor_.Number(4, headerLength) || !cursor_.Number(2, format)) {
            return SmfReadStatus::kDamaged;
        }
        if (format > smf::kHighestFormat) return SmfReadStatus::kUnsupportedFormat;
        header_.FileType = static_cast<int16_t>(format);
        header_.FileName = path_;
        if (!cursor_.Number(2, tracks) || !cursor_.Number(2, division)) {
            return SmfReadStatus::kDamaged;
        }
        if ((division & smf::kSmpteDivisionBit) != 0) {
            header_.Division = static_cast<int32_t>(division);
            return SmfReadStatus::kSmpteDivision;
        }
        // No music has 0 ticks a quarter note; the chain takes the division it will be saved
        // with, so that bars and time signatures are placed as the saved file will place them.
        header_.Division = division != 0 ? static_cast<int32_t>(division) : ChainHeader{}.Division;
        std::string_view rest;
        if (headerLength > smf::kHeaderLength &&
            !cursor_.Take(headerLength - smf::kHeaderLength, rest)) {
            return SmfReadStatus::kDamaged;
        }
        return FindTracks(tracks);
    }

    // The chunks found; after damage the damaged one is the last.
    const std::vector<TrackChunk>& Chunks() const { return chunks_; }

    // Why a file read whole was still damaged: its header or a track length did not match the
    // chunks. Empty otherwise.
    const std::string& MismatchNote() const { return mismatch_note_; }

  private:
    // Every track chunk there is: the header's count is a claim, as each track's length is.
    SmfReadStatus FindTracks(uint32_t declared) {
        chunks_.reserve(std::min<size_t>(declared, bytes_.size() / 8));
        bool lengthMismatch = false;
        for (;;) {
            if (!SkipToTrackChunk()) return SmfReadStatus::kDamaged;
            if (cursor_.AtEnd()) break;
            if (chunks_.size() == size_t{smf::kMaxTrackChunks} || !AddChunk())
                return SmfReadStatus::kDamaged;
            // A chunk that fills the file and holds no track tag is the last: its events are
            // decoded once, while merging, where its damage shows too.
            if (EndsTheFile(chunks_.back())) break;
            if (!PassChunkEvents(lengthMismatch)) return SmfReadStatus::kDamaged;
        }
        if (chunks_.size() != declared) {
            mismatch_note_ = "its header declares " + std::to_string(declared) + " track" +
                             (declared == 1 ? "" : "s") + " but " + std::to_string(chunks_.size()) +
                             " follow";
        } else if (lengthMismatch) {
            mismatch_note_ = "a track's length does not match its events";
        } else {
            return SmfReadStatus::kRead;
        }
        return SmfReadStatus::kDamaged;
    }

    // Moves past chunks of other kinds and past the "MTrk" tag of the next track chunk.
    // Goes to the end when the file ends between chunks, and at bytes that are no chunk and
    // hold no track tag either (the padding some transfers add). Empty chunks are skipped like
    // others.
    bool SkipToTrackChunk() {
        for (;;) {
            const size_t start = cursor_.Pos();
            std::string_view tag, body;
            uint32_t length = 0;
            if (smf::OnlyZerosFrom(bytes_, start)) return ToEnd();
            const bool whole =
                cursor_.Take(smf::kTagSize, tag) &&
                (tag == smf::kTrackTag ||
                 (cursor_.Number(smf::kChunkLengthSize, length) && cursor_.Take(length, body)));
            if (whole && tag == smf::kTrackTag) return true;
            if (!whole)
                return bytes_.find(smf::kTrackTag, start) == std::string_view::npos && ToEnd();
        }
    }

    bool ToEnd() {
        cursor_ = smf::ByteCursor(bytes_, bytes_.size());
        return true;
    }

    bool EndsTheFile(const TrackChunk& chunk) const {
        return chunk.start + chunk.length == bytes_.size() &&
               bytes_.find(smf::kTrackTag, chunk.start) == std::string_view::npos;
    }

    // Moves past the events of the last chunk found; false when one cannot be read. Notes in
    // mismatch when the chunk's length was wrong.
    bool PassChunkEvents(bool& mismatch) {
        const TrackChunk& chunk = chunks_.back();
        TrackDecoder decoder(bytes_, chunk.start, chunk.length, chunk.runningStatus);
        while (decoder.Next()) {
            // only where the chunk ends and what it leaves behind count here
        }
        running_status_ = decoder.RunningStatus();
        cursor_ = smf::ByteCursor(bytes_, decoder.Pos());
        mismatch = mismatch || decoder.LengthMismatch();
        return !decoder.Damaged();
    }

    // Records the chunk whose length comes next, without going through its events.
    bool AddChunk() {
        uint32_t length = 0;
        if (!cursor_.Number(smf::kChunkLengthSize, length)) return false;
        chunks_.push_back({cursor_.Pos(), length, running_status_});
        return true;
    }

    std::string_view bytes_;
    smf::ByteCursor cursor_;
    ChainHeader& header_;
    const std::string& path_;
    std::vector<TrackChunk> chunks_;
    std::string mismatch_note_;
    // The status of the last channel message, kept across events and tracks.
    int running_status_ = 0;
};

std::string TextOf(const smf::TrackEvent& e) {
    switch (e.form) {
        case TextForm::kBytes:
            return std::string(e.data);
        case TextForm::kPacket: {
            std::string packet(1, static_cast<char>(e.lead));
            packet.append(e.data);
            return ToHexText(packet);
        }
        default:
            return ToHexText(e.data);
    }
}

// Puts an event read into the chain. The merge hands events over in time order, and every
// event keeps the time its file gives it, so each one goes at the chain's end.
void StoreEvent(ChainStore& store, int chain, const smf::TrackEvent& e, const std::string& text,
                int track) {
    store.InsertAfter(chain, store.Last(chain), e.ticks, e.status, e.data1, e.data2, text,
                      kNoPointer, track, true);
}

// Each track's End of Track time, and the latest of them as the chain's end.
void KeepTrackEnds(ChainStore& store, int chain, const std::vector<TrackDecoder>& tracks) {
    ChainHeader& header = store.Header(chain);
    header.TrackEnds.clear();
    header.TrackEnds.reserve(tracks.size());
    header.EndTicks = store.Event(store.Last(chain)).Ticks;
    for (const TrackDecoder& track : tracks) {
        const auto kept = static_cast<int32_t>(std::clamp<int64_t>(track.EndTicks(), 0, INT32_MAX));
        header.TrackEnds.push_back(kept);
        header.EndTicks = std::max(header.EndTicks, kept);
    }
}

// Puts the events of the chunks into chain, merged by time, so that each event lands right
// after the one before. Returns kPoolFull when the store ran out of room (what went in stays),
// kDamaged when the last chunk holds an unreadable event, otherwise found.
SmfReadStatus StoreMerged(ChainStore& store, int chain, std::string_view bytes,
                          const std::vector<TrackChunk>& chunks, SmfReadStatus found) {
    std::vector<TrackDecoder> tracks;
    tracks.reserve(chunks.size());
    for (const TrackChunk& c : chunks)
        tracks.emplace_back(bytes, c.start, c.length, c.runningStatus);
    const std::string noText;
    std::string text;
    store.Header(chain).Cursor = chain;
    auto keepEnds = [&] {
        store.Header(chain).Cursor = store.Last(chain);
        KeepTrackEnds(store, chain, tracks);
    };
    try {
        MergeTracks(tracks, [&](size_t track, const TrackDecoder& decoder) {
            const smf::TrackEvent& e = decoder.Event();
            const std::string& eventText = e.form == TextForm::kNone ? noText : (text = TextOf(e));
            StoreEvent(store, chain, e, eventText, static_cast<int>(track) + 1);
        });
    } catch (const PoolFullError&) {
        keepEnds();
        return SmfReadStatus::kPoolFull;
    }
    keepEnds();
    return !tracks.empty() && tracks.back().Damaged() ? SmfReadStatus::kDamaged : found;
}

std::string MessageFor(SmfReadStatus status, const std::string& path) {
    switch (status) {
        case SmfReadStatus::kRead:
        case SmfReadStatus::kCannotOpen:
            return {};
        case SmfReadStatus::kDamaged:
            return "The MIDI file " + path +
                   " is damaged: only the events before the damage were read.";
        case SmfReadStatus::kPoolFull:
            return "The MIDI file " + path +
                   " is too large: only the events that fitted into the chains were read.";
        case SmfReadStatus::kNotMidiFile:
            return "The file " + path + " is not a MIDI file.";
        case SmfReadStatus::kUnsupportedFormat:
            return "Only midi file types 0 and 1 are supported.";
        case SmfReadStatus::kSmpteDivision:
            return "Only midifiles with metrical time resolution 1 are supported.";
    }
    return {};
}

bool KeepsEvents(SmfReadStatus status) {
    return status == SmfReadStatus::kRead || status == SmfReadStatus::kDamaged ||
           status == SmfReadStatus::kPoolFull;
}

// Pairs the notes of what was read; a pool too full even for that leaves the chain empty.
bool PairWhatWasRead(ChainStore& store, int chain) {
    try {
        store.PairNotes(chain);
        return true;
    } catch (const PoolFullError&) {
        store.ClearChain(chain);
        return false;
    }
}

}  // namespace

SmfReadResult ReadMidiBytes(ChainStore& store, int chain, std::string_view bytes,
                            const std::string& path) {
    if (!ChainStore::IsDataChain(chain)) return {CodedStatus(SmfReadStatus::kCannotOpen), false};
    store.ClearChain(chain);
    SmfReadResult result;
    SmfParser parser(bytes, store.Header(chain), path);
    const SmfReadStatus found = parser.Read();
    const SmfReadStatus stored = StoreMerged(store, chain, bytes, parser.Chunks(), found);
    // A file read whole whose chunks disagree with its header is damaged all the same: what the
    // claims and the chunks make of it cannot both be saved back.
    const std::string& note = parser.MismatchNote();
    result.status = CodedStatus(stored, stored == found && !note.empty()
                                            ? "The MIDI file " + path + " is damaged: " + note +
                                                  "; every event found was read."
                                            : MessageFor(stored, path));
    result.loaded = KeepsEvents(stored) && PairWhatWasRead(store, chain);
    ChainHeader& header = store.Header(chain);
    header.Changed = false;
    if (result.loaded && stored != SmfReadStatus::kRead) header.PartialSource = path;
    return result;
}

SmfReadResult LoadMidiFile(ChainStore& store, int chain, const std::string& path) {
    // A file is told by its first bytes before it is read whole: a walk through a folder of
    // recordings or videos reads four bytes of each.
    std::string bytes;
    Status file = ReadFileStart(path, smf::kHeaderTag.size(), bytes);
    if (file.ok() && bytes == smf::kHeaderTag) file = ReadFileBytes(path, bytes);
    if (!file.ok()) {
        store.ClearChain(chain);
        return {CodedStatus(SmfReadStatus::kCannotOpen, file.message()), false};
    }
    return ReadMidiBytes(store, chain, bytes, path);
}

}  // namespace elq
