// Scrolling the page: the wheel, the scroll bar, Home and End. Each walks from the page's own
// events and never writes the chain's Cursor while the chain plays.
#include <algorithm>
#include <cstdlib>

#include "chains/chain_store.h"
#include "ui/events/event_page.h"

namespace elq::ui {

int EventPage::LastFilledRow() const {
    int last = LastRow();
    while (last > 0 && Row(last).Empty())
        --last;
    return last;
}

void EventPage::FillKeepingCursor(Pointer start, Pointer cursorEvent, bool scrolledDown) {
    FillEvents(start);
    int row = cursorEvent == kNoPointer ? -1 : RowOf(cursorEvent);
    if (row < 0) row = scrolledDown ? 0 : nCursorLine_;
    SetCursor(std::min(row, LastFilledRow()));
}

void EventPage::ScrollRows(int delta) {
    if (Row(0).Empty() || delta == 0) return;
    const Pointer cursorEvent = Row(nCursorLine_).pointer;
    Pointer start = Row(0).pointer;
    if (delta > 0) {
        // The last page stays full: the page moves only while events follow its last row.
        Pointer end = Row(LastRow()).pointer;
        for (int step = 0; step < delta && end != kNoPointer; ++step) {
            end = NextEvent(end);
            if (end == kNoPointer) break;
            start = step + 1 < RowCount() ? Row(step + 1).pointer : NextEvent(start);
        }
    } else {
        for (int step = 0; step < -delta; ++step) {
            const Pointer before = PrevEvent(start);
            if (before == kNoPointer) break;
            start = before;
        }
    }
    if (start != Row(0).pointer) FillKeepingCursor(start, cursorEvent, delta > 0);
}

void EventPage::ScrollToTicks(int32_t ticks) {
    Pointer p = InChain(Row(0).pointer) ? Row(0).pointer : store_.First(chain_);
    if (!ChainStore::IsEventPointer(p)) return;
    const Pointer cursorEvent = Row(nCursorLine_).pointer;
    const int32_t from = store_.Event(p).Ticks;
    // The walk starts from the page, the chain's start or its end, whichever lies nearest in
    // time, so that a thumb thrown to either end costs no more than a page.
    auto distance = [&](Pointer q) { return std::abs(int64_t{store_.Event(q).Ticks} - ticks); };
    for (const Pointer end : {store_.First(chain_), store_.Last(chain_)}) {
        if (distance(end) < distance(p)) p = end;
    }
    for (Pointer q = store_.Event(p).Prev;
         ChainStore::IsEventPointer(q) && store_.Event(q).Ticks >= ticks; q = store_.Event(q).Prev)
        p = q;
    while (ChainStore::IsEventPointer(p) && store_.Event(p).Ticks < ticks)
        p = store_.Event(p).Next;
    if (!ChainStore::IsEventPointer(p)) {
        ScrollToEnd();
        return;
    }
    FillKeepingCursor(p, cursorEvent, ticks > from);
    // Past the start of the last page the page is the last page, full.
    if (!more_after_ && Row(LastRow()).Empty()) ScrollToEnd();
}

Pointer EventPage::LastPageStart() {
    Pointer p = store_.Last(chain_);
    while (ChainStore::IsEventPointer(p) && !ListedEvent(p))
        p = store_.Event(p).Prev;
    if (!ChainStore::IsEventPointer(p)) return kNoPointer;
    for (int step = 0; step < LastRow(); ++step) {
        const Pointer before = PrevEvent(p);
        if (before == kNoPointer) break;
        p = before;
    }
    return p;
}

void EventPage::ScrollToEnd() {
    const Pointer start = LastPageStart();
    if (start == kNoPointer) return;
    FillKeepingCursor(start, Row(nCursorLine_).pointer, true);
}

ScrollPosition EventPage::Scroll() const {
    if (Row(0).Empty()) return {};
    ScrollPosition s;
    s.minimum =
        std::min(store_.Event(store_.First(chain_)).Ticks, store_.Event(Row(0).pointer).Ticks);
    s.maximum = std::max(store_.Event(store_.Last(chain_)).Ticks, s.minimum);
    const int32_t first = store_.Event(Row(0).pointer).Ticks;
    s.pageStep = std::max(1, store_.Event(Row(LastFilledRow()).pointer).Ticks - first);
    // The thumb reaches the end exactly when the last listed event is shown; a chain that fits
    // on the page has nothing to scroll.
    if (!more_after_) {
        Pointer before = store_.Event(Row(0).pointer).Prev;
        while (ChainStore::IsEventPointer(before) && !ListedEvent(before))
            before = store_.Event(before).Prev;
        if (!ChainStore::IsEventPointer(before)) s.minimum = s.maximum;
        s.value = s.maximum;
    } else {
        s.value = std::clamp(first, s.minimum, std::max(s.minimum, s.maximum - 1));
    }
    return s;
}

void EventPage::KeyHome(bool wholeChain) {
    if (playing_) return;
    if (wholeChain) FillEvents(kNoPointer);
    SetCursor(0);
}

void EventPage::KeyEnd(bool wholeChain) {
    if (playing_) return;
    if (wholeChain) {
        const Pointer start = LastPageStart();
        if (start != kNoPointer) FillEvents(start);
    }
    SetCursor(LastFilledRow());
}

}  // namespace elq::ui
