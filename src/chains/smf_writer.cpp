#include "chains/smf_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "base/hex_text.h"
#include "base/numbers.h"
#include "base/safe_file.h"
#include "chains/meta_values.h"
#include "chains/smf_format.h"
#include "chains/smf_varlen.h"

namespace elq {
namespace {

constexpr int kDefaultTempo = 120;
constexpr int32_t kHighestTicksDivision = 0x7FFF;  // higher divisions count SMPTE frames
// Tracks below this find their chunk in a table; the rare others in a map.
constexpr int32_t kTableTracks = 1 << 16;

void AppendByte(std::string& out, int value) {
    out.push_back(static_cast<char>(value));
}

void AppendNumber(std::string& out, uint32_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        AppendByte(out, (value >> shift) & 0xFF);
}

int DataByte(int value) {
    return std::clamp(value, 0, int{smf::kHighestDataByte});
}

// The exponent of a denominator that is a power of two; other denominators are written as 16.
int DenominatorPower(int denominator) {
    for (int power = 0; power < 15; ++power) {
        if (denominator == 1 << power) return power;
    }
    return 4;
}

// Data beyond the longest length a file can state is cut off.
std::string_view Storable(std::string_view data, size_t room = smf::kMaxVarLen) {
    return data.substr(0, room);
}

void AppendMeta(std::string& out, int type, std::string_view data) {
    data = Storable(data);
    AppendByte(out, smf::kMetaEvent);
    AppendByte(out, type);
    smf::AppendVarLen(out, static_cast<uint32_t>(data.size()));
    out += data;
}

// The microseconds the file had while they still give the tempo shown; otherwise those of the
// tempo shown, in the fewest big-endian bytes that hold them.
void AppendTempo(std::string& out, ChainEvent& event) {
    std::string bytes = KeptTempoBytes(event);
    if (bytes.empty()) {
        if (event.Data1 <= 0) event.Data1 = kDefaultTempo;
        const double micros = static_cast<double>(smf::kMicrosecondsPerMinute) / event.Data1;
        const auto value = static_cast<uint32_t>(RoundHalfEven(micros));
        int size = 1;
        while (size < 4 && (value >> (8 * size)) != 0)
            ++size;
        AppendNumber(bytes, value, size);
    }
    AppendMeta(out, smf::kMetaTempo, bytes);
}

// The bytes the file had while they still give the signature shown; otherwise the signature
// shown with the clocks per click and 32nds the file had (24 and 8 for a new one).
void AppendTimeSignature(std::string& out, const ChainEvent& event) {
    const std::string kept = HexTextToBytes(event.Text);
    const bool same = kept.size() >= 2 && static_cast<uint8_t>(kept[0]) == event.Data1 &&
                      static_cast<uint8_t>(kept[1]) < 15 &&
                      1 << static_cast<uint8_t>(kept[1]) == event.Data2;
    if (same) {
        AppendMeta(out, smf::kMetaTimeSignature, kept);
        return;
    }
    const SignatureClocks clocks = KeptSignatureClocks(event);
    std::string bytes;
    AppendByte(bytes, std::clamp<int>(event.Data1, 0, 255));
    AppendByte(bytes, DenominatorPower(event.Data2));
    AppendByte(bytes, clocks.clocksPerClick);
    AppendByte(bytes, clocks.thirtySeconds);
    AppendMeta(out, smf::kMetaTimeSignature, bytes);
}

// A packet that starts with its own F0 or F7 (or another system status but FF, which would
// read as a meta) is written as it stands; other bytes are one message that the F0 and F7
// are put around.
void AppendSysEx(std::string& out, std::string_view bytes) {
    const bool packet = !bytes.empty() && static_cast<uint8_t>(bytes[0]) >= smf::kSysExStart &&
                        static_cast<uint8_t>(bytes[0]) != smf::kMetaEvent;
    if (packet) {
        const std::string_view data = Storable(bytes.substr(1));
        out += bytes[0];
        smf::AppendVarLen(out, static_cast<uint32_t>(data.size()));
        out += data;
        return;
    }
    bytes = Storable(bytes, smf::kMaxVarLen - 1);  // room for the F7
    AppendByte(out, smf::kSysExStart);
    smf::AppendVarLen(out, static_cast<uint32_t>(bytes.size() + 1));
    out += bytes;
    AppendByte(out, smf::kSysExEnd);
}

// True for the chain events that have a form in a file. System messages (240 and above) have
// none: their bytes would be read back as something else. An End of Track in the middle would
// end the track there; every track gets its own at the end.
bool IsWritten(int status) {
    return (status >= smf::kNoteOffBase && status < smf::kFirstSystemStatus) ||
           (status >= 0 && status <= smf::kHighestMetaType && status != smf::kMetaEndOfTrack) ||
           status == kStatusSysEx;
}

// Appends the event's bytes after its delta.
void AppendEventBytes(std::string& out, ChainEvent& event) {
    const int status = event.Status;
    if (status >= smf::kNoteOffBase) {
        AppendByte(out, status);
        AppendByte(out, DataByte(event.Data1));
        if (!smf::HasOneDataByte(status)) AppendByte(out, DataByte(event.Data2));
    } else if (status == kMetaTempo) {
        AppendTempo(out, event);
    } else if (status == kMetaTimeSignature) {
        AppendTimeSignature(out, event);
    } else if (IsTextMeta(status)) {
        AppendMeta(out, status, event.Text);
    } else if (status == kStatusSysEx) {
        AppendSysEx(out, HexTextToBytes(event.Text));
    } else {
        AppendMeta(out, status, HexTextToBytes(event.Text));
    }
}

// Track data of one chunk as it is being built.
struct TrackData {
    int32_t track = 0;
    std::string bytes;
    int64_t ticks = 0;  // the time the track has reached
    int32_t end = 0;    // its End of Track time as kept; later when its events go on longer
};

// Writes the delta up to ticks. Times before 0, or before the track's time (a chain out of
// order), are written at the track's time. A gap longer than one delta can state is bridged by
// empty text events, which readers pass over.
void AppendDelta(TrackData& track, int32_t ticks) {
    int64_t delta = std::max<int64_t>(ticks - track.ticks, 0);
    track.ticks += delta;
    for (; delta > smf::kMaxVarLen; delta -= smf::kMaxVarLen) {
        smf::AppendVarLen(track.bytes, smf::kMaxVarLen);
        AppendMeta(track.bytes, kMetaText, {});
    }
    smf::AppendVarLen(track.bytes, static_cast<uint32_t>(delta));
}

void AppendEvent(TrackData& track, ChainEvent& event) {
    AppendDelta(track, event.Ticks);
    AppendEventBytes(track.bytes, event);
}

// A chain whose FileType or Division no file can have is written as format 0 and with the
// usual division.
void AppendHeader(std::string& out, int fileType, int chunks, int32_t division) {
    if (division < 1 || division > kHighestTicksDivision) division = ChainHeader{}.Division;
    out += smf::kHeaderTag;
    AppendNumber(out, smf::kHeaderLength, 4);
    AppendNumber(out, fileType == 1 ? 1 : 0, 2);
    AppendNumber(out, static_cast<uint32_t>(chunks), 2);
    AppendNumber(out, static_cast<uint32_t>(division), 2);
}

void AppendTrackChunk(std::string& out, TrackData& track) {
    AppendDelta(track, track.end);
    std::string& data = track.bytes;
    AppendByte(data, smf::kMetaEvent);
    AppendByte(data, smf::kMetaEndOfTrack);
    AppendByte(data, 0);
    out += smf::kTrackTag;
    AppendNumber(out, static_cast<uint32_t>(data.size()), smf::kChunkLengthSize);
    out += data;
}

// One chunk with every event of the chain, ending where the chain ends.
std::vector<TrackData> BuildSingleTrack(ChainStore& store, int chain) {
    std::vector<TrackData> tracks(1);
    tracks[0].end = store.Header(chain).EndTicks;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        ChainEvent& event = store.Event(p);
        if (IsWritten(event.Status)) AppendEvent(tracks[0], event);
    }
    return tracks;
}

// The chunk of each track number, made as numbers are met; at most as many as a file holds.
class ChunkTable {
  public:
    explicit ChunkTable(std::vector<TrackData>& tracks) : tracks_(tracks) {}

    // The index of track's chunk, or kNone when the file has no room for another.
    int32_t Of(int32_t track) {
        const bool inTable = track >= 0 && track < kTableTracks;
        int32_t found = kNone;
        if (inTable) {
            // The table grows to the highest track met: most files have a few.
            if (static_cast<size_t>(track) >= table_.size())
                table_.resize(static_cast<size_t>(track) + 1, kNone);
            found = table_[static_cast<size_t>(track)];
        } else if (const auto it = others_.find(track); it != others_.end()) {
            found = it->second;
        }
        if (found != kNone || tracks_.size() >= size_t{smf::kMaxTrackChunks}) return found;
        found = static_cast<int32_t>(tracks_.size());
        tracks_.push_back({track, {}, 0, 0});
        if (inTable) {
            table_[static_cast<size_t>(track)] = found;
        } else {
            others_[track] = found;
        }
        return found;
    }

    static constexpr int32_t kNone = -1;

  private:
    std::vector<TrackData>& tracks_;
    std::vector<int32_t> table_;
    std::unordered_map<int32_t, int32_t> others_;
};

// One chunk per track: the tracks the file had (empty ones too) and every track number the
// chain's events carry, in ascending order; each ends where its file track ended, or with its
// last event. Numbers beyond the most chunks a file can hold are not written.
std::vector<TrackData> BuildTracksByNumber(ChainStore& store, int chain) {
    const std::vector<int32_t>& ends = store.Header(chain).TrackEnds;
    std::vector<TrackData> tracks;
    ChunkTable chunks(tracks);
    for (size_t t = 0; t < ends.size(); ++t) {
        const int32_t chunk = chunks.Of(static_cast<int32_t>(t) + 1);
        if (chunk != ChunkTable::kNone) tracks[static_cast<size_t>(chunk)].end = ends[t];
    }
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        ChainEvent& event = store.Event(p);
        const int32_t chunk = chunks.Of(event.Track);
        if (chunk != ChunkTable::kNone && IsWritten(event.Status))
            AppendEvent(tracks[static_cast<size_t>(chunk)], event);
    }
    std::sort(tracks.begin(), tracks.end(),
              [](const TrackData& a, const TrackData& b) { return a.track < b.track; });
    return tracks;
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// True when path is the file the chain holds only part of (a link to it included).
bool IsPartialSource(const ChainStore& store, int chain, const std::string& path) {
    const std::string& source = store.Header(chain).PartialSource;
    std::error_code error;
    return !source.empty() && std::filesystem::equivalent(path, source, error);
}

}  // namespace

std::vector<int> ListTracks(const ChainStore& store, int chain) {
    std::vector<TrackData> tracks;
    ChunkTable chunks(tracks);
    for (size_t t = 1; t <= store.Header(chain).TrackEnds.size(); ++t)
        chunks.Of(static_cast<int32_t>(t));
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next)
        chunks.Of(store.Event(p).Track);
    std::vector<int> numbers;
    numbers.reserve(tracks.size());
    for (const TrackData& track : tracks)
        numbers.push_back(track.track);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

int TrackListLength(const ChainStore& store, int chain) {
    constexpr int kShortest = 127;
    int64_t highest = std::max<int64_t>(kShortest, store.Header(chain).TrackEnds.size());
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next)
        highest = std::max<int64_t>(highest, store.Event(p).Track);
    return static_cast<int>(std::min<int64_t>(highest, smf::kMaxTrackChunks));
}

std::string BuildMidiBytes(ChainStore& store, int chain) {
    ChainHeader& header = store.Header(chain);
    std::vector<TrackData> tracks =
        header.FileType == 1 ? BuildTracksByNumber(store, chain) : BuildSingleTrack(store, chain);
    if (tracks.size() == 1) tracks[0].end = std::max(tracks[0].end, header.EndTicks);
    header.Cursor = chain;
    std::string out;
    size_t total = 14;
    for (const TrackData& track : tracks)
        total += track.bytes.size() + 12;
    out.reserve(total);
    AppendHeader(out, header.FileType, static_cast<int>(tracks.size()), header.Division);
    for (TrackData& track : tracks)
        AppendTrackChunk(out, track);
    return out;
}

std::string MidiFilePath(const std::string& path) {
    const size_t first = path.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    std::string trimmed = path.substr(first, path.find_last_not_of(' ') - first + 1);
    const size_t nameStart = trimmed.rfind('/') + 1;  // 0 when there is no folder
    if (trimmed.find('.', nameStart) == std::string::npos) trimmed += ".mid";
    return trimmed;
}

SmfWriteResult WriteMidiFile(ChainStore& store, int chain, const std::string& path,
                             const std::function<bool(const std::string&)>& mayReplace) {
    SmfWriteResult result;
    result.path = MidiFilePath(path);
    if (result.path.empty()) {
        result.status = CodedStatus(SmfWriteStatus::kNoPath);
        return result;
    }
    if (IsPartialSource(store, chain, result.path)) {
        result.status = CodedStatus(
            SmfWriteStatus::kFailed,
            "Chain " + std::to_string(chain) + " holds only part of " + result.path +
                ", which could not be read whole: it is not saved over that file, as the rest "
                "would be lost (save it under another name).");
        return result;
    }
    if (FileExists(result.path) && !mayReplace(result.path)) {
        result.status = CodedStatus(SmfWriteStatus::kDeclined);
        return result;
    }
    const Status written = WriteFileSafely(result.path, BuildMidiBytes(store, chain));
    if (!written.ok()) {
        result.status = CodedStatus(SmfWriteStatus::kFailed, written.message());
        return result;
    }
    store.Header(chain).FileName = result.path;
    return result;
}

}  // namespace elq
