/*
 * Allocates a block's records as one region aligned to 2 MiB and sized in whole 2 MiB units,
 * builds records only when asked, and destroys exactly the built ones before freeing; a move hands
 * over both the pointer and the count.
 */
#include "chains/record_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

namespace elq {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) {
    // Rounds up to a multiple of unit: 1 byte gives 2 MiB, and an exact multiple stays as it is.
    return (bytes + unit - 1) / unit * unit;
}

}  // namespace

RecordBlock::RecordBlock(size_t capacity) {
    // aligned_alloc needs a size that is a multiple of the alignment, hence the rounding.
    const size_t bytes = RoundUp(capacity * sizeof(ChainEvent), kHugePage);
    void* raw = std::aligned_alloc(kHugePage, bytes);
    if (raw == nullptr) throw std::bad_alloc();
    madvise(raw, bytes, MADV_HUGEPAGE);  // only advice: without huge pages it works the same
    records_ = static_cast<ChainEvent*>(raw);
}

RecordBlock::~RecordBlock() {
    Release();
}

RecordBlock::RecordBlock(RecordBlock&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      constructed_(std::exchange(other.constructed_, 0)) {}

RecordBlock& RecordBlock::operator=(RecordBlock&& other) noexcept {
    if (this != &other) {
        // The records held are released before other's are taken, and other is left empty so that
        // its destructor frees nothing.
        Release();
        records_ = std::exchange(other.records_, nullptr);
        constructed_ = std::exchange(other.constructed_, 0);
    }
    return *this;
}

void RecordBlock::ConstructUpTo(size_t count) {
    if (count <= constructed_) return;
    // Only records from constructed_ up to count are built, so the ones before keep their
    // contents; a count not above constructed_ changes nothing.
    std::uninitialized_default_construct(records_ + constructed_, records_ + count);
    constructed_ = count;
}

void RecordBlock::Release() {
    if (records_ == nullptr) return;
    std::destroy_n(records_, constructed_);
    std::free(records_);
    records_ = nullptr;
    constructed_ = 0;
}

}  // namespace elq
