// Undo and redo of edits to the user chains, one history per chain, shared by the windows that
// edit chains. A step keeps only what the edit changed: the events it touched as they were
// before and as they are after, each with the event it follows, and the chain's header when
// that changed. The store's journal (ChainStore::OpenJournal) tells which records an edit
// reached, so an edit of one event on a chain of millions costs a few hundred bytes.
//
//   history.Begin(store, chain);   // before the edit
//   ... change the chain ...
//   history.Commit(store, chain);  // one undo step, none when nothing changed
//
// Steps name events by ids of their own, since an event that undo or redo brings back gets a
// new record. A chain changed outside the history (loaded, cleared, run over by a program) must
// have its steps dropped (Drop), as they no longer fit it.
//
// Every window that shows a chain hears of its changes through one listener: a step kept, undone
// or redone, and a drop (the chain was replaced under the history).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/status.h"
#include "chains/chain_event.h"

namespace elq {

class ChainStore;
struct ChangeJournal;

class ChainHistory {
  public:
    static constexpr size_t kDefaultBudget = size_t{64} << 20;

    // All the chains' steps together keep within maxBytes: the oldest steps of any chain go
    // first (undo steps before redo steps), but the newest step is always kept.
    explicit ChainHistory(size_t maxBytes = kDefaultBudget) : max_bytes_(maxBytes) {}

    // Opens the store's journal for an edit of chain (1..20; other chains keep no history).
    void Begin(ChainStore& store, int chain);
    // Closes the journal and keeps what changed as one step; a new step ends the redo steps.
    void Commit(ChainStore& store, int chain);
    // Instead of Commit, for an edit that failed half-way: closes the journal and takes back
    // what the edit changed. False when that failed (the events do not fit, or the edit was
    // not followed): the chain then keeps the part of the edit that was made.
    bool Abandon(ChainStore& store, int chain);
    // What the user is told of an abandoned edit: its reason, and whether Abandon restored.
    static std::string AbandonedMessage(const std::string& reason, bool restored);
    // Put the chain back as it was before the last step (after the undone one); the chain is
    // marked changed. False, and the chain untouched, when there is nothing to undo (redo), or
    // when the chain no longer matches its steps (these are then dropped). A failure
    // (kOutOfEventsMessage), with the chain and its steps untouched, when the events it
    // brings back do not fit.
    Result<bool> Undo(ChainStore& store, int chain);
    Result<bool> Redo(ChainStore& store, int chain);
    // The events the last undo or redo brought back or changed (moved, or other content), as
    // the chain now has them; the events it only relinked are not among them.
    const std::vector<Pointer>& Touched() const { return touched_; }
    bool CanUndo(int chain) const;
    bool CanRedo(int chain) const;
    // Forgets the chain's steps: call it when the chain is cleared or loaded.
    void Drop(int chain);
    // Called with the chain after each change the history makes or hears of: Commit that kept
    // a step, Undo, Redo, Abandon and Drop.
    void SetListener(std::function<void(int chain)> listener) { listener_ = std::move(listener); }
    // What all steps keep, in bytes (estimated from their records and texts).
    size_t Bytes() const { return bytes_; }

    // A copy of one chain, for comparing states. Partners are indices into events followed by
    // map (-1 for none).
    struct Record {
        int32_t Ticks = 0;
        int16_t Status = 0;
        int16_t Data1 = 0;
        int16_t Data2 = 0;
        int16_t Track = 0;
        int32_t Partner = -1;
        std::string Text;
        bool operator==(const Record&) const = default;
    };
    struct Snapshot {
        std::vector<Record> events;
        std::vector<Record> map;
        int32_t Division = 0;
        int16_t FileType = 0;
        bool operator==(const Snapshot&) const = default;
        size_t Size() const { return events.size() + map.size(); }
    };
    static Snapshot Take(const ChainStore& store, int chain);

  private:
    // A reference to a record inside a step: 0 for none, below kFirstId a pointer kept as it is
    // (a chain head, or a record outside the chain), from kFirstId on an event's id.
    using Ref = int64_t;
    static constexpr Ref kFirstId = Ref{1} << 32;

    // An event as one side of a step has it. Sides list their events so that the one an event
    // follows comes before it, or lies outside the step, where the other side has it too.
    // An event on both sides whose record changed in nothing but its time and links (moved, or
    // beside what moved) keeps its time alone: the rest is what the chain's record holds.
    static constexpr int32_t kTimeOnly = -1;
    struct Placed {
        Ref id = 0;
        Ref after = 0;    // the event (or head) it follows
        Ref partner = 0;  // its Partner
        int32_t ticks = 0;
        int32_t content = kTimeOnly;  // else its record in Step::contents
    };
    struct Step {
        uint64_t age = 0;  // larger is newer
        std::vector<Placed> before;
        std::vector<Placed> after;
        // Records of the placed events that changed more than their time: Prev, Next, Partner
        // and Scratch cleared.
        std::vector<ChainEvent> contents;
        std::optional<ChainHeader> header_before;
        std::optional<ChainHeader> header_after;
        size_t bytes = 0;
    };
    struct ChainSteps {
        std::deque<Step> undo;
        std::deque<Step> redo;
        // Ids of the live events the steps name, both ways. A chain's ids count up from
        // kFirstId, so the records they name are a list by id.
        std::vector<Pointer> pointer_of;  // kNoPointer for an event no longer there
        std::unordered_map<Pointer, Ref> id_of;

        Pointer PointerOf(Ref id) const {
            const auto at = static_cast<size_t>(id - kFirstId);
            return id >= kFirstId && at < pointer_of.size() ? pointer_of[at] : kNoPointer;
        }
        Ref NextId() const { return kFirstId + static_cast<Ref>(pointer_of.size()); }
        // Names p by id, a new one unless given; p's old id, if any, no longer names it.
        void Name(Pointer p, Ref id);
        void Unname(Pointer p);
    };
    class StepBuilder;

    ChainSteps* Steps(int chain);
    const ChainSteps* Steps(int chain) const;
    // Replaces one side of a step by the other: the after side by the before side to undo.
    // False, with nothing changed, when the chain does not hold the side it removes as the
    // step has it.
    bool Apply(ChainStore& store, int chain, ChainSteps& steps, const Step& step, bool undo);
    Result<bool> Move(ChainStore& store, int chain, bool undo);
    void Forget(std::deque<Step>& from, bool front);
    static void ReleaseIdsIfIdle(ChainSteps& steps);
    void Trim(const Step* keep);

    void Tell(int chain) const {
        if (listener_) listener_(chain);
    }

    size_t max_bytes_;
    size_t bytes_ = 0;
    uint64_t next_age_ = 0;
    int open_chain_ = 0;  // the chain whose edit the store's journal follows
    std::array<ChainSteps, kLastUserChain + 1> chains_;
    std::vector<Pointer> touched_;
    std::function<void(int chain)> listener_;
};

}  // namespace elq
