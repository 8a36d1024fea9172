// Editing a row's cells: which editor a cell opens, the checks of typed text, and writing the
// row back into the chain.
#include <cmath>
#include <stdexcept>
#include <utility>

#include "base/hex_text_check.h"
#include "base/numbers.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "ui/events/chain_time.h"
#include "ui/events/event_page.h"

namespace elq::ui {

namespace {

// A number typed into a cell, rounded to a whole number before any check, so that a channel
// typed as 0.5 is refused rather than becoming channel 0.
int64_t WholeNumber(const std::string& text) {
    constexpr double kLimit = 1e9;
    const double value = RoundHalfEven(ReadLeadingNumber(text));
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

int16_t Int16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

bool InRange(int64_t n, int64_t low, int64_t high) {
    return n >= low && n <= high;
}

bool IsDenominator(int64_t n) {
    return n == 1 || n == 2 || n == 4 || n == 8 || n == 16 || n == 32;
}

bool IsTextTypeName(const std::string& type) {
    return type == "Text" || type == "Copyright" || type == "TrackName" || type == "Lyric" ||
           type == "Marker";
}

// The number in a value cell; the rest of the table is in CheckedCell.
bool ValueAccepted(Column column, const std::string& type, int64_t n) {
    if (column == Column::Value1) {
        if (type == "PitchBend") return InRange(n, -8192, 8191);
        if (type == "TimeSign") return InRange(n, 1, 32);
        if (type == "Tempo") return InRange(n, 10, 250);
        return InRange(n, 0, 127);
    }
    if (type == "Note") return InRange(n, 1, 127);
    if (type == "TimeSign") return IsDenominator(n);
    // A meta type that has a kind of its own (text, tempo, time signature) would turn hex data
    // into a malformed event of that kind, or a time signature without its map entry.
    if (type == "Meta") return InRange(n, 0, 127) && std::string(EventTypeName(int(n))) == "Meta";
    return InRange(n, 0, 127);
}

}  // namespace

EditorKind EventPage::EditorFor(int row, Column column) const {
    const EventRow& r = Row(row);
    if (playing_ || r.Empty()) return EditorKind::None;
    const std::string& type = r.Cell(Column::Type);
    switch (column) {
        case Column::StartTime:
        case Column::Track:
            return EditorKind::Text;
        case Column::Channel:
            return r.status >= 128 ? EditorKind::Text : EditorKind::None;
        case Column::Type:
            return EditorKind::TypeList;
        case Column::Value1:
            if (type == "Note" || type == "KeyAft") return EditorKind::PitchList;
            return type == "Patch" ? EditorKind::PatchList : EditorKind::Text;
        case Column::Value2:
            return type == "Note" || type == "Controller" || type == "KeyAft" ||
                           type == "TimeSign" || type == "Meta"
                       ? EditorKind::Text
                       : EditorKind::None;
        case Column::Length:
            return type == "Note" ? EditorKind::Text : EditorKind::None;
    }
    return EditorKind::None;
}

void EventPage::TextEditOpened() {
    MarkChanged();
}

void EventPage::MarkChanged() {
    store_.Header(chain_).Changed = true;
}

void EventPage::Recorded(const std::function<void()>& edit) {
    // An edit may free and reuse the pointers the selection holds.
    selection_.Clear();
    history_.Begin(store_, chain_);
    try {
        edit();
    } catch (const std::exception& error) {
        Abandon(error.what());
        return;
    }
    history_.Commit(store_, chain_);
}

// An edit that failed half-way (the pool full, memory short): the chain goes back to how it
// was before it, and its undo steps go to give the memory back.
void EventPage::Abandon(const std::string& reason) {
    const bool restored = history_.Abandon(store_, chain_);
    history_.Drop(chain_);
    failure_ = ChainHistory::AbandonedMessage(reason, restored);
    FillEvents(store_.First(chain_));
    SetCursor(0);
}

std::string EventPage::TakeFailure() {
    return std::exchange(failure_, std::string());
}

std::string EventPage::TimeRefusal(Column column, std::string_view typed) {
    // Every part needs a number: "abc" would read as bar 0 and move the event to the start.
    bool readable = StartsWithNumber(typed);
    for (size_t colon = typed.find(':'); readable && colon != std::string_view::npos;
         colon = typed.find(':', colon + 1)) {
        const std::string_view part = typed.substr(colon + 1);
        const std::string_view before = part.substr(0, part.find(':'));
        readable =
            before.find_first_not_of(' ') == std::string_view::npos || StartsWithNumber(before);
    }
    if (readable) return {};
    std::string quoted = "\"";
    quoted.append(typed);
    quoted += '"';
    if (column == Column::StartTime)
        return quoted + " is not a time. Type the bar, the beat and the tick, as in 5:01:0000.";
    return quoted + " is not a length. Type the beats and the ticks, as in 1:0240.";
}

// The text the cell shows when the typed text passes its column's check; nothing otherwise.
std::optional<std::string> EventPage::CheckedCell(int row, Column column,
                                                  const std::string& typed) {
    const std::string& type = Row(row).Cell(Column::Type);
    const int64_t n = WholeNumber(typed);
    switch (column) {
        case Column::StartTime:
        case Column::Length: {
            if (!TimeRefusal(column, typed).empty()) return std::nullopt;
            std::string shown = column == Column::StartTime ? NormalBar(store_, chain_, typed)
                                                            : NormalBeat(store_, chain_, typed);
            if (shown.empty()) return std::nullopt;
            return shown;
        }
        case Column::Channel:
            return InRange(n, 1, 16) ? std::optional(typed) : std::nullopt;
        case Column::Track:
            return InRange(n, 1, 127) ? std::optional(typed) : std::nullopt;
        case Column::Value1:
            if (IsTextTypeName(type)) return typed;
            if (type == "SysEx" || type == "Meta") {
                HexTextCheck check = HexTextOK(typed);
                if (check.outcome != HexTextCheck::Outcome::Accepted) return std::nullopt;
                return check.text;
            }
            [[fallthrough]];
        case Column::Value2:
            return ValueAccepted(column, type, n) ? std::optional(typed) : std::nullopt;
        case Column::Type:
            break;
    }
    return std::nullopt;
}

void EventPage::CommitCell(int row, Column column, const std::optional<std::string>& typed) {
    if (playing_ || Row(row).Empty()) return;
    if (typed) {
        const std::optional<std::string> shown = CheckedCell(row, column, *typed);
        // A time signature stays on beat 1 of a bar: another start is refused outright.
        if (column == Column::StartTime && Row(row).Cell(Column::Type) == "TimeSign") {
            if (!shown || shown->substr(shown->find(':')) != ":01:0000") return;
        }
        if (shown) MutableRow(row).Cell(column) = *shown;
    }
    Recorded([&] { EventUpdate(row); });
}

void EventPage::EventUpdate(int row) {
    const EventRow r = Row(row);
    const Pointer p = r.pointer;
    if (!InChain(p)) return;
    const ChainEvent& e = store_.Event(p);
    const int32_t start = e.Ticks;
    int32_t end = start;
    if (e.Status >= 128 && e.Status <= 159 && InChain(e.Partner) && e.Partner != p)
        end = store_.Event(e.Partner).Ticks;
    int32_t newStart = BarTicks(store_, chain_, r.Cell(Column::StartTime));
    const int64_t length =
        r.Cell(Column::Length).empty() ? 0 : BeatTicks(store_, chain_, r.Cell(Column::Length));
    const auto newEnd =
        static_cast<int32_t>(std::clamp<int64_t>(newStart + length, INT32_MIN, INT32_MAX));
    // The page's bounds before the edit: the edited event may be one of them.
    const int32_t firstTicks = store_.Event(Row(0).pointer).Ticks;
    const bool lastShown = !Row(LastRow()).Empty();
    const int32_t lastTicks = lastShown ? store_.Event(Row(LastRow()).pointer).Ticks : 0;

    const bool moved =
        newStart != start || newEnd != end || r.Cell(Column::Type) != EventTypeName(e.Status);
    const bool signatureMoves = moved && e.Status == kMetaTimeSignature &&
                                r.Cell(Column::Type) == "TimeSign" && newStart != start;
    Pointer l = kNoPointer;
    if (signatureMoves) {
        l = MoveTimeSignature(p, r.Cell(Column::StartTime));
        newStart = store_.Event(l).Ticks;
    } else {
        l = moved ? MoveEvent(p, newStart, newEnd, r) : WriteInPlace(p, r);
    }

    Pointer pageStart = l;
    if (row > 0) {
        const bool outside = newStart < firstTicks || (lastShown && newStart >= lastTicks);
        if (!outside) pageStart = Row(0).pointer;
    } else if (!Row(1).Empty() && store_.Event(Row(1).pointer).Ticks < newStart) {
        pageStart = Row(1).pointer;
    }
    if (r.Cell(Column::Type) == "TrackName") {
        // The moved event itself: the row's old pointer may have been freed by the move.
        Pointer placed = l;
        store_.PlaceTrackName(placed);
        FillEvents(placed);
        SetCursor(0);
        return;
    }
    FillEvents(pageStart);
    const int shown = RowOf(l);
    if (shown >= 0) SetCursor(shown);
}

int EventPage::RowOf(Pointer p) const {
    for (int row = 0; row < RowCount(); ++row) {
        if (p != kNoPointer && Row(row).pointer == p) return row;
    }
    return -1;
}

Pointer EventPage::MoveEvent(Pointer p, int32_t start, int32_t end, const EventRow& r) {
    const ChainEvent e = store_.Event(p);
    if (r.Cell(Column::Type) == "Note") {
        return store_.UpdateNote(p, start, end, std::min<int>(e.Data1, 127), e.Data2, e.Status % 16,
                                 e.Track);
    }
    int status = r.status;
    if (status >= 128)
        status = status / 16 * 16 + static_cast<int>(WholeNumber(r.Cell(Column::Channel))) - 1;
    RemoveWithPartner(p);
    return store_.InsertAfter(chain_, store_.FindPosition(start, chain_), start, status, e.Data1,
                              e.Data2, e.Text, kNoPointer, e.Track, true);
}

// The bar the user typed is counted without the signature that moves: the bars before it keep
// their length, so the signature lands on that bar line and the events after it stay put.
Pointer EventPage::MoveTimeSignature(Pointer p, const std::string& barText) {
    const ChainEvent e = store_.Event(p);
    RemoveWithPartner(p);
    const int32_t ticks = BarTicks(store_, chain_, barText);
    return store_.InsertAfter(chain_, store_.FindPosition(ticks, chain_), ticks, kMetaTimeSignature,
                              e.Data1, e.Data2, e.Text, kNoPointer, e.Track, true);
}

// Takes p out of the chain with its note-off or its map entry.
void EventPage::RemoveWithPartner(Pointer p) {
    store_.RemoveEvent(p, true, true);
}

// A time signature written anew in its place with a twin made from its values: the map then
// holds them normalised the way every twin is.
Pointer EventPage::ReinsertTimeSignature(Pointer p, int32_t ticks) {
    const ChainEvent e = store_.Event(p);
    Pointer after = e.Prev;
    RemoveWithPartner(p);
    if (ticks != e.Ticks) after = store_.FindPosition(ticks, chain_);
    return store_.InsertAfter(chain_, after, ticks, kMetaTimeSignature, e.Data1, e.Data2, e.Text,
                              kNoPointer, e.Track, true);
}

Pointer EventPage::WriteInPlace(Pointer p, const EventRow& r) {
    ChainEvent& e = store_.Event(p);
    const int s = r.status;
    const int channel = static_cast<int>(WholeNumber(r.Cell(Column::Channel))) - 1;
    const int16_t status = Int16(s / 16 * 16 + channel);
    const int64_t v1 = WholeNumber(r.Cell(Column::Value1));
    const int64_t v2 = WholeNumber(r.Cell(Column::Value2));
    const int16_t track = Int16(WholeNumber(r.Cell(Column::Track)));
    if (s >= 128 && s <= 159) {
        const int32_t start = e.Ticks;
        const int32_t length =
            r.Cell(Column::Length).empty() ? 0 : BeatTicks(store_, chain_, r.Cell(Column::Length));
        return store_.UpdateNote(p, start, start + length, r.number, int(v2), channel, track);
    }
    if (s >= 160 && s <= 239) {
        e.Status = status;
        if (s <= 175) {
            e.Data1 = Int16(r.number);
            e.Data2 = Int16(v2);
        } else if (s <= 191) {
            e.Data1 = Int16(v1);
            e.Data2 = Int16(v2);
        } else if (s <= 207) {
            e.Data1 = Int16(r.number);
        } else if (s <= 223) {
            e.Data1 = Int16(v1);
        } else {
            const int64_t v = v1 + 8192;
            e.Data1 = Int16(v % 128);
            e.Data2 = Int16(v / 128);
        }
    } else if (IsTextMeta(s) || s == 4) {
        e.Status = Int16(s);
        e.Text = r.Cell(Column::Value1);
    } else if (s == kMetaTempo) {
        e.Data1 = Int16(v1);
    } else if (s == kMetaTimeSignature) {
        e.Data1 = Int16(v1);
        e.Data2 = Int16(v2);
        e.Track = track;
        return ReinsertTimeSignature(p, e.Ticks);
    } else if (s == kStatusSysEx) {
        e.Text = r.Cell(Column::Value1);
    } else if (s >= 0) {
        e.Status = Int16(v2);
        e.Text = r.Cell(Column::Value1);
    }
    e.Track = track;
    return p;
}

}  // namespace elq::ui
