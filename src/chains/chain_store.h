// The one store of all chains: a pool of records in which every chain is a circular doubly
// linked list through a head record of its own, plus one header per chain.
//
// Structural changes (anything that touches Prev, Next or the free list) go only through the
// operations declared here. Other code reads records by pointer and may change Status, Data1,
// Data2, Text, Track and Scratch in place.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "chains/chain_event.h"
#include "chains/event_ceiling.h"
#include "chains/record_block.h"

namespace elq {

// The text of PoolFullError, which a running program reports as its run-time error.
constexpr const char* kOutOfEventsMessage = "Out of memory for events";

// A change the store cannot make: callers report it like any other error of their command.
class ChainLimitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Thrown by InsertAfter when the pool reaches the ceiling (SetMaxEvents) or cannot grow. Nothing
// has been linked when it is thrown.
class PoolFullError : public ChainLimitError {
  public:
    using ChainLimitError::ChainLimitError;
};

// Thrown when a change would move events past the largest tick. The chain stays in order:
// nothing has moved when it is thrown.
class TicksOverflowError : public ChainLimitError {
  public:
    using ChainLimitError::ChainLimitError;
};

// The records and headers as they were before an edit first reached them for writing.
struct ChangeJournal {
    std::unordered_map<Pointer, ChainEvent> events;
    std::unordered_map<int, ChainHeader> headers;
};

class ChainStore {
  public:
    ChainStore();  // runs InitStore

    // Empties every chain and the free list; CurrentChain 1; capacity 1000, PoolTop 99.
    void InitStore();

    // Record access. The pointer must be 1..PoolTop (see IsValidPointer). While a journal is
    // open, every record and header reached through the non-const accessors is noted in it, as
    // it was, before the caller can change it.
    ChainEvent& Event(Pointer p) {
        ChainEvent& e = blocks_[BlockOf(p)][SlotOf(p)];
        if (journal_ != nullptr) [[unlikely]]
            journal_->events.try_emplace(p, e);
        return e;
    }
    const ChainEvent& Event(Pointer p) const { return blocks_[BlockOf(p)][SlotOf(p)]; }
    bool IsValidPointer(Pointer p) const { return p >= 1 && p <= pool_top_; }
    // True when p is an event (not a head, not 0).
    static bool IsEventPointer(Pointer p) { return p >= kFirstEventPointer; }
    // True when p is an event of some data chain: inside the pool and not a free record.
    bool IsLiveEvent(Pointer p) const;

    // Headers of chains 1..99.
    ChainHeader& Header(int chain) {
        ChainHeader& h = headers_[static_cast<size_t>(chain)];
        if (journal_ != nullptr) [[unlikely]]
            journal_->headers.try_emplace(chain, h);
        return h;
    }
    const ChainHeader& Header(int chain) const { return headers_[static_cast<size_t>(chain)]; }
    static bool IsDataChain(int chain) { return chain >= 1 && chain <= kLastDataChain; }
    // The time-signature map of a user chain (chain + 20); 0 for chains that have none.
    static int MapChain(int chain) {
        return chain >= kFirstUserChain && chain <= kLastUserChain ? chain + kMapChainOffset : 0;
    }

    // The chain the user or the program chose last. Kept here for the callers that make and
    // follow that choice; no operation of the store, the files or playback reads it: each takes
    // the chain it works on as an argument.
    int CurrentChain() const { return current_chain_; }
    void SetCurrentChain(int chain) { current_chain_ = chain; }

    Pointer PoolTop() const { return pool_top_; }
    int64_t PoolCapacity() const { return capacity_; }
    // Largest pointer the pool may hand out; InsertAfter throws PoolFullError beyond it.
    void SetPoolLimit(Pointer limit) { pool_limit_ = limit; }
    // The ceiling: how many records beyond the heads the pool may hold, events and free
    // records together (free ones are reused first). DefaultMaxEvents() until set; InitStore
    // keeps it.
    void SetMaxEvents(int64_t events);
    int64_t MaxEvents() const { return pool_limit_ - kFreeListHead; }

    // First event of a chain, or the head when it is empty.
    Pointer First(int chain) const { return Event(chain).Next; }
    // Last event of a chain, or the head when it is empty.
    Pointer Last(int chain) const { return Event(chain).Prev; }

    // --- Event operations ---
    // FindPosition and InsertAfter return 0 and do nothing for chains outside 1..98.
    // FindPosition searches from the chain's Cursor when that is the chain's head or one of its
    // events, otherwise from the head. InsertAfter places the event by its time when after is
    // neither the chain's head nor one of its events.
    Pointer FindPosition(int32_t ticks, int chain);
    Pointer InsertAfter(int chain, Pointer after, int32_t ticks, int status, int data1, int data2,
                        const std::string& text, Pointer partner, int track, bool makeTwin);
    // Unlinks p onto the free list and sets p to the record before it. Does nothing for 0,
    // heads, free records and pointers outside the pool. A time signature's twin goes only where
    // the two link to each other.
    void RemoveEvent(Pointer& p, bool withPartner, bool withTwin);
    void ClearChain(int chain);
    // Walks chain from its head to the first event with Ticks >= ticks, handing every event it
    // passes or lands on to visit (playback takes the tempo from them). Without such an event
    // it returns the last event (the head of an empty chain); 0 for chains outside 1..98.
    Pointer SeekFrom(int chain, int32_t ticks,
                     const std::function<void(const ChainEvent&)>& visit = {});
    // Pairs note-ons with note-offs of the same track, channel and key, the latest unpaired
    // note-on taking the next note-off; removes note-offs that close nothing and gives every
    // note-on left open a note-off of its own at its track's end (the chain's end when the
    // track's is not known). Notes with keys outside 0..127 are left unpaired.
    void PairNotes(int chain);
    // Where a note-off or note-on at ticks goes when after is the place found for it: at one
    // tick a note-off comes before the note-ons of its channel and key, a note-on after their
    // note-offs, so that neither ends a note the other starts.
    // own is the note-on of the note-off being placed, which it stays after.
    Pointer NotePlace(Pointer after, int32_t ticks, int status, int key,
                      Pointer own = kNoPointer) const;
    void PlaceTrackName(Pointer& p);
    // A note-on and its note-off in chain; 0 for chains outside 1..98.
    Pointer AddNote(int chain, int channel, int32_t onTicks, int32_t offTicks, int key,
                    int velocity, int track);
    // Changes a note of whichever chain holds it; what keeps its time keeps its place. A moved
    // end keeps its record (MoveEvent), so the note-on returned is on itself.
    Pointer UpdateNote(Pointer on, int32_t onTicks, int32_t offTicks, int key, int velocity,
                       int channel, int track);
    // Moves an event of a data chain to ticks in its own record, where inserting it at that
    // time would put it (notes by NotePlace, own as there). Partner, Text and the rest stay.
    void MoveEvent(Pointer p, int32_t ticks, Pointer own = kNoPointer);
    bool IsNoteOn(Pointer p) const;
    bool IsNoteOff(Pointer p) const;
    bool MatchesChannel(Pointer p, int channel) const;

    // --- Journal of an edit (see ChainHistory) ---
    // Starts noting what is reached for writing, replacing a journal already open.
    void OpenJournal() { journal_ = std::make_unique<ChangeJournal>(); }
    // Ends the journal and hands it over; null when none was open.
    std::unique_ptr<ChangeJournal> CloseJournal() { return std::move(journal_); }

  private:
    // The undo history puts records back where they stood, beside the operations above.
    friend class ChainHistory;

    // Records live in fixed blocks that never move, so a ChainEvent& stays valid while the pool
    // grows. Record 0 is unused.
    static constexpr int kBlockBits = 17;  // 9 MiB of records
    static constexpr Pointer kBlockSize = Pointer{1} << kBlockBits;
    static constexpr int64_t kCapacityStep = 1000;
    static size_t BlockOf(Pointer p) { return static_cast<size_t>(p) >> kBlockBits; }
    static size_t SlotOf(Pointer p) { return static_cast<size_t>(p) & (kBlockSize - 1); }

    void CloseNote(int chain, Pointer on, int32_t chainEnd);
    // Frees all events of chain n; a and b are the chains being cleared together.
    void ReleaseChain(int n, int a, int b);
    bool CanLinkAfter(Pointer after, int chain) const;
    // The chain's head or one of its events.
    bool IsPlaceInChain(Pointer p, int chain) const;
    Pointer TakeRecord();
    void GrowPool();
    void EnsureFreeRecords(int count);
    void LinkAfter(Pointer p, Pointer after);
    void Unlink(Pointer p);
    Pointer TwinOf(Pointer p) const;
    Pointer InsertTwin(Pointer source);

    std::vector<RecordBlock> blocks_;
    int64_t capacity_ = 0;
    int64_t free_count_ = 0;
    std::array<ChainHeader, 100> headers_{};
    Pointer pool_top_ = kFreeListHead;
    Pointer pool_limit_ = INT32_MAX - 1;
    int current_chain_ = 1;
    std::unique_ptr<ChangeJournal> journal_;
};

}  // namespace elq
