// Feeds arbitrary bytes to the MIDI file reader. Whatever it loads must keep the store's lists
// sound, and the writer's file of it must read back; a file read whole must read back to the
// same music: the same events with the same times, tracks and texts, and the same end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"

namespace {

// Walks a chain both ways; aborts when a list is broken or out of order.
void CheckChain(const elq::ChainStore& store, int chain) {
    int32_t last = 0;
    elq::Pointer prev = chain;
    for (elq::Pointer p = store.First(chain); p != chain; p = store.Event(p).Next) {
        const elq::ChainEvent& event = store.Event(p);
        if (!elq::ChainStore::IsEventPointer(p) || event.Prev != prev || event.Ticks < last) {
            std::abort();
        }
        last = event.Ticks;
        prev = p;
    }
    if (store.Last(chain) != prev) std::abort();
}

// Aborts unless chain 1 of both stores holds the same music. A format-0 file has one track,
// whatever track numbers a damaged one gave its events.
void CheckSameMusic(const elq::ChainStore& a, const elq::ChainStore& b) {
    const bool oneTrack = a.Header(1).FileType == 0;
    if (a.Header(1).EndTicks != b.Header(1).EndTicks) std::abort();
    elq::Pointer p = a.First(1);
    elq::Pointer q = b.First(1);
    while (elq::ChainStore::IsEventPointer(p) && elq::ChainStore::IsEventPointer(q)) {
        const elq::ChainEvent& x = a.Event(p);
        const elq::ChainEvent& y = b.Event(q);
        if (x.Ticks != y.Ticks || x.Status != y.Status || x.Data1 != y.Data1 ||
            x.Data2 != y.Data2 || x.Text != y.Text || (!oneTrack && x.Track != y.Track)) {
            std::abort();
        }
        p = x.Next;
        q = y.Next;
    }
    if (elq::ChainStore::IsEventPointer(p) || elq::ChainStore::IsEventPointer(q)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One store for every input: a fresh one costs far more than any small file's reading.
    static elq::ChainStore store;
    static elq::ChainStore again;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const elq::SmfReadResult result = elq::ReadMidiBytes(store, 1, bytes, "fuzz.mid");
    CheckChain(store, 1);
    CheckChain(store, 21);
    if (!result.loaded) return 0;
    const std::string written = elq::BuildMidiBytes(store, 1);
    const elq::SmfReadResult reread = elq::ReadMidiBytes(again, 1, written, "again.mid");
    if (reread.Code() != elq::SmfReadStatus::kRead) std::abort();
    CheckChain(again, 1);
    if (result.Code() == elq::SmfReadStatus::kRead) CheckSameMusic(store, again);
    return 0;
}
