/*
 * Tests ChainStore, a pool of event records linked into circular, doubly linked chains. Records 1
 * to 99 are chain heads, so chain n's head is record n, and events start at record 100; released
 * records wait on kFreeChain for reuse. Most tests build chains with Add, which places each event
 * at its time by calling FindPosition and then InsertAfter. They then check removal, clearing,
 * pool growth and limits, cursor handling, seeking, and event classification. ExpectConsistent
 * runs after most mutations to check every chain's links, head, time order and free list.
 */
#include "chains/chain_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_test_util.h"

namespace elq {
namespace {

using test::Add;
using test::Events;
using test::ExpectConsistent;
using test::TicksOf;

// An empty chain's First and Last are its own head number, so a head starts linked to itself;
// PoolTop 99 means the last head is the highest record in use.
TEST(ChainStoreInit, EveryChainStartsEmpty) {
    ChainStore s;
    EXPECT_EQ(s.PoolTop(), 99);
    EXPECT_EQ(s.PoolCapacity(), 1000);
    EXPECT_EQ(s.CurrentChain(), 1);
    for (int n = 1; n <= 99; ++n) {
        EXPECT_EQ(s.First(n), n);
        EXPECT_EQ(s.Last(n), n);
        EXPECT_EQ(s.Header(n).Cursor, n);
        EXPECT_EQ(s.Header(n).Division, 480);
        EXPECT_EQ(s.Header(n).FileType, 0);
        EXPECT_FALSE(s.Header(n).Changed);
    }
    ExpectConsistent(s);
}

// 1500 events push the pool past its first 1000 records, yet InitStore brings the capacity back to
// 1000 and the next record handed out is 100 again.
TEST(ChainStoreInit, InitStoreForgetsEverything) {
    ChainStore s;
    for (int i = 0; i < 1500; ++i)
        Add(s, 2, i, 144, 60, 100);
    s.Header(2).FileName = "song.mid";
    s.Header(2).Division = 96;
    s.SetCurrentChain(5);
    s.InitStore();
    EXPECT_EQ(s.PoolTop(), 99);
    EXPECT_EQ(s.PoolCapacity(), 1000);
    EXPECT_EQ(s.CurrentChain(), 1);
    EXPECT_TRUE(Events(s, 2).empty());
    EXPECT_EQ(s.Header(2).FileName, "");
    EXPECT_EQ(s.Header(2).Division, 480);
    EXPECT_EQ(Add(s, 2, 0, 144, 60, 100), 100);
}

// a and b are controllers at tick 0, and b lands after a because FindPosition stops on the last
// event at that time; c is a note-on at 480.
class ChainOfThree : public ::testing::Test {
  protected:
    void SetUp() override {
        a = Add(s, 1, 0, 176, 7, 100);
        b = Add(s, 1, 0, 176, 10, 64);
        c = Add(s, 1, 480, 144, 60, 100);
    }
    ChainStore s;
    Pointer a = 0, b = 0, c = 0;
};

TEST_F(ChainOfThree, EventsWithTheSameTimeKeepTheirInsertionOrder) {
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{a, b, c}));
}

// FindPosition walks forward or backward from the chain's Cursor to the last event whose Ticks is
// at or before the time, and stores that result back in Cursor. For example, from c at 480 a
// search for 0 walks back to b. A time before every event yields the head, 1.
TEST_F(ChainOfThree, FindPositionEndsOnTheLastEventAtOrBeforeTheTime) {
    struct Case {
        Pointer cursor;
        int32_t ticks;
        Pointer expected;
    };
    const std::vector<Case> cases = {
        {1, 0, b},   {c, 0, b},  {a, 0, b},  {c, 479, b},    {1, 480, c},
        {a, 481, c}, {c, -5, 1}, {1, -5, 1}, {b, 100000, c},
    };
    for (const Case& k : cases) {
        s.Header(1).Cursor = k.cursor;
        EXPECT_EQ(s.FindPosition(k.ticks, 1), k.expected)
            << "from " << k.cursor << " at " << k.ticks;
        EXPECT_EQ(s.Header(1).Cursor, k.expected);
    }
    s.Header(1).Cursor = 0;  // no cursor: start at the head
    EXPECT_EQ(s.FindPosition(0, 1), b);
}

// Leaving the cursor on the event at 300 forces the search for 50 to walk back past every event to
// the head, so the new event becomes First with the head as Prev.
TEST(ChainStoreOrder, EarlierEventGoesRightAfterTheHeadWhereverTheCursorWas) {
    ChainStore s;
    for (int32_t t : {100, 200, 300})
        Add(s, 1, t, 176, 7, 1);
    s.FindPosition(300, 1);
    const Pointer first = Add(s, 1, 50, 176, 7, 2);
    EXPECT_EQ(s.First(1), first);
    EXPECT_EQ(s.Event(first).Prev, 1);
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{50, 100, 200, 300}));
    ExpectConsistent(s);
}

// RemoveEvent takes the pointer by reference and replaces it with the removed record's
// predecessor, which is the head, 1, when the first event goes; the record becomes free and joins
// kFreeChain.
TEST_F(ChainOfThree, RemoveEventHandsBackThePreviousRecord) {
    Pointer p = c;
    s.RemoveEvent(p, false, false);
    EXPECT_EQ(p, b);
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{a, b}));
    p = a;
    s.RemoveEvent(p, false, false);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(s.Event(a).Status, kStatusFree);
    EXPECT_EQ(s.Event(a).Chain, kFreeChain);
    ExpectConsistent(s);
}

// Removing the cursor's event moves Cursor to b; the next Add reuses c's record from the free
// chain and, being at tick 0, goes after b.
TEST_F(ChainOfThree, RemovingTheCursorEventMovesTheCursorBack) {
    s.FindPosition(480, 1);
    Pointer p = c;
    s.RemoveEvent(p, false, false);
    EXPECT_EQ(s.Header(1).Cursor, b);
    EXPECT_EQ(Add(s, 1, 0, 176, 1, 1), c);  // reused record, placed after b
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{a, b, c}));
}

// None of these is a live event (null, head 1, head 99, the freed c, out of range, negative), so
// RemoveEvent leaves both the pointer and all lists unchanged.
TEST_F(ChainOfThree, RemoveEventIgnoresRecordsThatAreNotEvents) {
    Pointer p = c;
    s.RemoveEvent(p, false, false);
    for (Pointer bad : {Pointer{0}, Pointer{1}, Pointer{99}, c, Pointer{5000}, Pointer{-7}}) {
        Pointer q = bad;
        s.RemoveEvent(q, true, true);
        EXPECT_EQ(q, bad);
    }
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{a, b}));
    EXPECT_EQ(Events(s, kFreeChain), (std::vector<Pointer>{c}));
    ExpectConsistent(s);
}

// Records 100 to 104 are freed in the order 101, 103, 102, and 102, then 103, then 101 come back.
// PoolTop stays put while the free chain has records and moves to top+1 only once it is empty.
TEST(ChainStoreRecords, FreedRecordsComeBackLastInFirstOut) {
    ChainStore s;
    std::vector<Pointer> p;
    for (int i = 0; i < 5; ++i)
        p.push_back(Add(s, 4, i * 10, 144, 60, 1));
    for (int i : {1, 3, 2})
        s.RemoveEvent(p[static_cast<size_t>(i)], false, false);
    const Pointer top = s.PoolTop();
    EXPECT_EQ(Add(s, 7, 0, 192, 1), 102);
    EXPECT_EQ(Add(s, 7, 0, 192, 2), 103);
    EXPECT_EQ(Add(s, 7, 0, 192, 3), 101);
    EXPECT_EQ(s.PoolTop(), top);
    EXPECT_EQ(Add(s, 7, 0, 192, 4), top + 1);
    ExpectConsistent(s);
}

// The single free record is reused, so fields left over from its first use (Scratch and
// PendingLength at 9) must come back as zero while every passed field is stored.
TEST(ChainStoreRecords, InsertAfterFillsEveryField) {
    ChainStore s;
    Pointer p = s.InsertAfter(6, 6, 77, kStatusSysEx, 0, 0, "43 10 ", 0, 3, false);
    s.Event(p).Scratch = 9;
    s.Event(p).PendingLength = 9;
    s.RemoveEvent(p, false, false);
    p = s.InsertAfter(6, 6, 12, 176, 7, 99, "x", 150, 2, false);
    const ChainEvent& e = s.Event(p);
    EXPECT_EQ(e.Ticks, 12);
    EXPECT_EQ(e.Status, 176);
    EXPECT_EQ(e.Data1, 7);
    EXPECT_EQ(e.Data2, 99);
    EXPECT_EQ(e.Text, "x");
    EXPECT_EQ(e.Partner, 150);
    EXPECT_EQ(e.Scratch, 0);
    EXPECT_EQ(e.PendingLength, 0);
    EXPECT_EQ(e.Chain, 6);
    EXPECT_EQ(e.Track, 2);
}

// A head status, or a chain number outside the data chains, gets 0 from both InsertAfter and
// FindPosition and takes no record, so PoolTop stays at 99.
TEST(ChainStoreRecords, ChainHeadStatusAndOtherChainNumbersAreRefused) {
    ChainStore s;
    EXPECT_EQ(s.InsertAfter(1, 1, 0, kStatusHead, 0, 0, "", 0, 0, false), 0);
    for (int chain : {0, 99, 100, -4}) {
        EXPECT_EQ(s.InsertAfter(chain, 1, 0, 144, 60, 1, "", 0, 0, false), 0);
        EXPECT_EQ(s.FindPosition(0, chain), 0);
    }
    EXPECT_EQ(s.PoolTop(), 99);
    EXPECT_TRUE(Events(s, 1).empty());
    ExpectConsistent(s);
}

// Each bad predecessor is ignored: another chain's event, a freed record, another head, null, or
// out of range. InsertAfter instead places the event by its time, after the one at 100. Removing
// it after each try leaves chain 2 with only its event at 50.
TEST(ChainStoreRecords, PredecessorOutsideTheChainFallsBackToTheTime) {
    ChainStore s;
    for (int32_t t : {0, 100, 200})
        Add(s, 1, t, 176, 7, 1);
    const Pointer other = Add(s, 2, 50, 176, 7, 1);
    Pointer freed = Add(s, 2, 60, 176, 7, 1);
    s.RemoveEvent(freed, false, false);
    const Pointer freedRecord = s.First(kFreeChain);
    for (Pointer after :
         {other, freedRecord, Pointer{2}, Pointer{99}, Pointer{0}, Pointer{77777}, Pointer{-1}}) {
        const Pointer p = s.InsertAfter(1, after, 150, 144, 60, 1, "", 0, 0, false);
        EXPECT_EQ(s.Event(s.Event(p).Prev).Ticks, 100) << after;
        Pointer q = p;
        s.RemoveEvent(q, false, false);
    }
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{50}));
    ExpectConsistent(s);
    // The queue of pending changes takes any live record of it as predecessor.
    const Pointer q1 = s.InsertAfter(kPendingChain, kPendingChain, 0, 144, 0, 0, "", 0, 0, false);
    s.Event(q1).Chain = 1;  // a queued record names its target chain
    const Pointer q2 = s.InsertAfter(kPendingChain, q1, 0, 144, 0, 0, "", 0, 0, false);
    EXPECT_EQ(Events(s, kPendingChain), (std::vector<Pointer>{q1, q2}));
}

// 901 events fill records 100 to 1000, so PoolTop equals the capacity; the next one gets 1001 and
// the capacity grows to 2000. The held reference staying equal shows growth does not move existing
// records.
TEST(ChainStorePool, GrowsInStepsOfAThousandWithoutMovingRecords) {
    ChainStore s;
    const Pointer first = Add(s, 1, 0, 144, 60, 100);
    ChainEvent& held = s.Event(first);
    for (int i = 1; i < 901; ++i)
        Add(s, 1, i, 144, 60, 100);
    EXPECT_EQ(s.PoolTop(), 1000);
    EXPECT_EQ(s.PoolCapacity(), 1000);
    EXPECT_EQ(Add(s, 1, 5000, 144, 61, 100), 1001);
    EXPECT_EQ(s.PoolCapacity(), 2000);
    EXPECT_EQ(&held, &s.Event(first));
    EXPECT_EQ(held.Data1, 60);
    EXPECT_EQ(s.Event(1001).Data1, 61);
}

// 40000 events end at record 40099 with ticks 39999, and the capacity is the next multiple of a
// thousand, 41000. The event at tick 32800 is record 100 + 32800 = 32900.
TEST(ChainStorePool, BeyondTheOldSixteenBitLimit) {
    ChainStore s;
    for (int i = 0; i < 40000; ++i)
        Add(s, 1, i, 144 + i % 16, i % 128, 1);
    EXPECT_EQ(s.PoolTop(), 40099);
    EXPECT_EQ(s.PoolCapacity(), 41000);
    EXPECT_EQ(s.Event(40099).Ticks, 39999);
    EXPECT_EQ(s.FindPosition(32800, 1), 32900);
}

// A limit of 105 allows records 100 to 105, so the seventh Add throws, leaving the chain and
// PoolTop as they were. Freeing record 100 lets it be reused under the same limit.
TEST(ChainStorePool, FullPoolThrowsAndLinksNothing) {
    ChainStore s;
    s.SetPoolLimit(105);
    for (int i = 0; i < 6; ++i)
        Add(s, 1, i, 176, i, 0);
    try {
        Add(s, 1, 3, 176, 9, 0);
        FAIL() << "no error";
    } catch (const PoolFullError& e) {
        EXPECT_EQ(std::string(e.what()), "Out of memory for events");
    }
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(s.PoolTop(), 105);
    ExpectConsistent(s);

    // A freed record can still be used.
    Pointer p = s.First(1);
    s.RemoveEvent(p, false, false);
    EXPECT_EQ(Add(s, 1, 9, 176, 9, 0), 100);
}

// A limit of 100 leaves room for one record. A note needs two records, and a time signature in
// chain 1 also makes a twin in chain 21, so each insertion throws and leaves neither half behind.
TEST(ChainStorePool, PairedInsertionsFailAsAWhole) {
    ChainStore s;
    s.SetPoolLimit(100);
    EXPECT_THROW(s.AddNote(1, 0, 0, 10, 60, 100, 1), PoolFullError);
    EXPECT_THROW(Add(s, 1, 0, kMetaTimeSignature, 3, 4), PoolFullError);
    EXPECT_TRUE(Events(s, 1).empty());
    EXPECT_TRUE(Events(s, 21).empty());
    EXPECT_EQ(s.PoolTop(), 99);
}

// ClearChain resets the header to the defaults that construction gives, points Cursor back at the
// head, and moves all five events onto the free chain.
TEST(ChainStoreClear, ClearResetsTheHeaderAndFreesTheEvents) {
    ChainStore s;
    for (int i = 0; i < 5; ++i)
        Add(s, 3, i, 144, 60, 1);
    ChainHeader& h = s.Header(3);
    h.Changed = true;
    h.FileName = "/tmp/a.mid";
    h.FileType = 1;
    h.Division = 96;
    s.ClearChain(3);
    EXPECT_FALSE(h.Changed);
    EXPECT_EQ(h.FileName, "");
    EXPECT_EQ(h.FileType, 0);
    EXPECT_EQ(h.Division, 480);
    EXPECT_EQ(h.Cursor, 3);
    EXPECT_TRUE(Events(s, 3).empty());
    EXPECT_EQ(Events(s, kFreeChain).size(), 5u);
    ExpectConsistent(s);
}

// A cleared chain's records come back in the chain's order, so a chain filled again in time
// order walks its records as the one before did.
TEST(ChainStoreClear, ClearedRecordsComeBackInTheChainsOrder) {
    // late, early and middle get records 100 to 102, and chain 2 holds them in time order; other
    // (103) is freed first. Clearing puts 101, 102, 100 ahead of 103 on the free chain, so the
    // next Add takes early.
    ChainStore s;
    const Pointer late = Add(s, 2, 30, 144, 60, 1);
    const Pointer early = Add(s, 2, 10, 144, 60, 1);
    const Pointer middle = Add(s, 2, 20, 144, 60, 1);
    const Pointer other = Add(s, 5, 0, 192, 1);
    Pointer removed = other;
    s.RemoveEvent(removed, false, false);
    s.ClearChain(2);
    EXPECT_EQ(Events(s, kFreeChain), (std::vector<Pointer>{early, middle, late, other}));
    EXPECT_EQ(Add(s, 7, 0, 192, 1), early);
    EXPECT_EQ(Add(s, 7, 1, 192, 1), middle);
    ExpectConsistent(s);
}

// The time signature in chain 3 gets a twin in chain 23, and clearing chain 3 empties chain 23 as
// well.
TEST(ChainStoreClear, UserChainTakesItsMapAlong) {
    ChainStore s;
    s.SetCurrentChain(3);
    Add(s, 3, 0, kMetaTimeSignature, 6, 8);
    Add(s, 3, 10, 144, 60, 1);
    ASSERT_EQ(Events(s, 23).size(), 1u);
    s.ClearChain(3);
    EXPECT_TRUE(Events(s, 3).empty());
    EXPECT_TRUE(Events(s, 23).empty());
    ExpectConsistent(s);
}

// Clearing map chain 25 also removes the time signatures from chain 5, while chain 5's note stays.
TEST(ChainStoreClear, MapChainTakesTheSourceSignaturesAlong) {
    ChainStore s;
    s.SetCurrentChain(5);
    Add(s, 5, 0, kMetaTimeSignature, 3, 4);
    const Pointer note = Add(s, 5, 10, 144, 60, 1);
    Add(s, 5, 1440, kMetaTimeSignature, 4, 4);
    s.ClearChain(25);
    EXPECT_TRUE(Events(s, 25).empty());
    EXPECT_EQ(Events(s, 5), (std::vector<Pointer>{note}));
    ExpectConsistent(s);
}

// Each of these chain numbers is ignored, so the free chain keeps its one record.
TEST(ChainStoreClear, ChainNumbersOutsideTheDataChainsDoNothing) {
    ChainStore s;
    Pointer p = Add(s, 1, 0, 144, 60, 1);
    s.RemoveEvent(p, false, false);
    for (int n : {0, 99, 100, -1})
        s.ClearChain(n);
    EXPECT_EQ(Events(s, kFreeChain).size(), 1u);
    ExpectConsistent(s);
}

// A queued time-signature record points at the event it targets; emptying the queue must not
// delete that event.
TEST(ChainStoreClear, EmptyingThePendingChainLeavesTheTargetsAlone) {
    // The two queued records carry sig and its twin as Partner, yet clearing the queue leaves both
    // in chains 1 and 21.
    ChainStore s;
    const Pointer sig = Add(s, 1, 0, kMetaTimeSignature, 3, 4);
    const Pointer twin = s.Event(sig).Partner;
    s.InsertAfter(kPendingChain, s.Last(kPendingChain), 0, kMetaTimeSignature, 5, 4, "", sig, 0,
                  false);
    s.InsertAfter(kPendingChain, s.Last(kPendingChain), 0, kMetaTimeSignature, 5, 4, "", twin, 0,
                  false);
    s.ClearChain(kPendingChain);
    EXPECT_TRUE(Events(s, kPendingChain).empty());
    EXPECT_EQ(Events(s, 1), (std::vector<Pointer>{sig}));
    EXPECT_EQ(Events(s, 21), (std::vector<Pointer>{twin}));
}

// A cursor left on another chain's event (playback once wrote the cursor of whichever chain was
// current) or on a freed record must not take an insert into a foreign list.
TEST(ChainStoreFind, CursorOutsideTheChainIsNotFollowed) {
    // Each bad cursor is ignored: a chain 1 event, a freed record, chain 1's head, or out of
    // range. FindPosition searches chain 2 from its own head and finds own, and each Add at 60
    // lands in chain 2 before own.
    ChainStore s;
    const Pointer own = Add(s, 2, 100, 144, 60, 1);
    const Pointer foreign = Add(s, 1, 50, 144, 60, 1);
    Pointer freed = Add(s, 1, 70, 144, 60, 1);
    s.RemoveEvent(freed, false, false);
    for (Pointer cursor : {foreign, s.First(kFreeChain), Pointer{1}, Pointer{123456}}) {
        s.Header(2).Cursor = cursor;
        EXPECT_EQ(s.FindPosition(100, 2), own) << cursor;
        s.Header(2).Cursor = cursor;
        Add(s, 2, 60, 176, 7, 1);
    }
    EXPECT_EQ(TicksOf(s, 2), (std::vector<int32_t>{60, 60, 60, 60, 100}));
    EXPECT_EQ(TicksOf(s, 1), (std::vector<int32_t>{50}));
    ExpectConsistent(s);
}

// SeekFrom returns the first event at or after the time, or the head when the chain is empty,
// calling the callback on each event it passes or stops on.
TEST(ChainStoreSeek, SeekFromFindsTheFirstEventAtOrAfterTheTime) {
    ChainStore s;
    EXPECT_EQ(s.SeekFrom(2, 100), 2);  // empty chain: the head
    const Pointer t1 = Add(s, 2, 0, kMetaTempo, 100);
    const Pointer n1 = Add(s, 2, 200, 144, 60, 1);
    const Pointer t2 = Add(s, 2, 300, kMetaTempo, 140);
    const Pointer n2 = Add(s, 2, 400, 128, 60, 0);
    // Every event passed or landed on is handed over; a walk that reaches no event at or
    // after the time stops on the last event without handing it over.
    struct Case {
        int32_t ticks;
        Pointer expected;
        std::vector<int32_t> visited;
    };
    const std::vector<Case> cases = {
        {0, t1, {0}},
        {150, n1, {0, 200}},
        {300, t2, {0, 200, 300}},
        {301, n2, {0, 200, 300, 400}},
        {9999, n2, {0, 200, 300}},
    };
    // This chain 1 event sits elsewhere in the pool, and the visited lists show the walk never
    // meets it.
    Add(s, 1, 0, 144, 60, 1);  // another chain's events are not met
    for (const Case& k : cases) {
        std::vector<int32_t> visited;
        const Pointer p =
            s.SeekFrom(2, k.ticks, [&](const ChainEvent& e) { visited.push_back(e.Ticks); });
        EXPECT_EQ(p, k.expected) << "seek " << k.ticks;
        EXPECT_EQ(visited, k.visited) << "seek " << k.ticks;
    }
    // A chain number outside the data chains gets kNoPointer rather than 0.
    for (int outside : {0, 99, 100, -2})
        EXPECT_EQ(s.SeekFrom(outside, 0), kNoPointer) << outside;
}

// MatchesChannel compares the status's low four bits with the channel, and -1 matches all, so 145
// matches channel 1 and 178 matches channel 2. A note-on with velocity 0 counts as a note-off.
// Meta events, SysEx and a head match every channel; null and out-of-range pointers match none.
TEST(ChainStoreKinds, NoteAndChannelTests) {
    ChainStore s;
    const Pointer on = Add(s, 1, 0, 145, 60, 100);
    const Pointer zero = Add(s, 1, 0, 145, 60, 0);
    const Pointer off = Add(s, 1, 0, 129, 60, 64);
    const Pointer ctl = Add(s, 1, 0, 178, 7, 100);
    const Pointer meta = Add(s, 1, 0, kMetaTempo, 120);
    const Pointer sysex = Add(s, 1, 0, kStatusSysEx);
    struct Case {
        Pointer p;
        bool on, off, ch1, ch2, all;
    };
    const std::vector<Case> cases = {
        {on, true, false, true, false, true},       {zero, false, true, true, false, true},
        {off, false, true, true, false, true},      {ctl, false, false, false, true, true},
        {meta, false, false, true, true, true},     {sysex, false, false, true, true, true},
        {0, false, false, false, false, false},     {1, false, false, true, true, true},
        {99999, false, false, false, false, false}, {-3, false, false, false, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(s.IsNoteOn(k.p), k.on) << k.p;
        EXPECT_EQ(s.IsNoteOff(k.p), k.off) << k.p;
        EXPECT_EQ(s.MatchesChannel(k.p, 1), k.ch1) << k.p;
        EXPECT_EQ(s.MatchesChannel(k.p, 2), k.ch2) << k.p;
        EXPECT_EQ(s.MatchesChannel(k.p, -1), k.all) << k.p;
    }
}

// Each channel message type covers sixteen status values, one per channel. Statuses 240 and 248,
// and meta types without a name of their own, give "Meta"; -1 gives "SysEx".
TEST(ChainEventNames, EventTypeNameByStatus) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Text"},         {2, "Copyright"},   {3, "TrackName"},   {5, "Lyric"},
        {6, "Marker"},       {81, "Tempo"},      {88, "TimeSign"},   {128, "Note"},
        {159, "Note"},       {160, "KeyAft"},    {175, "KeyAft"},    {176, "Controller"},
        {191, "Controller"}, {192, "Patch"},     {207, "Patch"},     {208, "ChanAft"},
        {223, "ChanAft"},    {224, "PitchBend"}, {239, "PitchBend"}, {-1, "SysEx"},
        {0, "Meta"},         {4, "Meta"},        {89, "Meta"},       {127, "Meta"},
        {248, "Meta"},       {240, "Meta"},
    };
    for (const auto& [status, name] : cases)
        EXPECT_EQ(EventTypeName(status), name) << status;
}

}  // namespace
}  // namespace elq
