// Memory for the records of the event pool: large fixed blocks that never move. Blocks are
// asked to be backed by huge pages, since loading a big file otherwise spends much of its time
// faulting in fresh 4 KiB pages. Records are constructed only as the pool grows into them, so a
// small store stays cheap.
#pragma once

#include <cstddef>

#include "chains/chain_event.h"

namespace elq {

class RecordBlock {
  public:
    // Room for capacity records, none constructed yet. Throws std::bad_alloc without memory.
    explicit RecordBlock(size_t capacity);
    ~RecordBlock();
    RecordBlock(RecordBlock&& other) noexcept;
    RecordBlock& operator=(RecordBlock&& other) noexcept;
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    ChainEvent& operator[](size_t i) { return records_[i]; }
    const ChainEvent& operator[](size_t i) const { return records_[i]; }

    // Default-constructs the records from the first unconstructed one up to count.
    void ConstructUpTo(size_t count);

  private:
    void Release();

    ChainEvent* records_ = nullptr;
    size_t constructed_ = 0;
};

}  // namespace elq
