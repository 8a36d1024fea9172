/*
 * Reads the dump text form back into a chain. UndumpChain splits the text into lines and passes
 * over blank lines and lines starting with '#'. It reads the first remaining line with ParseHeader
 * and every later one with ParseEvent. It stops at the first bad line with a "source:line:
 * message" error, and then the chain is not touched. Only when every line parses does Fill clear
 * the chain and rebuild it in time order, pairing the notes again. A ChainLimitError during the
 * fill leaves the chain empty.
 */
#include "app/chain_undump.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/hex_text.h"
#include "base/hex_text_check.h"
#include "chains/smf_format.h"

namespace elq::app {
namespace {

constexpr int64_t kHighestTicks = INT32_MAX;
constexpr int64_t kHighestLine = INT32_MAX;
// Keeps a division below the bit that marks an SMPTE division, so only ticks-per-quarter divisions
// are read.
constexpr int64_t kHighestDivision = smf::kSmpteDivisionBit - 1;
constexpr const char* kHeaderForm = "'format F division D events N ends E1 E2 ...'";
constexpr const char* kEventForm =
    "ticks, track, status, data1, data2, partner and text, separated by tabs";

struct DumpHeader {
    int16_t fileType = 0;
    int32_t division = 0;
    std::vector<int32_t> ends;
};

struct DumpedEvent {
    int32_t ticks = 0;
    int32_t track = 0;
    int16_t status = 0;
    int16_t data1 = 0;
    int16_t data2 = 0;
    std::string text;
};

// n separators give n + 1 parts, empty ones included: "a\t\tb" gives "a", "", "b", and an empty
// line gives one empty part.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = line.find(separator); at != std::string_view::npos;
         at = line.find(separator, start)) {
        parts.push_back(line.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

// The value of a field that is a whole number from low to high and nothing else.
Result<int64_t> WholeNumber(std::string_view field, std::string_view name, int64_t low,
                            int64_t high) {
    int64_t value = 0;
    const char* end = field.data() + field.size();
    // from_chars takes a leading '-' but no '+' or spaces. Trailing characters such as "12x" leave
    // stop short of end, and a value too large for int64_t sets an error.
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.empty() || error != std::errc{} || stop != end || value < low || value > high) {
        return Status::Error(std::string(name) + " '" + std::string(field) +
                             "' is not a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high));
    }
    return value;
}

// True for empty or blank lines and for lines whose first non-blank character is '#'.
bool IsPassedOver(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos || line[first] == '#';
}

// "format F division D events N" and, optionally, "ends" with one time per track.
Result<DumpHeader> ParseHeader(std::string_view line) {
    std::string spaced(line);
    // Turning tabs into spaces and dropping empty words lets any run of spaces and tabs separate
    // the header's words.
    std::replace(spaced.begin(), spaced.end(), '\t', ' ');
    std::vector<std::string_view> words;
    for (std::string_view word : Split(spaced, ' '))
        if (!word.empty()) words.push_back(word);
    // Exactly six words means no ends. A seventh word must be "ends", and "ends" with no times
    // after it gives an empty list.
    const bool shaped = words.size() >= 6 && words[0] == "format" && words[2] == "division" &&
                        words[4] == "events" && (words.size() == 6 || words[6] == "ends");
    if (!shaped) return Status::Error(std::string("expected the header line ") + kHeaderForm);
    DumpHeader header;
    const Result<int64_t> format = WholeNumber(words[1], "format", 0, smf::kHighestFormat);
    if (!format.ok()) return format.status();
    const Result<int64_t> division = WholeNumber(words[3], "division", 1, kHighestDivision);
    if (!division.ok()) return division.status();
    const Result<int64_t> count = WholeNumber(words[5], "events", 0, kHighestLine);
    if (!count.ok()) return count.status();
    header.fileType = static_cast<int16_t>(format.value());
    header.division = static_cast<int32_t>(division.value());
    // Words from index 7 on are the times, so more than kMaxTrackChunks of them is refused before
    // any is parsed.
    if (words.size() > 7 + size_t{smf::kMaxTrackChunks}) {
        return Status::Error("more ends than the " + std::to_string(smf::kMaxTrackChunks) +
                             " tracks a file can hold");
    }
    for (size_t i = 7; i < words.size(); ++i) {
        const Result<int64_t> end = WholeNumber(words[i], "end", 0, kHighestTicks);
        if (!end.ok()) return end.status();
        header.ends.push_back(static_cast<int32_t>(end.value()));
    }
    return header;
}

// The statuses that have a form in a file: SysEx, metas but End of Track (the header's ends
// say where tracks end) and channel messages.
Result<int64_t> ReadStatus(std::string_view field) {
    // The range runs from kStatusSysEx (-1) up to just below the first system status. Any failure
    // gets one message naming the three kinds.
    const Result<int64_t> status =
        WholeNumber(field, "status", kStatusSysEx, smf::kFirstSystemStatus - 1);
    if (!status.ok()) {
        return Status::Error("status '" + std::string(field) +
                             "' is not -1 (SysEx), 0 to 127 (a meta type) or 128 to 239 (a "
                             "channel message)");
    }
    // End of Track is refused here because the header's ends already give where tracks end.
    if (status.value() == smf::kMetaEndOfTrack) {
        return Status::Error(
            "status 47 (End of Track) is not written as an event line: the ends "
            "of the header line give the track ends");
    }
    return status;
}

// The text as the chain keeps it: the characters of a text meta, tidy hex text for the kinds
// that keep their bytes as hex.
Status ReadText(std::string_view field, int status, std::string& text) {
    // The text is unescaped first. Text metas and channel messages keep it as it is, while SysEx
    // and the other metas must pass HexTextOK, and its tidied form replaces the text.
    if (Status escaped = ReadEscaped(field, text); !escaped.ok()) return escaped;
    if (IsTextMeta(status) || status >= smf::kNoteOffBase) return Status::Ok();
    const HexTextCheck check = HexTextOK(text);
    if (check.outcome != HexTextCheck::Outcome::Accepted) {
        return Status::Error("text '" + std::string(field) + "' of a " + EventTypeName(status) +
                             " event: " + check.Message());
    }
    text = check.text;
    return Status::Ok();
}

Result<DumpedEvent> ParseEvent(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    // A line cut after the partner has an empty text.
    if (fields.size() != 6 && fields.size() != 7) {
        return Status::Error("expected " + std::string(kEventForm) + ", found " +
                             std::to_string(fields.size()) + " fields");
    }
    const Result<int64_t> ticks = WholeNumber(fields[0], "ticks", 0, kHighestTicks);
    if (!ticks.ok()) return ticks.status();
    const Result<int64_t> track = WholeNumber(fields[1], "track", 1, smf::kMaxTrackChunks);
    if (!track.ok()) return track.status();
    const Result<int64_t> status = ReadStatus(fields[2]);
    if (!status.ok()) return status.status();
    // A channel message's data are bytes; other kinds keep numbers (a tempo, a signature).
    const bool channel = status.value() >= smf::kNoteOffBase;
    // A channel message's data must be bytes from 0 to kHighestDataByte; other kinds may hold any
    // int16_t value.
    const int64_t low = channel ? 0 : INT16_MIN;
    const int64_t high = channel ? smf::kHighestDataByte : INT16_MAX;
    const Result<int64_t> data1 = WholeNumber(fields[3], "data1", low, high);
    if (!data1.ok()) return data1.status();
    const Result<int64_t> data2 = WholeNumber(fields[4], "data2", low, high);
    if (!data2.ok()) return data2.status();
    const Result<int64_t> partner = WholeNumber(fields[5], "partner", 0, kHighestLine);
    if (!partner.ok()) return partner.status();
    DumpedEvent event;
    event.ticks = static_cast<int32_t>(ticks.value());
    event.track = static_cast<int32_t>(track.value());
    event.status = static_cast<int16_t>(status.value());
    event.data1 = static_cast<int16_t>(data1.value());
    event.data2 = static_cast<int16_t>(data2.value());
    // With six fields the text stays empty.
    if (fields.size() == 7) {
        if (Status text = ReadText(fields[6], event.status, event.text); !text.ok()) return text;
    }
    return event;
}

// Puts the events into the chain as the reader puts a file's: each at the chain's end in time
// order, the track ends kept, then the notes paired.
void Fill(ChainStore& store, int chain, const DumpHeader& dumped,
          std::vector<DumpedEvent>& events) {
    // A stable sort keeps events with equal ticks in the order of their lines, so appending each
    // at the chain's end keeps the chain in time order.
    std::stable_sort(events.begin(), events.end(),
                     [](const DumpedEvent& a, const DumpedEvent& b) { return a.ticks < b.ticks; });
    // Clearing first makes the chain hold only the dumped events and header.
    store.ClearChain(chain);
    ChainHeader& header = store.Header(chain);
    header.FileType = dumped.fileType;
    header.Division = dumped.division;
    header.TrackEnds = dumped.ends;
    for (const DumpedEvent& e : events) {
        store.InsertAfter(chain, store.Last(chain), e.ticks, e.status, e.data1, e.data2, e.text,
                          kNoPointer, e.track, true);
    }
    // EndTicks is the last event's time, raised to the latest track end: a last event at 960 with
    // ends 480 and 1920 gives 1920.
    header.EndTicks = store.Event(store.Last(chain)).Ticks;
    for (const int32_t end : dumped.ends)
        header.EndTicks = std::max(header.EndTicks, end);
    // Notes are paired again from the events.
    store.PairNotes(chain);
    header.Cursor = chain;
    // The freshly filled chain is marked unchanged.
    header.Changed = false;
}

}  // namespace

Status ReadEscaped(std::string_view text, std::string& out) {
    // Clearing out first means out holds only this text's characters.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A backslash needs a following character.
        if (i + 1 == text.size()) return Status::Error("the text ends in a lone backslash");
        const char kind = text[++i];
        switch (kind) {
            case '\\':
                out.push_back('\\');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'x': {
                // Each digit is checked against the text's end, so "\x4" at the end is refused.
                // "\x4F" gives 4 * 16 + 15 = 79.
                const int high = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? HexDigitValue(text[i + 2]) : -1;
                if (high < 0 || low < 0)
                    return Status::Error("'\\x' in the text needs two hexadecimal digits");
                out.push_back(static_cast<char>(high * 16 + low));
                // Skips the two digits; the loop's ++i then moves past the last one.
                i += 2;
                break;
            }
            default:
                return Status::Error(std::string("unknown escape '\\") + kind +
                                     "' in the text (\\\\, \\t, \\r, \\n and \\xHH are known)");
        }
    }
    return Status::Ok();
}

Status UndumpChain(std::string_view text, const std::string& source, ChainStore& store, int chain) {
    std::optional<DumpHeader> header;
    std::vector<DumpedEvent> events;
    int lineNumber = 0;
    // Every parse error is prefixed with the source and the current line number, counting
    // passed-over lines too.
    auto lineError = [&](const Status& error) {
        return Status::Error(source + ":" + std::to_string(lineNumber) + ": " + error.message());
    };
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        // Dropping a trailing '\r' lets text with CRLF line ends read as well as text with LF.
        if (line.ends_with('\r')) line.remove_suffix(1);  // written on Windows
        if (IsPassedOver(line)) continue;
        // The first line that is not passed over must be the header; each later one is an event.
        if (!header) {
            Result<DumpHeader> read = ParseHeader(line);
            if (!read.ok()) return lineError(read.status());
            header = std::move(read.value());
            continue;
        }
        Result<DumpedEvent> event = ParseEvent(line);
        if (!event.ok()) return lineError(event.status());
        events.push_back(std::move(event.value()));
    }
    if (!header) {
        lineNumber = 1;
        return lineError(Status::Error(std::string("expected the header line ") + kHeaderForm));
    }
    try {
        Fill(store, chain, *header, events);
    } catch (const ChainLimitError& full) {
        store.ClearChain(chain);
        return Status::Error(source + ": " + full.what());
    }
    return Status::Ok();
}

}  // namespace elq::app
