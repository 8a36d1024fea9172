// UPDATECHAINS moving a whole chord keeps a legato chord after it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/legato_chords.h"
#include "lang/chain_check.h"
#include "lang/lang_fixture.h"

namespace elq::lang {
namespace {

class LegatoQueueTest : public test::LangTest {};

// The quantising walk of the examples: every note-on off the grid moves with its note-off.
TEST_F(LegatoQueueTest, QuantisedChordEndsBeforeTheSameChordStarts) {
    for (const std::vector<int>& keys : {std::vector<int>{60, 64}, std::vector<int>{60, 64, 67}}) {
        SCOPED_TRACE(std::to_string(keys.size()) + " keys");
        store.ClearChain(1);
        elq::test::AddLegatoChords(store, keys);
        Run({"SETEVENT 1", "SETNEXTEVENT", "DOWHILE Type <> 0", "IF Type = 1 AND Ticks MOD 24 <> 0",
             "LET Ticks = (Ticks + 12) / 24 * 24", "UPDATEEVENT", "ENDIF", "SETNEXTEVENT", "LOOP",
             "UPDATECHAINS"});
        test::ExpectStoreIntact(store);
        elq::test::ExpectOffsBeforeOns(store, 1);
        EXPECT_EQ(elq::test::NotesOf(store, 1), elq::test::MovedChords(keys));
        EXPECT_EQ(elq::test::NotesAfterReload(store, 1), elq::test::MovedChords(keys));
    }
}

}  // namespace
}  // namespace elq::lang
