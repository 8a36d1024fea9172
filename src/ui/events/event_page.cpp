/*
 * Fills the event list's rows from the chain store and moves the page and its cursor in answer to
 * keys, filter changes, jumps and reloads. FillEvents is the hub: it settles on a listed start,
 * writes every row through DisplayEvent and DescribeValues, and records first_ticks_ and
 * more_after_ for later refills. NextEvent and PrevEvent walk the chain's Next and Prev links,
 * skipping events the filter hides. The key handlers, the jump and the division edit return at
 * once while playing_ is set, and the header's Cursor is written only when not playing. The
 * division and file type edits go through Recorded, so each is one undo step.
 */
#include "ui/events/event_page.h"

#include <algorithm>
#include <climits>

#include "base/numbers.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "ui/events/chain_time.h"

namespace elq::ui {

Rgb ColorOf(RowColor color) {
    switch (color) {
        case RowColor::Black:
            return {0, 0, 0};
        case RowColor::Blue:
            return {0, 0, 255};
        case RowColor::DarkGreen:
            return {0, 96, 0};
        case RowColor::Red:
            return {255, 0, 0};
        case RowColor::Purple:
            return {192, 0, 192};
    }
    // Every case above returns, so this is reached only for a value outside the enumerators.
    return {0, 0, 0};
}

EventPage::EventPage(ChainStore& store, int chain, EventFilter& filter,
                     std::span<const std::string> patchNames, ChainHistory& history,
                     MiddleC middleC)
    : store_(store),
      chain_(chain),
      filter_(filter),
      patch_names_(patchNames),
      history_(history),
      middle_c_(middleC) {}

// A program within the list gives its name; any other gives the number as text, so program 200
// with fewer than 201 names shows "200".
std::string EventPage::PatchName(int program) const {
    if (program >= 0 && static_cast<size_t>(program) < patch_names_.size())
        return patch_names_[static_cast<size_t>(program)];
    return std::to_string(program);
}

bool EventPage::InChain(Pointer p) const {
    // The live check comes first so that a freed pointer, or one now used by another chain, is
    // never read as this chain's event.
    return store_.IsLiveEvent(p) && store_.Event(p).Chain == chain_;
}

bool EventPage::ListedEvent(Pointer p) const {
    return ui::ListedEvent(store_, filter_, p);
}

Pointer EventPage::NextEvent(Pointer p) {
    if (p == kNoPointer) return kNoPointer;
    // last is the final event the filter skipped, so the header's Cursor can be left at the end of
    // the walk.
    Pointer last = p;
    for (Pointer q = store_.Event(p).Next; ChainStore::IsEventPointer(q);
         q = store_.Event(q).Next) {
        if (ListedEvent(q)) return q;
        last = q;
    }
    // A following search by time starts near here. While the chain plays, its Cursor belongs
    // to playback, on the engine thread.
    if (last != p && !playing_) store_.Header(chain_).Cursor = last;
    return kNoPointer;
}

Pointer EventPage::PrevEvent(Pointer p) {
    if (p == kNoPointer) return kNoPointer;
    for (Pointer q = store_.Event(p).Prev; ChainStore::IsEventPointer(q);
         q = store_.Event(q).Prev) {
        if (ListedEvent(q)) return q;
    }
    return kNoPointer;
}

void EventPage::FillEvents(Pointer nFirstPointer) {
    // A start that is no longer an event of this chain starts at the chain's head.
    Pointer p = InChain(nFirstPointer) ? nFirstPointer : store_.First(chain_);
    // Skips forward to the first listed event from the start.
    while (ChainStore::IsEventPointer(p) && !ListedEvent(p))
        p = store_.Event(p).Next;
    if (!ChainStore::IsEventPointer(p)) {
        // Nothing listed from the start to the end: the page shows the chain's last listed event
        // on row 0 instead of staying empty.
        p = store_.Last(chain_);
        while (ChainStore::IsEventPointer(p) && !ListedEvent(p))
            p = store_.Event(p).Prev;
        if (!ChainStore::IsEventPointer(p)) p = kNoPointer;
    }
    // A page at the chain's start stays there when events come before its first row.
    const bool atStart = p == kNoPointer || !ChainStore::IsEventPointer(store_.Event(p).Prev);
    // INT32_MIN makes a later FillFrom start at the chain's head, so events added before the first
    // row still show.
    first_ticks_ = atStart ? INT32_MIN : store_.Event(p).Ticks;
    int lastFilled = 0;
    for (int row = 0; row < RowCount(); ++row) {
        DisplayEvent(row, p);
        // Rows past the last listed event were cleared by DisplayEvent and leave lastFilled alone.
        if (p == kNoPointer) continue;
        lastFilled = row;
        p = NextEvent(p);
        if (p != kNoPointer && !playing_) store_.Header(chain_).Cursor = p;
    }
    // True when a listed event follows the last row.
    more_after_ = p != kNoPointer;
    // The cursor may not stay below the page's events; with 5 events and the cursor on row 20 it
    // goes to row 4, and an empty page gives row 0.
    if (nCursorLine_ > lastFilled) SetCursor(lastFilled);
}

void EventPage::DisplayEvent(int row, Pointer p) {
    EventRow& r = MutableRow(row);
    // The row is reset first so no cell or colour of the event it showed before survives.
    r = EventRow{};
    r.pointer = p;
    if (p == kNoPointer) return;
    const ChainEvent& e = store_.Event(p);
    r.status = e.Status;
    r.Cell(Column::StartTime) = BarText(store_, chain_, e.Ticks);
    // The jump box follows row 0, so the bottom bar shows where the page starts.
    if (row == 0) jump_text_ = r.Cell(Column::StartTime);
    r.Cell(Column::Track) = std::to_string(e.Track);
    // Channel messages show the low 4 bits plus one; status 147 gives 147 % 16 + 1 = 4. Meta and
    // SysEx rows show "-".
    r.Cell(Column::Channel) = e.Status >= 128 ? std::to_string(e.Status % 16 + 1) : "-";
    DescribeValues(r, p);
}

// The type, value and length cells, the number behind a name and the colour of p's row.
void EventPage::DescribeValues(EventRow& r, Pointer p) const {
    const ChainEvent& e = store_.Event(p);
    r.Cell(Column::Type) = EventTypeName(e.Status);
    std::string& v1 = r.Cell(Column::Value1);
    std::string& v2 = r.Cell(Column::Value2);
    // Blue is the default for channel messages other than note-on; later branches override it.
    r.color = RowColor::Blue;
    if (store_.IsNoteOn(p)) {
        r.number = e.Data1;
        v1 = KeyName(e.Data1);
        v2 = std::to_string(e.Data2);
        const Pointer off = e.Partner;
        // The subtraction is done in 64 bits so two far-apart times cannot overflow; a missing or
        // self partner gives length 0.
        const int64_t length =
            InChain(off) && off != p ? int64_t{store_.Event(off).Ticks} - e.Ticks : 0;
        r.Cell(Column::Length) = BeatText(store_, chain_, length);
        r.color = RowColor::Black;
    } else if (e.Status >= 160 && e.Status <= 175) {
        r.number = e.Data1;
        v1 = KeyName(e.Data1);
        v2 = std::to_string(e.Data2);
    } else if (e.Status >= 176 && e.Status <= 191) {
        v1 = std::to_string(e.Data1);
        v2 = std::to_string(e.Data2);
    } else if (e.Status >= 192 && e.Status <= 207) {
        r.number = e.Data1;
        v1 = PatchName(e.Data1);
    } else if (e.Status >= 208 && e.Status <= 223) {
        v1 = std::to_string(e.Data1);
    } else if (e.Status >= 224 && e.Status <= 239) {
        // Two 7-bit bytes form a 14-bit bend centred on 0: Data1 0, Data2 64 gives 0; Data1 127,
        // Data2 127 gives 16383 - 8192 = 8191.
        v1 = std::to_string(e.Data1 + 128 * e.Data2 - 8192);
    } else if (IsTextMeta(e.Status)) {
        v1 = e.Text;
        r.color = RowColor::DarkGreen;
    } else if (e.Status == kMetaTempo) {
        v1 = std::to_string(e.Data1);
        r.color = RowColor::DarkGreen;
    } else if (e.Status == kMetaTimeSignature) {
        v1 = std::to_string(e.Data1);
        v2 = std::to_string(e.Data2);
        r.color = RowColor::DarkGreen;
    } else if (e.Status == kStatusSysEx) {
        v1 = e.Text;
        r.color = RowColor::Red;
    } else {
        // Any other status shows its text and its raw number in purple.
        v1 = e.Text;
        v2 = std::to_string(e.Status);
        r.color = RowColor::Purple;
    }
}

void EventPage::SetRowCount(int rows) {
    rows = std::max(rows, kRows);
    if (rows == RowCount()) return;
    // Both pointers are read before the resize, which may drop the rows holding them.
    const Pointer cursorEvent = Row(nCursorLine_).pointer;
    const Pointer first = Row(0).pointer;
    rows_.resize(static_cast<size_t>(rows));
    // A shrunk page pulls the cursor up to its new last row.
    nCursorLine_ = std::min(nCursorLine_, LastRow());
    // An empty page only needs its added rows cleared.
    if (first == kNoPointer) {
        for (int row = 0; row < RowCount(); ++row)
            DisplayEvent(row, kNoPointer);
        return;
    }
    FillKeepingCursor(first, cursorEvent, false);
}

void EventPage::SetCursor(int row) {
    // Out-of-range rows are ignored, and an empty row is refused except row 0, so the cursor sits
    // on an event or on row 0 of an empty page.
    if (row < 0 || row > LastRow()) return;
    if (row != 0 && Row(row).Empty()) return;
    nCursorLine_ = row;
}

void EventPage::FilterEvents(const EventFilter& chosen) {
    filter_ = chosen;
    // FillEvents looks forward from the old first event, then back from the chain's end.
    FillEvents(Row(0).pointer);
    SetCursor(0);
}

void EventPage::DefaultFilter() {
    EventFilter all;
    ResetEventFilter(all);
    FilterEvents(all);
}

void EventPage::Activate() {
    // A window opened again: what it selected before may be gone.
    selection_.Clear();
    division_text_ = std::to_string(store_.Header(chain_).Division);
    // kNoPointer is never in the chain, so the page starts at its head.
    FillEvents(kNoPointer);
    SetCursor(0);
}

void EventPage::Reload() {
    // The cursor's event is taken before the refill rewrites the rows.
    const Pointer cursorEvent = Row(nCursorLine_).pointer;
    selection_.Clear();
    division_text_ = std::to_string(store_.Header(chain_).Division);
    // Refilling by time keeps the page in place even when its first event was freed or replaced.
    FillFrom(first_ticks_);
    // The event may be gone after the change; then the cursor keeps its row, clamped to the last
    // filled row.
    const int row = InChain(cursorEvent) ? RowOf(cursorEvent) : -1;
    SetCursor(row >= 0 ? row : std::min(nCursorLine_, LastFilledRow()));
}

void EventPage::KeyDown() {
    if (playing_) return;
    if (nCursorLine_ < LastRow()) {
        if (!Row(nCursorLine_ + 1).Empty()) SetCursor(nCursorLine_ + 1);
        return;
    }
    // At the last row the page scrolls by one, starting at row 1's event, only when a listed event
    // follows.
    if (NextEvent(Row(LastRow()).pointer) != kNoPointer) FillEvents(Row(1).pointer);
}

void EventPage::KeyUp() {
    if (playing_) return;
    if (nCursorLine_ > 0) {
        SetCursor(nCursorLine_ - 1);
        return;
    }
    const Pointer before = PrevEvent(Row(0).pointer);
    // At row 0 the page starts one listed event earlier; at the chain's first listed event nothing
    // moves.
    if (before != kNoPointer) FillEvents(before);
}

void EventPage::KeyPageDown() {
    if (playing_) return;
    const int row = nCursorLine_;
    const Pointer next = NextEvent(Row(LastRow()).pointer);
    if (next != kNoPointer) FillEvents(next);
    // On a short last page FillEvents has already clamped the cursor, and SetCursor refuses the
    // empty row it would land on.
    SetCursor(row);
}

void EventPage::KeyPageUp() {
    if (playing_) return;
    const int row = nCursorLine_;
    Pointer start = Row(0).pointer;
    // Walks back up to a page's worth of listed events, stopping early at the chain's first; an
    // empty page keeps kNoPointer and fills from the head.
    for (int step = 0; step < RowCount() && start != kNoPointer; ++step) {
        const Pointer before = PrevEvent(start);
        if (before == kNoPointer) break;
        start = before;
    }
    FillEvents(start);
    SetCursor(row);
}

void EventPage::CommitJump(const std::string& typed) {
    if (playing_) return;
    // NormalBar gives the bar text in its normal form, empty when it cannot be read.
    jump_text_ = NormalBar(store_, chain_, typed);
    // A text that cannot be read goes to the chain's start.
    if (jump_text_.empty()) {
        FillEvents(kNoPointer);
    } else {
        FillFrom(BarTicks(store_, chain_, jump_text_));
    }
    SetCursor(0);
}

bool EventPage::CommitDivision(const std::string& typed) {
    // A MIDI file keeps the division in 15 bits.
    constexpr double kMaxDivision = 32767;
    const double division = RoundHalfEven(ReadLeadingNumber(typed));
    // The negated test also refuses NaN; "480.5" rounds half-even to 480 and is taken, "0.4"
    // rounds to 0 and is refused.
    if (playing_ || !(division > 0) || division > kMaxDivision) return false;
    Recorded([&] {
        store_.Header(chain_).Division = static_cast<int32_t>(division);
        division_text_ = typed;
        // The page is refilled because its times are shown in bars, which the division changes.
        FillEvents(Row(0).pointer);
    });
    return true;
}

int EventPage::FileType() const {
    return store_.Header(chain_).FileType;
}

void EventPage::SetFileType(int fileType) {
    // Only file types 0 and 1 are accepted; anything else is ignored.
    if (fileType != 0 && fileType != 1) return;
    Recorded([&] { store_.Header(chain_).FileType = static_cast<int16_t>(fileType); });
}

int32_t EventPage::PlaybackStartTick() {
    // The row is saved so PlaybackStopped can put the cursor back.
    nSaveCursorLine_ = nCursorLine_;
    const std::string& start = Row(nCursorLine_).Cell(Column::StartTime);
    // An empty cursor row plays from tick 0.
    return start.empty() ? 0 : BarTicks(store_, chain_, start);
}

void EventPage::PlaybackStopped() {
    playing_ = false;
    // SetCursor may refuse the saved row if it is now empty, leaving the cursor where it is.
    SetCursor(nSaveCursorLine_);
}

}  // namespace elq::ui
