// A piano roll logic over a fresh store, a recording MIDI sender and an undo history.
#pragma once

#include <gtest/gtest.h>

#include "base/clock.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "playback/recording_sender.h"
#include "ui/pianoroll/piano_roll_logic.h"

namespace elq::pianoroll::test {

// Each test gets a fresh store, a recording sender on a fake clock, an undo history and a piano
// roll logic over them. Members are built in declaration order, so the logic is constructed last,
// after everything it takes.
class RollFixture : public ::testing::Test {
  protected:
    Pointer Note(int32_t on, int32_t off, int key, int velocity = 100, int channel = 0,
                 int track = 1) {
        // Notes always go into chain 1. Note's parameters are ordered differently from AddNote's
        // (channel before the times, track last), so this call reorders them.
        return store.AddNote(1, channel, on, off, key, velocity, track);
    }
    // Activating chain 1 opens it in the logic and gives it a note layout for LabelOf to search.
    void Open() { logic.Activate(1); }
    const NoteLabel& LabelOf(Pointer on) {
        const NoteLayout& layout = logic.Layout();
        // Labels are numbered from 1 up to nNotesCount inclusive, and each label's tag is the
        // note-on it draws.
        for (int k = 1; k <= layout.nNotesCount(); ++k) {
            if (layout.Label(k).tag == on) return layout.Label(k);
        }
        // A missing label fails the test but still returns a reference, to a static default label,
        // so the caller can go on.
        ADD_FAILURE() << "no label for " << on;
        static const NoteLabel none;
        return none;
    }
    // Messages sent as (status, key, velocity).
    std::vector<std::array<int, 3>> Sent() const {
        std::vector<std::array<int, 3>> out;
        for (const auto& s : sender.sent) {
            // Each sent message is packed with the status in the low byte, the key in the next
            // byte and the velocity in the third.
            out.push_back({static_cast<int>(s.packed & 0xFF),
                           static_cast<int>(s.packed >> 8 & 0xFF),
                           static_cast<int>(s.packed >> 16 & 0xFF)});
        }
        return out;
    }

    FakeClock clock;
    ChainStore store;
    elq::test::RecordingSender sender{clock};
    ChainHistory history;
    PianoRollLogic logic{store, sender, history};
};

}  // namespace elq::pianoroll::test
