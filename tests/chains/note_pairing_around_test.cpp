// Pairing again around a batch of changes leaves a chain as pairing it whole does.
#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "chain_test_util.h"
#include "chains/chain_store.h"
#include "chains/note_changes.h"

namespace elq {
namespace {

// Every event as its values and the place of its partner, so that two stores compare.
using Row = std::tuple<int32_t, int, int, int, int32_t, int>;

// Lists chain 1 in order, replacing each note event's partner Pointer by the partner's index in
// the list, so two stores built by separate calls compare equal when their pairings match; other
// events and unpaired notes get −1.
std::vector<Row> Rows(const ChainStore& s) {
    const std::vector<Pointer> events = test::Events(s, 1);
    std::unordered_map<Pointer, int> index;
    for (size_t i = 0; i < events.size(); ++i)
        index[events[i]] = static_cast<int>(i);
    std::vector<Row> rows;
    for (Pointer p : events) {
        const ChainEvent& e = s.Event(p);
        // Status 128 to 159 covers note-offs and note-ons on all 16 channels.
        const bool note = e.Status >= 128 && e.Status <= 159;
        const auto partner = index.find(e.Partner);
        rows.emplace_back(e.Ticks, e.Status, e.Data1, e.Data2, e.Track,
                          note && partner != index.end() ? partner->second : -1);
    }
    return rows;
}

// One random change, made the same way in both stores, noted in changes.
class Batch {
  public:
    // Both stores receive the same changes, but only a_'s touched events are noted, so b_ can be
    // paired whole as the reference.
    Batch(ChainStore& a, ChainStore& b, std::mt19937& random) : a_(a), b_(b), random_(random) {}

    void Change(NoteChanges& changes) {
        const std::vector<Pointer> events = test::Events(a_, 1);
        // The target is picked from a_ before the switch and then used in both stores, which
        // depends on both having been given identical calls.
        const Pointer some = events.empty() ? kNoPointer : events[Below(events.size())];
        const int32_t ticks = static_cast<int32_t>(Below(40) * 10);
        const int key = 60 + static_cast<int>(Below(2));
        const int channel = static_cast<int>(Below(2));
        const int track = 1 + static_cast<int>(Below(2));
        const auto length = static_cast<int32_t>(Below(6) * 10);
        // A note-on (144) or note-off (128) on channel 0 or 1, used only by the lone-event case.
        const int status = (Below(2) == 0 ? 144 : 128) + channel;
        // Values 3 and 4 both fall to the default, so lone events come up twice as often as each
        // other kind.
        switch (Below(5)) {
            case 0:  // a note
                Both([&](ChainStore& s) {
                    const Pointer on =
                        s.AddNote(1, channel, ticks, ticks + length, key, 100, track);
                    // Only a_'s change is noted, since changes describes a_.
                    if (&s == &a_) changes.Touch(s, on);
                });
                break;
            case 1:  // an event removed, a note-on with its note-off
                if (some == kNoPointer) break;
                // Noted before removal, while the event is still in the chain.
                changes.Touch(a_, some);
                Both([&](ChainStore& s) {
                    // The copy keeps some unchanged for the second store, whatever RemoveEvent
                    // does with its argument.
                    Pointer p = some;
                    s.RemoveEvent(p, true, true);
                });
                break;
            case 2:  // a note moved
                if (some == kNoPointer || !a_.IsNoteOn(some)) break;
                changes.Touch(a_, some);
                Both([&](ChainStore& s) {
                    const ChainEvent& e = s.Event(some);
                    s.UpdateNote(some, ticks, ticks + 20, e.Data1, e.Data2, e.Status % 16, e.Track);
                });
                // Touched both before and after the move, so the note is noted at its old time and
                // at its new one.
                changes.Touch(a_, some);
                break;
            default:  // a lone note-on or note-off
                Both([&](ChainStore& s) {
                    // NotePlace chooses where among the events at ticks the new event goes,
                    // starting from the place FindPosition gives.
                    const Pointer at = s.NotePlace(s.FindPosition(ticks, 1), ticks, status, key);
                    const Pointer p =
                        s.InsertAfter(1, at, ticks, status, key, 90, "", kNoPointer, track, false);
                    if (&s == &a_) changes.Touch(s, p);
                });
                break;
        }
    }

  private:
    // Uniform over 0 to n − 1 from the shared generator; n must be at least 1.
    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    template <typename Make>
    void Both(Make make) {
        make(a_);
        make(b_);
    }

    ChainStore& a_;
    ChainStore& b_;
    std::mt19937& random_;
};

TEST(PairNotesAround, GivesWhatPairingTheWholeChainGives) {
    // A fixed seed makes the 400 rounds repeat exactly on every run.
    std::mt19937 random(30);
    int around = 0;
    for (int round = 0; round < 400; ++round) {
        ChainStore a;
        ChainStore b;
        Batch batch(a, b, random);
        NoteChanges ignored;
        // Twelve changes build a starting chain; their notes go to a record never read, since both
        // stores are then paired whole.
        for (int i = 0; i < 12; ++i)
            batch.Change(ignored);
        a.PairNotes(1);
        b.PairNotes(1);
        // The stores must agree before the batch, so that any later mismatch comes from pairing
        // around the batch.
        ASSERT_EQ(Rows(a), Rows(b));
        NoteChanges changes;
        // Batches take 1 to 4 changes, cycling with the round number.
        const int count = 1 + round % 4;
        for (int i = 0; i < count; ++i)
            batch.Change(changes);
        // A batch that touched nothing in chain 1 leaves no span to pair around.
        const auto span = changes.Chains().find(1);
        if (span != changes.Chains().end()) {
            // When PairNotesAround declines, the whole chain is paired instead, so the comparison
            // below still applies.
            if (PairNotesAround(a, 1, span->second)) {
                ++around;
            } else {
                a.PairNotes(1);
            }
        }
        // b is always paired whole and is the result a must match.
        b.PairNotes(1);
        ASSERT_EQ(Rows(a), Rows(b)) << "round " << round;
        test::ExpectConsistent(a);
    }
    EXPECT_GT(around, 200);  // most batches are paired around their changes
}

}  // namespace
}  // namespace elq
