#include "chains/record_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace elq {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) {
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

void RecordBlockDeleter::operator()(ChainEvent* records) const {
    std::destroy_n(records, count);
    std::free(records);
}

RecordBlock NewRecordBlock(size_t count) {
    const size_t bytes = RoundUp(count * sizeof(ChainEvent), kHugePage);
    void* raw = std::aligned_alloc(kHugePage, bytes);
    if (raw == nullptr) throw std::bad_alloc();
    madvise(raw, bytes, MADV_HUGEPAGE);  // only advice: without huge pages it works the same
    auto* records = static_cast<ChainEvent*>(raw);
    std::uninitialized_default_construct_n(records, count);
    return RecordBlock(records, RecordBlockDeleter{count});
}

}  // namespace elq
