// A chord that ends where the same chord starts again keeps both whole, however its notes move.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chains/chain_store.h"
#include "chains/event_clipboard.h"
#include "legato_chords.h"

namespace elq {
namespace {

using test::AddLegatoChords;

// Moves the first chord (its note-ons given) to 24..120.
using ChordMove = std::function<void(ChainStore&, const std::vector<Pointer>&)>;

void MoveNoteByNote(ChainStore& s, const std::vector<Pointer>& chord) {
    for (Pointer on : chord) {
        const ChainEvent& e = s.Event(on);
        s.UpdateNote(on, 24, 120, e.Data1, e.Data2, 0, e.Track);
    }
}

void CutAndPaste(ChainStore& s, const std::vector<Pointer>& chord) {
    EventClipboard clipboard;
    clipboard.Copy(s, chord);
    for (Pointer on : chord) {
        Pointer p = on;
        s.RemoveEvent(p, true, true);
    }
    clipboard.Paste(s, 1, 24);
}

// The second chord's note-ons stand first at tick 120 when the moved offs arrive; the event
// list's edits and the roll's drags come through UpdateNote.
TEST(LegatoChord, MovedFirstChordEndsBeforeTheSecondStarts) {
    const struct {
        const char* how;
        ChordMove move;
    } moves[] = {{"note by note", MoveNoteByNote}, {"cut and paste", CutAndPaste}};
    const std::vector<std::vector<int>> chords = {{60, 64}, {60, 64, 67}};
    for (const auto& m : moves) {
        for (const std::vector<int>& keys : chords) {
            SCOPED_TRACE(std::string(m.how) + ", " + std::to_string(keys.size()) + " keys");
            ChainStore s;
            m.move(s, AddLegatoChords(s, keys));
            test::ExpectOffsBeforeOns(s, 1);
            EXPECT_EQ(test::NotesOf(s, 1), test::MovedChords(keys));
            s.PairNotes(1);
            EXPECT_EQ(test::NotesOf(s, 1), test::MovedChords(keys));
            EXPECT_EQ(test::NotesAfterReload(s, 1), test::MovedChords(keys));
        }
    }
}

// A note added or moved onto a tick keeps the order wherever other keys stand between.
TEST(LegatoChord, NotePlaceLooksAtTheWholeTick) {
    ChainStore s;
    const Pointer onC = s.AddNote(1, 0, 120, 144, 60, 100, 1);
    s.AddNote(1, 0, 120, 144, 64, 100, 1);
    // A note ending at 120 goes before C's note-on, behind E's.
    const Pointer earlier = s.AddNote(1, 0, 0, 120, 60, 100, 1);
    EXPECT_EQ(s.Event(s.Event(earlier).Partner).Next, onC);
    // A note-on at 120 goes after the note-off of its key, even placed from the tick's start.
    const Pointer off = s.Event(earlier).Partner;
    EXPECT_EQ(s.NotePlace(s.First(1), 120, 144, 60), off);  // from the note-on at 0
    test::ExpectOffsBeforeOns(s, 1);
}

}  // namespace
}  // namespace elq
