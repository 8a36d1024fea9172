// Two chords of the same keys played legato, and checks that a move leaves each note whole: in
// the chain, at every tick, and in the file saved from it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"

namespace elq::test {

// (on, off, key) of a note.
using NoteSpan = std::array<int, 3>;

// At division 96 in chain 1, on track 1: the first chord from 12 to 108, the second from 120
// to 144. Returns the first chord's note-ons.
inline std::vector<Pointer> AddLegatoChords(ChainStore& s, const std::vector<int>& keys) {
    s.Header(1).Division = 96;
    std::vector<Pointer> first;
    for (int key : keys)
        first.push_back(s.AddNote(1, 0, 12, 108, key, 100, 1));
    for (int key : keys)
        s.AddNote(1, 0, 120, 144, key, 100, 1);
    return first;
}

// The chords once the first moved to 24..120.
inline std::multiset<NoteSpan> MovedChords(const std::vector<int>& keys) {
    std::multiset<NoteSpan> notes;
    for (int key : keys) {
        notes.insert({24, 120, key});
        notes.insert({120, 144, key});
    }
    return notes;
}

// The notes as their partners give them.
inline std::multiset<NoteSpan> NotesOf(const ChainStore& s, int chain) {
    std::multiset<NoteSpan> notes;
    for (Pointer p = s.First(chain); ChainStore::IsEventPointer(p); p = s.Event(p).Next) {
        if (!s.IsNoteOn(p)) continue;
        const ChainEvent& on = s.Event(p);
        notes.insert({on.Ticks, s.Event(on.Partner).Ticks, on.Data1});
    }
    return notes;
}

// At no tick does a note-on of a channel and key stand before a note-off of them, unless that
// note-off ends the note-on itself.
inline void ExpectOffsBeforeOns(const ChainStore& s, int chain) {
    std::map<std::tuple<int32_t, int, int>, Pointer> firstOn;  // (ticks, channel, key)
    for (Pointer p = s.First(chain); ChainStore::IsEventPointer(p); p = s.Event(p).Next) {
        const ChainEvent& e = s.Event(p);
        if (e.Status < 128 || e.Status > 159) continue;
        const auto at = std::make_tuple(e.Ticks, e.Status % 16, int{e.Data1});
        if (s.IsNoteOn(p)) {
            firstOn.try_emplace(at, p);
        } else if (firstOn.count(at) != 0 && firstOn[at] != e.Partner) {
            ADD_FAILURE() << "a note-off of key " << e.Data1 << " after its note-on at tick "
                          << e.Ticks;
        }
    }
}

// The notes of the file saved from chain, as reading it back pairs them.
inline std::multiset<NoteSpan> NotesAfterReload(ChainStore& s, int chain) {
    const std::string bytes = BuildMidiBytes(s, chain);
    ChainStore back;
    EXPECT_TRUE(ReadMidiBytes(back, 1, bytes, "legato.mid").loaded);
    return NotesOf(back, 1);
}

}  // namespace elq::test
