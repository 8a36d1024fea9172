// Checks for tests that the chain store's links are whole: every chain and the free list is a
// closed ring in which each record's Prev and Next agree, and no record is in two rings.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "chains/chain_store.h"

namespace elq::test {

inline void ExpectStoreIntact(const ChainStore& store) {
    std::set<Pointer> seen;
    for (int chain = 1; chain <= kFreeChain; ++chain) {
        Pointer p = chain;
        for (int64_t steps = 0;; ++steps) {
            ASSERT_LE(steps, int64_t{store.PoolTop()}) << "chain " << chain << " does not close";
            const Pointer next = store.Event(p).Next;
            ASSERT_TRUE(store.IsValidPointer(next)) << "chain " << chain;
            ASSERT_EQ(store.Event(next).Prev, p) << "chain " << chain << " at " << p;
            if (next == chain) break;
            ASSERT_TRUE(seen.insert(next).second) << next << " is in two chains";
            if (chain != kPendingChain) {
                ASSERT_EQ(store.Event(next).Chain, chain) << "record " << next;
            }
            p = next;
        }
    }
}

// The events of a chain in order, as (Ticks, Status, Data1).
struct EventRow {
    int32_t ticks;
    int status;
    int data1;
    bool operator==(const EventRow&) const = default;
};

inline std::vector<EventRow> Rows(const ChainStore& store, int chain) {
    std::vector<EventRow> rows;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        const ChainEvent& e = store.Event(p);
        rows.push_back({e.Ticks, e.Status, e.Data1});
    }
    return rows;
}

inline void PrintTo(const EventRow& row, std::ostream* os) {
    *os << "{" << row.ticks << ", " << row.status << ", " << row.data1 << "}";
}

}  // namespace elq::test
