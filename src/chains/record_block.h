// Memory for the records of the event pool: large fixed blocks that never move. Blocks are
// asked to be backed by huge pages, since loading a big file otherwise spends much of its time
// faulting in fresh 4 KiB pages.
#pragma once

#include <cstddef>
#include <memory>

#include "chains/chain_event.h"

namespace elq {

struct RecordBlockDeleter {
    size_t count = 0;
    void operator()(ChainEvent* records) const;
};

using RecordBlock = std::unique_ptr<ChainEvent[], RecordBlockDeleter>;

// count default-constructed records. Throws std::bad_alloc when there is no memory.
RecordBlock NewRecordBlock(size_t count);

}  // namespace elq
