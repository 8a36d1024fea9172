// Edits of whole events: the type, pitch and patch lists, Insert, Delete, undo and redo.
#include <algorithm>

#include "base/numbers.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "ui/events/chain_time.h"
#include "ui/events/event_page.h"

namespace elq::ui {

namespace {

// Pitch and velocity of the note that Insert puts on an empty page.
constexpr int kInsertedKey = 60;
constexpr int kInsertedVelocity = 100;
// The numerator or denominator given to a time signature whose value is out of range.
constexpr int kDefaultSignature = 4;

// The types whose Text survives a change of type.
bool KeepsText(const std::string& type) {
    return type == "Text" || type == "Lyric" || type == "Copyright" || type == "Marker";
}

// The status for channel 1 of each channel type; 0 marks a type that is not a channel message,
// which ConvertStatus tests.
int ChannelBase(const std::string& type) {
    if (type == "Note") return 144;
    if (type == "KeyAft") return 160;
    if (type == "Controller") return 176;
    if (type == "Patch") return 192;
    if (type == "ChanAft") return 208;
    if (type == "PitchBend") return 224;
    return 0;
}

int MetaStatus(const std::string& type) {
    if (type == "SysEx") return kStatusSysEx;
    if (type == "Text") return kMetaText;
    if (type == "Copyright") return kMetaCopyright;
    if (type == "Lyric") return kMetaLyric;
    if (type == "Marker") return kMetaMarker;
    if (type == "Tempo") return kMetaTempo;
    if (type == "TimeSign") return kMetaTimeSignature;
    if (type == "TrackName") return kMetaTrackName;
    // Every name not listed above, "Meta" included, falls back to 127.
    return 127;  // "Meta"
}

}  // namespace

const std::vector<std::string>& EventPage::TypeNames() {
    // Built once on first call and sorted, so the list is alphabetical rather than in the order
    // written.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"Note",      "KeyAft", "Controller", "Patch",     "ChanAft",
                                      "PitchBend", "SysEx",  "TimeSign",   "Tempo",     "Text",
                                      "Copyright", "Lyric",  "Marker",     "TrackName", "Meta"};
        std::sort(n.begin(), n.end());
        return n;
    }();
    return names;
}

void EventPage::ChooseType(int row, const std::string& typeName) {
    EventRow& r = MutableRow(row);
    if (playing_ || !InChain(r.pointer)) return;
    // The chain counts as changed even when the same type is chosen again.
    MarkChanged();
    if (typeName == r.Cell(Column::Type)) return;
    const Pointer p = r.pointer;
    Recorded([&] {
        ChainEvent& e = store_.Event(p);
        // The row still holds the old type here, so the text is kept only when the event was
        // already one of the four text kinds.
        if (!KeepsText(r.Cell(Column::Type))) e.Text.clear();
        r.Cell(Column::Type) = typeName;
        // A meta row shows "-" as its channel; a type that needs a channel gets channel 1.
        if (r.Cell(Column::Channel) == "-") r.Cell(Column::Channel) = "1";
        Pointer partner = e.Partner;
        // The old partner (a note-off or a signature's twin) is removed; ConvertStatus makes a new
        // note-off when the new type is Note.
        if (store_.IsLiveEvent(partner) && partner != p) store_.RemoveEvent(partner, false, false);
        e.Partner = kNoPointer;
        // Only a tempo keeps a Data1 above 127.
        if (typeName != "Tempo") e.Data1 = std::min<int16_t>(e.Data1, 127);
        // Velocity 0 becomes 1, within the 1 to 127 a note's velocity cell accepts.
        if (typeName == "Note" && e.Data2 == 0) e.Data2 = 1;
        ConvertStatus(row, p, typeName,
                      static_cast<int>(RoundHalfEven(ReadLeadingNumber(r.Cell(Column::Channel)))));
    });
}

void EventPage::ConvertStatus(int row, Pointer p, const std::string& typeName, int channel) {
    ChainEvent& e = store_.Event(p);
    if (const int base = ChannelBase(typeName); base != 0) {
        // Values of a meta event may lie outside the range of a data byte.
        e.Data1 = std::clamp<int16_t>(e.Data1, 0, 127);
        e.Data2 = std::clamp<int16_t>(e.Data2, 0, 127);
        // Controller on channel 3 gives 176 + 3 - 1 = 178; channels outside 1 to 16 are clamped.
        e.Status = static_cast<int16_t>(base + std::clamp(channel, 1, 16) - 1);
        if (typeName == "Note") {
            // The note-off goes right after the note-on at the same tick, so the new note starts
            // with length 0.
            e.Partner = store_.InsertAfter(chain_, p, e.Ticks, 128 + e.Status % 16, e.Data1,
                                           e.Data2, std::string(), p, e.Track, false);
        }
        DisplayEvent(row, p);
        SetCursor(nCursorLine_);
        return;
    }
    e.Status = static_cast<int16_t>(MetaStatus(typeName));
    if (typeName == "SysEx" || typeName == "Meta") e.Text.clear();
    if (typeName == "TrackName") {
        // PlaceTrackName may move the event, so the page is refilled from wherever placed ends up.
        Pointer placed = p;
        store_.PlaceTrackName(placed);
        FillEvents(placed);
        SetCursor(0);
        return;
    }
    if (typeName != "TimeSign") {
        DisplayEvent(row, p);
        SetCursor(nCursorLine_);
        return;
    }
    if (e.Data1 < 1 || e.Data1 > 32) e.Data1 = kDefaultSignature;
    if (e.Data2 != 1 && e.Data2 != 2 && e.Data2 != 4 && e.Data2 != 8 && e.Data2 != 16 &&
        e.Data2 != 32) {
        e.Data2 = kDefaultSignature;
    }
    // It stays at its time and starts a bar there.
    const Pointer l = ReinsertTimeSignature(p, e.Ticks);
    FillEvents(row == 0 ? l : Row(0).pointer);
    SetCursor(nCursorLine_);
}

void EventPage::ChoosePitch(int row, int key) {
    EventRow& r = MutableRow(row);
    if (playing_ || !InChain(r.pointer) || key < 0 || key > 127) return;
    MarkChanged();
    Recorded([&] {
        ChainEvent& e = store_.Event(r.pointer);
        e.Data1 = static_cast<int16_t>(key);
        // The note-off gets the same key so the pair stays matched.
        if (store_.IsNoteOn(r.pointer) && InChain(e.Partner) && e.Partner != r.pointer)
            store_.Event(e.Partner).Data1 = static_cast<int16_t>(key);
        r.number = key;
        r.Cell(Column::Value1) = KeyName(key);
    });
}

void EventPage::ChoosePatch(int row, int program) {
    EventRow& r = MutableRow(row);
    if (playing_ || !InChain(r.pointer) || program < 0 || program > 127) return;
    MarkChanged();
    Recorded([&] {
        store_.Event(r.pointer).Data1 = static_cast<int16_t>(program);
        r.number = program;
        r.Cell(Column::Value1) = PatchName(program);
    });
}

void EventPage::KeyInsert() {
    if (playing_) return;
    MarkChanged();
    const int row = nCursorLine_;
    const Pointer p = Row(row).pointer;
    // On an empty row Insert acts only on row 0, where it starts an empty chain.
    if (p == kNoPointer && row != 0) return;
    Recorded([&] {
        if (p == kNoPointer) {
            // A note-on and its note-off at tick 0 on track 1, each pointing at the other through
            // Partner.
            const Pointer on = store_.InsertAfter(chain_, chain_, 0, 144, kInsertedKey,
                                                  kInsertedVelocity, "", kNoPointer, 1, false);
            store_.Event(on).Partner = store_.InsertAfter(chain_, on, 0, 128, kInsertedKey,
                                                          kInsertedVelocity, "", on, 1, false);
            FillEvents(on);
            return;
        }
        // Taken by value so the fields read stay fixed while the chain changes.
        const ChainEvent e = store_.Event(p);
        // Inserted after p's predecessor, so the copy takes the cursor row and p moves one row
        // down.
        const Pointer copy = store_.InsertAfter(chain_, e.Prev, e.Ticks, e.Status, e.Data1, e.Data2,
                                                e.Text, kNoPointer, e.Track, true);
        if (store_.IsNoteOn(p) && InChain(e.Partner) && e.Partner != p) {
            const ChainEvent off = store_.Event(e.Partner);
            // The note-off is copied just before the original note-off and linked to the copy.
            store_.Event(copy).Partner =
                store_.InsertAfter(chain_, off.Prev, off.Ticks, off.Status, off.Data1, off.Data2,
                                   off.Text, copy, e.Track, false);
        }
        // On row 0 the page starts at the copy; otherwise it keeps its first event.
        FillEvents(row == 0 ? copy : Row(0).pointer);
        SetCursor(row);
    });
}

void EventPage::KeyDelete() {
    if (playing_) return;
    MarkChanged();
    const int row = nCursorLine_;
    Pointer p = Row(row).pointer;
    if (!InChain(p)) return;
    Recorded([&] {
        // The previous listed event must be found before p is removed, since it is reached through
        // p's links.
        const Pointer before = row == 0 ? PrevEvent(p) : kNoPointer;
        const Pointer second = Row(1).pointer;
        // Removes p together with its note-off or map entry.
        store_.RemoveEvent(p, true, true);
        // A lower row keeps the page's start; row 0 starts at the old second row, then at the
        // previous event, and with neither the page is empty.
        if (row > 0) {
            FillEvents(Row(0).pointer);
        } else if (second != kNoPointer) {
            FillEvents(second);
        } else if (before != kNoPointer) {
            FillEvents(before);
        } else {
            ShowEmptyPage();
        }
        SetCursor(row);
    });
}

void EventPage::ShowEmptyPage() {
    for (int row = 0; row < RowCount(); ++row)
        DisplayEvent(row, kNoPointer);
    SetCursor(0);
}

// The first event at or after ticks; the chain's head when there is none.
Pointer EventPage::FirstAtOrAfter(int32_t ticks) {
    // INT32_MIN is the marker for the chain's start, and ticks - 1 would overflow on it.
    if (ticks == INT32_MIN) return store_.First(chain_);
    return store_.Event(store_.FindPosition(ticks - 1, chain_)).Next;
}

void EventPage::FillFrom(int32_t ticks) {
    const Pointer p = FirstAtOrAfter(ticks);
    // Nothing at or after ticks: the page shows the chain's last page instead of an empty one.
    FillEvents(ChainStore::IsEventPointer(p) ? p : LastPageStart());
}

// The event the user edited, brought back: the first listed one the step touched, in the
// chain's order. The page moves only when it lies outside.
void EventPage::CursorToTouched() {
    Pointer target = kNoPointer;
    for (const Pointer p : history_.Touched()) {
        // Events the step freed or that the filter hides are passed over.
        if (!InChain(p) || !ListedEvent(p)) continue;
        // The earliest touched event wins.
        if (target == kNoPointer || store_.Event(p).Ticks < store_.Event(target).Ticks) {
            target = p;
            continue;
        }
        // Of two at one time, the one the other follows.
        for (Pointer q = store_.Event(p).Next;
             ChainStore::IsEventPointer(q) && store_.Event(q).Ticks == store_.Event(p).Ticks;
             q = store_.Event(q).Next) {
            if (q == target) {
                target = p;
                break;
            }
        }
    }
    if (target == kNoPointer) return;
    // A target already on the page only moves the cursor; otherwise the page starts at it.
    if (const int row = RowOf(target); row >= 0) {
        SetCursor(row);
        return;
    }
    FillEvents(target);
    SetCursor(0);
}

bool EventPage::UndoEdit() {
    return MoveInHistory(true);
}

bool EventPage::RedoEdit() {
    return MoveInHistory(false);
}

bool EventPage::MoveInHistory(bool undo) {
    if (playing_) return false;
    const Result<bool> moved = undo ? history_.Undo(store_, chain_) : history_.Redo(store_, chain_);
    if (!moved.ok()) {
        // A failed step reports its reason, and true makes the window show the page and the
        // message.
        failure_ = std::string(undo ? "The undo" : "The redo") +
                   " could not be made: " + moved.status().message() +
                   ". The chain is as it was before it.";
        return true;  // the page shows why
    }
    // Nothing to undo or redo: the page is left alone.
    if (!moved.value()) return false;
    // The step may have freed or reused the selected pointers.
    selection_.Clear();
    FillFrom(first_ticks_);
    CursorToTouched();
    return true;
}

}  // namespace elq::ui
