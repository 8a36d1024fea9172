// Playback, inserts, removals, note edits and time-signature edits on several chains, in a
// random order that is the same on every run. Edits also happen while a chain plays, as the
// editors make them between events. After every step every chain must be in time order, hold
// only its own records, and keep its note pairs and its signatures' twins, whichever chain the
// user chose last.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/clock.h"
#include "base/event_pump.h"
#include "chains/chain_store.h"
#include "chains/chain_test_util.h"
#include "playback/playback.h"
#include "recording_sender.h"

namespace elq {
namespace {

constexpr int kChains[] = {1, 2, 3, 50};  // three user chains and one without a bar grid

class Interleaving : public ::testing::Test, public EventPump, public PlaybackView {
  protected:
    int Pick(int count) { return static_cast<int>(rng_() % static_cast<uint32_t>(count)); }
    int32_t Ticks() { return Pick(4) == 0 ? 0 : Pick(3000); }
    int AnyChain() { return kChains[Pick(4)]; }

    // A random event of chain that satisfies keep, or 0.
    template <typename Keep>
    Pointer AnyEvent(int chain, Keep keep) {
        std::vector<Pointer> found;
        for (Pointer p : test::Events(store, chain)) {
            if (keep(p)) found.push_back(p);
        }
        return found.empty() ? kNoPointer : found[static_cast<size_t>(Pick(int(found.size())))];
    }

    // One edit of a random kind on a random chain.
    void Edit() {
        const int chain = AnyChain();
        switch (Pick(7)) {
            case 0:
            case 1: {
                const int32_t on = Ticks();
                store.AddNote(chain, Pick(16), on, on + Pick(500), 40 + Pick(40), 1 + Pick(126),
                              Pick(3));
                break;
            }
            case 2:
                if (Pick(2) == 0) {
                    test::Add(store, chain, Ticks(), 176, 7, Pick(128));
                } else {
                    test::Add(store, chain, Ticks(), kMetaTempo, 60 + Pick(180));
                }
                break;
            case 3:
                test::Add(store, chain, Ticks(), kMetaTimeSignature, 1 + Pick(7), 2 << Pick(3));
                break;
            case 4: {  // anything but a note-off: a note-on takes its note-off along
                Pointer p = AnyEvent(chain, [&](Pointer q) { return !store.IsNoteOff(q); });
                store.RemoveEvent(p, true, true);
                break;
            }
            case 5: {  // a signature, from the chain's side or the map's
                const int side = Pick(2) == 0 || ChainStore::MapChain(chain) == 0
                                     ? chain
                                     : ChainStore::MapChain(chain);
                Pointer p = AnyEvent(
                    side, [&](Pointer q) { return store.Event(q).Status == kMetaTimeSignature; });
                store.RemoveEvent(p, true, true);
                break;
            }
            case 6: {
                const Pointer on = AnyEvent(chain, [&](Pointer q) { return store.IsNoteOn(q); });
                if (on == kNoPointer) break;
                const int32_t start = Pick(2) == 0 ? store.Event(on).Ticks : Ticks();
                store.UpdateNote(on, start, start + Pick(500), Pick(128), 1 + Pick(126), Pick(16),
                                 Pick(3));
                break;
            }
        }
        store.SetCurrentChain(AnyChain());  // the user looks at some other chain meanwhile
    }

    void Play() {
        playing_ = AnyChain();
        start_tick_ = Pick(3) == 0 ? 0 : Pick(3000);
        const int64_t begin = clock.NowUs();
        playback.Start(playing_, *this);
        // No hang: at 60 bpm or faster the longest chain here plays in well under a minute.
        EXPECT_LE(clock.NowUs() - begin, 60'000'000);
        playing_ = 0;
    }

    // EventPump: the editors' turn between events.
    void ProcessEvents() override {
        if (Pick(150) != 0) return;
        if (Pick(20) == 0) {
            playback.Stop();
            return;
        }
        Edit();
        ExpectSound();
    }
    // PlaybackView.
    int32_t PlaybackStartTick() override { return start_tick_; }
    void EventPlayed(Pointer event) override {
        EXPECT_TRUE(store.IsLiveEvent(event));
        EXPECT_EQ(store.Event(event).Chain, playing_) << "played another chain's event";
    }

    void ExpectSound() {
        test::ExpectConsistent(store);
        for (int chain : kChains) {
            for (Pointer p : test::Events(store, chain))
                ExpectPartnersOf(p);
        }
    }

    void ExpectPartnersOf(Pointer p) {
        const ChainEvent& e = store.Event(p);
        if (store.IsNoteOn(p) || store.IsNoteOff(p)) {
            const Pointer q = e.Partner;
            ASSERT_TRUE(store.IsLiveEvent(q)) << "note " << p << " lost its partner";
            EXPECT_EQ(store.Event(q).Partner, p);
            EXPECT_EQ(store.Event(q).Chain, e.Chain);
            EXPECT_NE(store.IsNoteOn(p), store.IsNoteOn(q));
        } else if (e.Status == kMetaTimeSignature && ChainStore::MapChain(e.Chain) != 0) {
            const Pointer twin = e.Partner;
            ASSERT_TRUE(store.IsLiveEvent(twin)) << "signature " << p << " lost its twin";
            EXPECT_EQ(store.Event(twin).Partner, p);
            EXPECT_EQ(store.Event(twin).Chain, ChainStore::MapChain(e.Chain));
            EXPECT_EQ(store.Event(twin).Ticks, e.Ticks);
        }
    }

    // Every map entry belongs to a signature of its chain.
    void ExpectMapsMatch() {
        for (int chain : {1, 2, 3}) {
            const int map = ChainStore::MapChain(chain);
            for (Pointer twin : test::Events(store, map)) {
                const Pointer source = store.Event(twin).Partner;
                ASSERT_TRUE(store.IsLiveEvent(source));
                EXPECT_EQ(store.Event(source).Chain, chain);
                EXPECT_EQ(store.Event(source).Partner, twin);
            }
        }
    }

    std::mt19937 rng_{20261213};
    FakeClock clock{1'000'000};
    ChainStore store;
    test::RecordingSender sender{clock};
    Playback playback{store, sender, clock, *this};
    int playing_ = 0;
    int32_t start_tick_ = 0;
};

TEST_F(Interleaving, EveryChainStaysSoundWhateverIsPlayedAndEdited) {
    int plays = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        if (Pick(6) == 0) {
            Play();
            ++plays;
        } else {
            Edit();
        }
        ExpectSound();
        ExpectMapsMatch();
        if (HasFailure()) return;
    }
    EXPECT_GT(plays, 50);
    EXPECT_GT(sender.sent.size(), 100u);
}

}  // namespace
}  // namespace elq
