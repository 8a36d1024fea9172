// Several rows at once: selecting them, deleting, copying and pasting them, and searching.
#include <algorithm>
#include <cctype>

#include "chains/chain_store.h"
#include "ui/events/event_page.h"
#include "ui/events/event_search.h"

namespace elq::ui {

// An empty row (kNoPointer) never shows as selected, even when the selection is not empty.
bool EventPage::Selected(int row) const {
    const Pointer p = Row(row).pointer;
    return p != kNoPointer && selection_.Contains(p);
}

// The listed events from the anchor to target, in the chain's order. Events of one time may
// stand either way round, so the walk looks forward first, then back.
std::vector<Pointer> EventPage::RangeTo(Pointer from, Pointer target) {
    // Falls back to from, then to target, when the stored anchor is no longer a listed event of
    // this chain, for example after a filter change hid it.
    Pointer anchor = selection_.Anchor();
    if (!InChain(anchor) || !ListedEvent(anchor)) anchor = from;
    if (!InChain(anchor) || !ListedEvent(anchor)) anchor = target;
    // With no usable anchor, or with the anchor on target itself, the range is target alone.
    if (anchor == kNoPointer || anchor == target) return {target};
    const int32_t targetTicks = store_.Event(target).Ticks;
    const int32_t anchorTicks = store_.Event(anchor).Ticks;
    std::vector<Pointer> range{anchor};
    // The forward walk stops once it passes target's time. If it never meets target (target stands
    // among equal-time events before the anchor), the code falls through to the backward walk.
    if (anchorTicks <= targetTicks) {
        for (Pointer p = NextEvent(anchor); p != kNoPointer && store_.Event(p).Ticks <= targetTicks;
             p = NextEvent(p)) {
            range.push_back(p);
            if (p == target) return range;
        }
    }
    // Backward walk: anchor and then earlier events until target, reversed into chain order. If
    // target is never met, it runs until PrevEvent gives kNoPointer.
    range.assign(1, anchor);
    for (Pointer p = PrevEvent(anchor); p != kNoPointer; p = PrevEvent(p)) {
        range.push_back(p);
        if (p == target) break;
    }
    std::reverse(range.begin(), range.end());
    return range;
}

void EventPage::SelectRow(int row, SelectGesture gesture, Pointer from) {
    // Rows outside 0..LastRow are ignored. from lets a caller that has already moved the cursor,
    // as NavigationKey does, name the event the cursor was on before.
    if (row < 0 || row > LastRow()) return;
    const Pointer current = from != kNoPointer ? from : Row(nCursorLine_).pointer;
    const Pointer target = Row(row).pointer;
    // The cursor moves even onto an empty row, which then clears the selection.
    SetCursor(row);
    if (target == kNoPointer) {
        selection_.Clear();
        return;
    }
    const bool extend = gesture == SelectGesture::Extend || gesture == SelectGesture::ExtendAdd;
    // An Extend with no anchor first plants one on the current event with a Plain gesture, so the
    // range starts where the cursor was.
    if (extend && selection_.Anchor() == kNoPointer)
        selection_.Apply(SelectGesture::Plain, kNoPointer, current, {});
    selection_.Apply(gesture, current, target,
                     extend ? RangeTo(current, target) : std::vector<Pointer>{});
}

void EventPage::SelectAll() {
    std::vector<Pointer> all;
    // Walks the whole chain, not just the page, so events off the page are selected too. The first
    // listed event becomes the anchor.
    for (Pointer p = store_.First(chain_); ChainStore::IsEventPointer(p);
         p = store_.Event(p).Next) {
        if (ListedEvent(p)) all.push_back(p);
    }
    selection_.Set(all, all.empty() ? kNoPointer : all.front());
}

// Returns the selected events that are still listed in this chain, in chain order. When none
// qualify, it returns the cursor row's event alone, or nothing if that row holds no event of the
// chain.
std::vector<Pointer> EventPage::SelectedEvents() {
    Pointer earliest = kNoPointer;
    size_t count = 0;
    for (const Pointer p : selection_.Events()) {
        if (!InChain(p) || !ListedEvent(p)) continue;
        ++count;
        if (earliest == kNoPointer || store_.Event(p).Ticks < store_.Event(earliest).Ticks)
            earliest = p;
    }
    if (count == 0) {
        const Pointer cursor = Row(nCursorLine_).pointer;
        return InChain(cursor) ? std::vector<Pointer>{cursor} : std::vector<Pointer>{};
    }
    // In the chain's order: from the first event of the earliest time until every one is met.
    Pointer p = earliest;
    // Backs up to the first event sharing the earliest time, because a selected event of that time
    // may stand before earliest in the chain.
    const int32_t first = store_.Event(p).Ticks;
    for (Pointer q = store_.Event(p).Prev;
         ChainStore::IsEventPointer(q) && store_.Event(q).Ticks == first; q = store_.Event(q).Prev)
        p = q;
    std::vector<Pointer> chosen;
    // Stopping at count ends the walk at the last selected event instead of the chain's end.
    for (; ChainStore::IsEventPointer(p) && chosen.size() < count; p = store_.Event(p).Next) {
        if (selection_.Contains(p) && ListedEvent(p)) chosen.push_back(p);
    }
    return chosen;
}

void EventPage::DeleteSelection() {
    if (playing_) return;
    std::vector<Pointer> doomed = SelectedEvents();
    if (doomed.empty()) return;
    // A lone selected event on the cursor row is handed to KeyDelete.
    if (doomed.size() == 1 && doomed.front() == Row(nCursorLine_).pointer) {
        KeyDelete();
        return;
    }
    MarkChanged();
    const int row = nCursorLine_;
    // The page is refilled from the first event at or after the old top row's time, because that
    // row's own event may be among the deleted.
    const int32_t firstTicks = store_.Event(Row(0).pointer).Ticks;
    Recorded([&] {
        for (Pointer p : doomed) {
            // A note-off goes with its note-on; an event already gone is left alone.
            if (InChain(p)) store_.RemoveEvent(p, true, true);
        }
        FillEvents(FirstAtOrAfter(firstTicks));
        if (Row(0).Empty()) ShowEmptyPage();
        // The cursor keeps its row number, clamped to the last filled row of the refilled page.
        SetCursor(std::min(row, LastFilledRow()));
    });
}

EventClipboard EventPage::CopySelection() {
    EventClipboard clipboard;
    clipboard.Copy(store_, SelectedEvents());
    return clipboard;
}

void EventPage::Paste(const EventClipboard& clipboard) {
    if (playing_ || clipboard.Empty()) return;
    MarkChanged();
    const Pointer before = Row(nCursorLine_).pointer;
    // Pasted events go in at the cursor event's time, before it. With no cursor event, they go in
    // at time 0.
    const int32_t at = InChain(before) ? store_.Event(before).Ticks : 0;
    const int row = nCursorLine_;
    std::vector<Pointer> pasted;
    Recorded([&] {
        pasted = clipboard.Paste(store_, chain_, at, before);
        for (Pointer& p : pasted) {
            const int status = store_.Event(p).Status;
            if (status == kMetaTrackName) store_.PlaceTrackName(p);
        }
        // The page is refilled from the first pasted event when the cursor was on the top row or
        // the page was empty, else from the old top. If the first pasted event is then not shown,
        // the page starts at it with the cursor on row 0.
        FillEvents(row == 0 || Row(0).Empty() ? pasted.front() : Row(0).pointer);
        const int shown = RowOf(pasted.front());
        if (shown >= 0) {
            SetCursor(shown);
        } else {
            FillEvents(pasted.front());
            SetCursor(0);
        }
    });
    // When a failure was recorded, the selection is left as it was.
    if (!failure_.empty()) return;
    // Only pasted events that the filter lists become the selection.
    std::erase_if(pasted, [&](Pointer p) { return !ListedEvent(p); });
    selection_.Set(pasted, pasted.empty() ? kNoPointer : pasted.front());
}

void EventPage::ShowFound(Pointer p) {
    const int row = RowOf(p);
    // The page stays put when the found event is already shown; otherwise it starts at that event.
    // The selection becomes the found row alone, which is also the anchor.
    if (row >= 0) {
        SetCursor(row);
    } else {
        FillEvents(p);
        SetCursor(RowOf(p) >= 0 ? RowOf(p) : 0);
    }
    selection_.Apply(SelectGesture::Plain, kNoPointer, p, {});
}

bool EventPage::FindNext(std::string_view query, bool backward) {
    const EventQuery wanted(query);
    if (playing_ || wanted.Empty()) return false;
    const Pointer start = Row(nCursorLine_).pointer;
    EventRow scratch;
    auto matches = [&](Pointer p) {
        scratch = EventRow{};
        DescribeValues(scratch, p);
        return wanted.Matches(scratch.Cell(Column::Type), scratch.Cell(Column::Value1),
                              scratch.Cell(Column::Value2));
    };
    auto step = [&](Pointer p) { return backward ? PrevEvent(p) : NextEvent(p); };
    // From the cursor row on, then round from the chain's other end up to the cursor row.
    Pointer p = start == kNoPointer ? kNoPointer : step(start);
    for (; p != kNoPointer; p = step(p)) {
        if (matches(p)) {
            ShowFound(p);
            return true;
        }
    }
    p = backward ? store_.Last(chain_) : store_.First(chain_);
    if (!ChainStore::IsEventPointer(p)) return false;
    // When the chain's end event is not listed, the wrap-round starts at the first listed event
    // from that end.
    if (!ListedEvent(p)) p = step(p);
    for (; p != kNoPointer; p = step(p)) {
        if (matches(p)) {
            ShowFound(p);
            return true;
        }
        // Stops after testing the starting event. With an empty cursor row, the wrap-round covers
        // the whole chain once and ends at kNoPointer.
        if (p == start) break;
    }
    return false;
}

}  // namespace elq::ui
