// Feeds arbitrary bytes to the MIDI file reader. Whatever it loads must keep the store's lists
// sound, and the writer's file of it must read back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"

namespace {

// Walks chain 1 and its map both ways; aborts when a list is broken or out of order.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    elq::ChainStore store;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const elq::SmfReadResult result = elq::ReadMidiBytes(store, 1, bytes, "fuzz.mid");
    CheckChain(store, 1);
    CheckChain(store, 21);
    if (!result.loaded) return 0;
    const std::string written = elq::BuildMidiBytes(store, 1);
    elq::ChainStore again;
    if (elq::ReadMidiBytes(again, 1, written, "again.mid").status != elq::SmfReadStatus::kRead) {
        std::abort();
    }
    CheckChain(again, 1);
    return 0;
}
