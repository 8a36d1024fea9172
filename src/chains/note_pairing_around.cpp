// Pairing again only where a batch of changes reached the notes of a chain (see NoteChanges).
//
// Before the batch every note of the chain was paired, the latest note-on of a stream taking
// the next note-off. The batch changed the streams of the span only, between its first and its
// last tick. Pairing the span again needs the note-ons that were open where the span begins:
// those whose note-offs lie in the span are found through their partners; the ones closed only
// after the span enclose it, and the span's notes stay clear of them as long as no note-off of
// the span finds its stream with nothing open. Past the span the walk goes on until every note
// it opened is closed and every note-off its note-ons had before is passed: from there on the
// chain pairs as before. Where this cannot be told, the caller pairs the whole chain.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chains/chain_store.h"
#include "chains/note_changes.h"
#include "chains/open_notes.h"

namespace elq {

namespace {

bool IsNote(const ChainEvent& e) {
    return e.Status >= 128 && e.Status <= 159 && OpenNotes::Fits(e);
}

bool Opens(const ChainEvent& e) {
    return e.Status >= 144 && e.Data2 > 0;
}

struct Stream {
    std::vector<Pointer> events;        // of the span, in chain order
    std::vector<Pointer> open;          // note-ons waiting, the latest last
    std::unordered_set<Pointer> outer;  // note-ons before the span found open in it
};

class SpanPairing {
  public:
    SpanPairing(ChainStore& store, int chain, const NoteSpan& span)
        : store_(store), chain_(chain), span_(span) {
        for (uint64_t s : span.streams)
            streams_[s];
    }

    bool Run() {
        const Pointer from =
            span_.first > 0 ? store_.FindPosition(span_.first - 1, chain_) : Pointer{chain_};
        const Pointer after = Collect(view().Event(from).Next);
        for (auto& [key, s] : streams_) {
            for (const Pointer p : s.events) {
                if (!Step(s, p)) return false;
            }
        }
        if (!Finish(after)) return false;
        CloseOpen();
        return true;
    }

  private:
    const ChainStore& view() const { return store_; }

    Stream* StreamOf(const ChainEvent& e) {
        if (!IsNote(e)) return nullptr;
        const auto it = streams_.find(NoteChanges::StreamOf(e));
        return it == streams_.end() ? nullptr : &it->second;
    }

    // The partner of p when the two still name each other as a note-on and its note-off.
    Pointer Mate(Pointer p) const {
        const ChainEvent& e = view().Event(p);
        const Pointer q = e.Partner;
        if (q == p || !view().IsLiveEvent(q)) return kNoPointer;
        const ChainEvent& m = view().Event(q);
        const bool mates = m.Chain == chain_ && m.Partner == p && IsNote(m) &&
                           Opens(m) != Opens(e) &&
                           NoteChanges::StreamOf(m) == NoteChanges::StreamOf(e);
        return mates ? q : kNoPointer;
    }

    // True for a note-on that stands before the span.
    bool BeforeSpan(Pointer on) const {
        return on != kNoPointer && view().Event(on).Ticks < span_.first;
    }

    // Gathers the span's events by stream and the note-ons open where it begins; returns the
    // first event after the span.
    Pointer Collect(Pointer p) {
        for (; ChainStore::IsEventPointer(p) && view().Event(p).Ticks <= span_.last;
             p = view().Event(p).Next) {
            const ChainEvent& e = view().Event(p);
            Stream* s = StreamOf(e);
            if (s == nullptr) continue;
            s->events.push_back(p);
            if (Opens(e)) continue;
            const Pointer on = Mate(p);
            if (BeforeSpan(on)) s->open.push_back(on);
        }
        for (auto& [key, s] : streams_) {
            // The one closed first is the latest open.
            std::reverse(s.open.begin(), s.open.end());
            s.outer.insert(s.open.begin(), s.open.end());
            open_count_ += s.open.size();
        }
        return p;
    }

    bool Step(Stream& s, Pointer p) {
        ChainEvent& e = store_.Event(p);
        if (Opens(e)) {
            const Pointer off = Mate(p);
            if (off != kNoPointer) awaited_.insert(off);
            s.open.push_back(p);
            ++open_count_;
            return true;
        }
        awaited_.erase(p);
        // Nothing known is open: it closes a note that encloses the span, or nothing.
        if (s.open.empty()) return false;
        const Pointer on = s.open.back();
        s.open.pop_back();
        --open_count_;
        e.Partner = on;
        store_.Event(on).Partner = p;
        return true;
    }

    // Walks on past the span until the chain pairs there as before.
    bool Finish(Pointer p) {
        for (; ChainStore::IsEventPointer(p) && (open_count_ > 0 || !awaited_.empty());
             p = view().Event(p).Next) {
            const ChainEvent& e = view().Event(p);
            Stream* s = StreamOf(e);
            if (s == nullptr) continue;
            if (!Opens(e)) {
                const Pointer on = Mate(p);
                if (BeforeSpan(on) && s->outer.count(on) == 0) {
                    // A note enclosing the span ends: as before, unless the span left notes open.
                    if (!s->open.empty()) return false;
                    awaited_.erase(p);
                    continue;
                }
            }
            if (!Step(*s, p)) return false;
        }
        return true;
    }

    // Note-ons still open at the chain's end get their note-offs, in the order of PairNotes.
    void CloseOpen() {
        if (open_count_ == 0) return;
        std::vector<uint64_t> keys;
        for (const auto& [key, s] : streams_) {
            if (!s.open.empty()) keys.push_back(key);
        }
        std::sort(keys.begin(), keys.end());
        const int32_t chainEnd =
            std::max(view().Event(view().Last(chain_)).Ticks, view().Header(chain_).EndTicks);
        for (const uint64_t key : keys) {
            const std::vector<Pointer>& open = streams_[key].open;
            for (auto on = open.rbegin(); on != open.rend(); ++on)
                CloseOpenNote(store_, chain_, *on, chainEnd);
        }
    }

    ChainStore& store_;
    const int chain_;
    const NoteSpan& span_;
    std::unordered_map<uint64_t, Stream> streams_;
    std::unordered_set<Pointer> awaited_;
    size_t open_count_ = 0;
};

}  // namespace

bool PairNotesAround(ChainStore& store, int chain, const NoteSpan& span) {
    if (!ChainStore::IsDataChain(chain) || span.streams.empty()) return true;
    return SpanPairing(store, chain, span).Run();
}

}  // namespace elq
