#include "chains/smf_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/hex_text.h"
#include "base/numbers.h"
#include "base/safe_file.h"
#include "chains/smf_format.h"
#include "chains/smf_varlen.h"

namespace elq {
namespace {

constexpr int kDefaultTempo = 120;
constexpr int kTrackSlots = 1 << 16;               // one per int16 track number
constexpr int32_t kHighestTicksDivision = 0x7FFF;  // higher divisions count SMPTE frames

size_t TrackSlot(int track) {
    return static_cast<size_t>(track - INT16_MIN);
}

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

// Microseconds per quarter note in the fewest big-endian bytes that hold them.
void AppendTempo(std::string& out, int tempo) {
    const double micros = static_cast<double>(smf::kMicrosecondsPerMinute) / tempo;
    const auto value = static_cast<uint32_t>(RoundHalfEven(micros));
    int size = 1;
    while (size < 4 && (value >> (8 * size)) != 0)
        ++size;
    AppendByte(out, smf::kMetaEvent);
    AppendByte(out, smf::kMetaTempo);
    AppendByte(out, size);
    AppendNumber(out, value, size);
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

void AppendSysEx(std::string& out, std::string_view data) {
    data = Storable(data, smf::kMaxVarLen - 1);  // room for the F7
    AppendByte(out, smf::kSysExStart);
    smf::AppendVarLen(out, static_cast<uint32_t>(data.size() + 1));
    out += data;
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
        if (event.Data1 <= 0) event.Data1 = kDefaultTempo;
        AppendTempo(out, event.Data1);
    } else if (status == kMetaTimeSignature) {
        AppendByte(out, smf::kMetaEvent);
        AppendByte(out, smf::kMetaTimeSignature);
        AppendByte(out, smf::kTimeSignatureLength);
        AppendByte(out, std::clamp<int>(event.Data1, 0, 255));
        AppendByte(out, DenominatorPower(event.Data2));
        AppendByte(out, smf::kClocksPerClick);
        AppendByte(out, smf::kThirtySecondsPerQuarter);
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
    int track = 0;
    std::string bytes;
    int64_t ticks = 0;  // the time the track has reached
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

void AppendTrackChunk(std::string& out, std::string& data) {
    AppendByte(data, 0);
    AppendByte(data, smf::kMetaEvent);
    AppendByte(data, smf::kMetaEndOfTrack);
    AppendByte(data, 0);
    out += smf::kTrackTag;
    AppendNumber(out, static_cast<uint32_t>(data.size()), smf::kChunkLengthSize);
    out += data;
}

// One chunk with every event of the chain.
std::vector<TrackData> BuildSingleTrack(ChainStore& store, int chain) {
    std::vector<TrackData> tracks(1);
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        ChainEvent& event = store.Event(p);
        if (IsWritten(event.Status)) AppendEvent(tracks[0], event);
    }
    return tracks;
}

// One chunk per track number, in one walk of the chain: the first 127 distinct numbers met
// (those ListTracks gives) get a chunk each, sorted ascending at the end; events with other
// numbers are not written.
std::vector<TrackData> BuildTracksByNumber(ChainStore& store, int chain) {
    constexpr int8_t kUnseen = -1, kNotListed = -2;
    std::vector<int8_t> chunkOf(kTrackSlots, kUnseen);
    std::vector<TrackData> tracks;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        ChainEvent& event = store.Event(p);
        int8_t& chunk = chunkOf[TrackSlot(event.Track)];
        if (chunk == kUnseen) {
            const bool room = tracks.size() < size_t{smf::kMaxTrackChunks};
            chunk = room ? static_cast<int8_t>(tracks.size()) : kNotListed;
            if (room) tracks.push_back({event.Track, {}, 0});
        }
        if (chunk >= 0 && IsWritten(event.Status))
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

bool ConfirmOverwrite(const std::string& path, Prompts& prompts, OverwriteMemory* memory) {
    if (memory == nullptr)
        return prompts.AskOkCancel("File " + path + " already exists, overwrite?");
    if (memory->answer == OverwriteAnswer::kNone) {
        const bool ok = prompts.AskOkCancel(
            "File " + path + " already exists, overwrite? (same answer for all files)");
        memory->answer = ok ? OverwriteAnswer::kOverwrite : OverwriteAnswer::kSkip;
    }
    return memory->answer == OverwriteAnswer::kOverwrite;
}

}  // namespace

std::vector<int> ListTracks(const ChainStore& store, int chain) {
    std::vector<bool> listed(kTrackSlots);
    std::vector<int> tracks;
    for (Pointer p = store.First(chain);
         ChainStore::IsEventPointer(p) && tracks.size() < size_t{smf::kMaxTrackChunks};
         p = store.Event(p).Next) {
        const int track = store.Event(p).Track;
        if (listed[TrackSlot(track)]) continue;
        listed[TrackSlot(track)] = true;
        tracks.push_back(track);
    }
    std::sort(tracks.begin(), tracks.end());
    return tracks;
}

std::string BuildMidiBytes(ChainStore& store, int chain) {
    ChainHeader& header = store.Header(chain);
    std::vector<TrackData> tracks =
        header.FileType == 1 ? BuildTracksByNumber(store, chain) : BuildSingleTrack(store, chain);
    header.Cursor = chain;
    std::string out;
    size_t total = 14;
    for (const TrackData& track : tracks)
        total += track.bytes.size() + 12;
    out.reserve(total);
    AppendHeader(out, header.FileType, static_cast<int>(tracks.size()), header.Division);
    for (TrackData& track : tracks)
        AppendTrackChunk(out, track.bytes);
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
                             Prompts& prompts, OverwriteMemory* memory) {
    SmfWriteResult result;
    result.path = MidiFilePath(path);
    if (result.path.empty()) {
        result.status = SmfWriteStatus::kNoPath;
        return result;
    }
    if (FileExists(result.path) && !ConfirmOverwrite(result.path, prompts, memory)) {
        result.status = SmfWriteStatus::kDeclined;
        return result;
    }
    const FileResult written = WriteFileSafely(result.path, BuildMidiBytes(store, chain));
    if (!written.ok) {
        result.status = SmfWriteStatus::kFailed;
        result.message = written.message;
        return result;
    }
    store.Header(chain).FileName = result.path;
    return result;
}

}  // namespace elq
