// The roll's quantize keeps a legato chord after the quantized one whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/legato_chords.h"
#include "ui/pianoroll/roll_fixture.h"

namespace elq::pianoroll::test {
namespace {

class LegatoRollTest : public RollFixture {};

TEST_F(LegatoRollTest, QuantizedChordEndsBeforeTheSameChordStarts) {
    // Each pass clears chain 1 and drops its undo history, so the three-key pass does not see the
    // chords or undo steps left by the two-key pass.
    for (const std::vector<int>& keys : {std::vector<int>{60, 64}, std::vector<int>{60, 64, 67}}) {
        SCOPED_TRACE(std::to_string(keys.size()) + " keys");
        store.ClearChain(1);
        history.Drop(1);
        // Only the note-ons of the first chord are selected below, so the second, legato chord
        // must come through the quantize unchanged.
        const std::vector<Pointer> first = elq::test::AddLegatoChords(store, keys);
        Open();
        logic.Editor().State().snap = SnapValue::Sixteenth;  // 24 ticks at division 96
        logic.Selection().Clear();
        for (Pointer on : first)
            logic.Selection().Add(on);
        ASSERT_TRUE(logic.QuantizeSelection({100, false}));
        // The result is checked three ways: the note-offs against the note-ons at the same tick,
        // the notes in memory, and the notes after a reload, both against MovedChords of the same
        // keys.
        elq::test::ExpectOffsBeforeOns(store, 1);
        EXPECT_EQ(elq::test::NotesOf(store, 1), elq::test::MovedChords(keys));
        EXPECT_EQ(elq::test::NotesAfterReload(store, 1), elq::test::MovedChords(keys));
    }
}

}  // namespace
}  // namespace elq::pianoroll::test
