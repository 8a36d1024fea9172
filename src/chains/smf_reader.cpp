#include "chains/smf_reader.h"

#include <algorithm>
#include <cstdint>

#include "base/hex_text.h"
#include "base/numbers.h"
#include "base/safe_file.h"
#include "chains/smf_format.h"
#include "chains/smf_varlen.h"

namespace elq {
namespace {

// Chain Data1 is 16 bits: tempos faster than this are kept at it.
constexpr int64_t kFastestTempo = INT16_MAX;
// 2 to this power is the largest denominator that fits Data2.
constexpr int kLargestDenominatorPower = 14;

// Reads big-endian numbers and byte runs from a buffer; every read checks the end first.
class ByteCursor {
  public:
    explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

    size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    bool Byte(int& value) {
        if (AtEnd()) return false;
        value = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool Number(int size, uint32_t& value) {
        std::string_view run;
        if (!Take(static_cast<uint64_t>(size), run)) return false;
        value = 0;
        for (const char c : run)
            value = (value << 8) | static_cast<uint8_t>(c);
        return true;
    }
    bool Take(uint64_t count, std::string_view& run) {
        if (count > bytes_.size() - pos_) return false;
        run = bytes_.substr(pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
        return true;
    }
    bool VarLen(uint64_t& value) { return smf::ReadVarLen(bytes_, pos_, value); }
    // A variable-length count followed by that many bytes.
    bool CountedRun(std::string_view& run) {
        uint64_t count = 0;
        return VarLen(count) && Take(count, run);
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

int64_t TempoFromMicroseconds(std::string_view data) {
    uint64_t micros = 0;
    for (const char c : data) {
        micros = micros > (UINT64_MAX >> 8) ? UINT64_MAX : (micros << 8) | static_cast<uint8_t>(c);
    }
    if (micros == 0) return kFastestTempo;
    const double perMinute = static_cast<double>(smf::kMicrosecondsPerMinute) / micros;
    return std::min(static_cast<int64_t>(RoundHalfEven(perMinute)), kFastestTempo);
}

// One reading of a file into a chain.
class SmfParser {
  public:
    SmfParser(ChainStore& store, int chain, std::string_view bytes, const std::string& path)
        : store_(store), chain_(chain), cursor_(bytes), path_(path) {}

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
        ChainHeader& header = store_.Header(chain_);
        header.FileType = static_cast<int16_t>(format);
        header.FileName = path_;
        if (!cursor_.Number(2, tracks) || !cursor_.Number(2, division)) {
            return SmfReadStatus::kDamaged;
        }
        header.Division = static_cast<int32_t>(division);
        if ((division & smf::kSmpteDivisionBit) != 0) return SmfReadStatus::kSmpteDivision;
        std::string_view rest;
        if (headerLength > smf::kHeaderLength &&
            !cursor_.Take(headerLength - smf::kHeaderLength, rest)) {
            return SmfReadStatus::kDamaged;
        }
        return ReadTracks(static_cast<int>(tracks));
    }

  private:
    SmfReadStatus ReadTracks(int tracks) {
        for (int track = 1; track <= tracks; ++track) {
            if (!SkipToTrackChunk()) return SmfReadStatus::kDamaged;
            // A file that stops cleanly between chunks simply has fewer tracks than it says.
            if (cursor_.AtEnd()) return SmfReadStatus::kRead;
            if (!ReadTrackChunk(track)) return SmfReadStatus::kDamaged;
        }
        return SmfReadStatus::kRead;
    }

    // Moves past chunks of other kinds and past the "MTrk" tag of the next track chunk.
    // Stays at the end when the file ends between chunks. Empty chunks are skipped like others.
    bool SkipToTrackChunk() {
        for (;;) {
            if (cursor_.AtEnd()) return true;
            std::string_view tag, body;
            uint32_t length = 0;
            if (!cursor_.Take(smf::kTagSize, tag)) return false;
            if (tag == smf::kTrackTag) return true;
            if (!cursor_.Number(smf::kChunkLengthSize, length) || !cursor_.Take(length, body)) {
                return false;
            }
        }
    }

    bool ReadTrackChunk(int track) {
        uint32_t length = 0;
        if (!cursor_.Number(smf::kChunkLengthSize, length)) return false;
        const size_t start = cursor_.Pos();
        int64_t ticks = 0;
        // Each track starts at time 0: searching from the head is the short way there.
        store_.Header(chain_).Cursor = chain_;
        while (cursor_.Pos() - start < length) {
            if (!ReadEvent(track, ticks)) return false;
        }
        return true;
    }

    bool ReadEvent(int track, int64_t& ticks) {
        uint64_t delta = 0;
        int first = 0;
        if (!cursor_.VarLen(delta) || !cursor_.Byte(first)) return false;
        if (delta > static_cast<uint64_t>(INT32_MAX - ticks)) return false;
        ticks += static_cast<int64_t>(delta);
        const auto at = static_cast<int32_t>(ticks);
        if (first == smf::kMetaEvent) return ReadMeta(track, at);
        if (first < smf::kFirstSystemStatus) return ReadChannelMessage(first, track, at);
        return ReadSysEx(track, at);
    }

    bool ReadMeta(int track, int32_t ticks) {
        int type = 0;
        std::string_view data;
        if (!cursor_.Byte(type) || !cursor_.CountedRun(data)) return false;
        // Empty metas (End of Track among them) leave no trace; types above 127 are not metas.
        if (data.empty() || type > smf::kHighestMetaType) return true;
        switch (type) {
            case smf::kMetaTimeSignature:
                return ReadTimeSignature(data, track, ticks);
            case smf::kMetaTempo:
                Store(ticks, kMetaTempo, static_cast<int>(TempoFromMicroseconds(data)), 0, noText_,
                      track);
                return true;
            default:
                Store(ticks, type, 0, 0, IsTextMeta(type) ? std::string(data) : ToHexText(data),
                      track);
                return true;
        }
    }

    bool ReadTimeSignature(std::string_view data, int track, int32_t ticks) {
        if (data.size() < 2) return true;
        const int numerator = static_cast<uint8_t>(data[0]);
        const int power = static_cast<uint8_t>(data[1]);
        if (power > kLargestDenominatorPower) return false;
        Store(ticks, kMetaTimeSignature, numerator, 1 << power, noText_, track);
        return true;
    }

    bool ReadChannelMessage(int first, int track, int32_t ticks) {
        int status = first, data1 = 0, data2 = 0;
        if ((first & smf::kStatusBit) != 0) {
            if (!cursor_.Byte(data1)) return false;
        } else {
            // A data byte with no status before it cannot be read.
            if (runningStatus_ == 0) return false;
            status = runningStatus_;
            data1 = first;
        }
        runningStatus_ = status;
        if (!smf::HasOneDataByte(status) && !cursor_.Byte(data2)) return false;
        if ((status & 0xF0) == smf::kNoteOnBase && data2 == 0) {
            status = smf::kNoteOffBase | (status & 0x0F);
        }
        Store(ticks, status, data1, data2, noText_, track);
        return true;
    }

    bool ReadSysEx(int track, int32_t ticks) {
        std::string_view data;
        if (!cursor_.CountedRun(data)) return false;
        // The last byte is the closing F7, which the writer adds again.
        if (!data.empty()) data.remove_suffix(1);
        Store(ticks, kStatusSysEx, 0, 0, ToHexText(data), track);
        return true;
    }

    void Store(int32_t ticks, int status, int data1, int data2, const std::string& text,
               int track) {
        const Pointer after = store_.FindPosition(ticks, chain_);
        store_.InsertAfter(chain_, after, ticks, status, data1, data2, text, kNoPointer, track,
                           true);
    }

    ChainStore& store_;
    const int chain_;
    ByteCursor cursor_;
    const std::string& path_;
    // The status of the last channel message, kept across events and tracks.
    int runningStatus_ = 0;
    const std::string noText_;
};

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
    if (!ChainStore::IsDataChain(chain)) return {SmfReadStatus::kCannotOpen, false, {}};
    store.ClearChain(chain);
    SmfReadResult result;
    try {
        result.status = SmfParser(store, chain, bytes, path).Read();
    } catch (const PoolFullError&) {
        result.status = SmfReadStatus::kPoolFull;
    }
    result.loaded = KeepsEvents(result.status) && PairWhatWasRead(store, chain);
    result.message = MessageFor(result.status, path);
    store.Header(chain).Changed = false;
    return result;
}

SmfReadResult LoadMidiFile(ChainStore& store, int chain, const std::string& path) {
    std::string bytes;
    const FileResult file = ReadFileBytes(path, bytes);
    if (!file.ok) {
        store.ClearChain(chain);
        return {SmfReadStatus::kCannotOpen, false, file.message};
    }
    return ReadMidiBytes(store, chain, bytes, path);
}

bool ReadMidiFile(ChainStore& store, int chain, const std::string& path, Prompts& prompts) {
    const SmfReadResult result = LoadMidiFile(store, chain, path);
    if (result.ShowsMessage()) prompts.ShowMessage(result.message, "");
    return result.loaded;
}

}  // namespace elq
