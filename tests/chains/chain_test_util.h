// Helpers for the chain tests: building chains in one line and checking the store's lists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chains/chain_store.h"

namespace elq::test {

// Inserts an event at its time, the usual way.
inline Pointer Add(ChainStore& s, int chain, int32_t ticks, int status, int d1 = 0, int d2 = 0,
                   bool makeTwin = true) {
    return s.InsertAfter(chain, s.FindPosition(ticks, chain), ticks, status, d1, d2, "", 0, 0,
                         makeTwin);
}

// The events of a chain in list order.
inline std::vector<Pointer> Events(const ChainStore& s, int chain) {
    std::vector<Pointer> out;
    for (Pointer p = s.First(chain); ChainStore::IsEventPointer(p); p = s.Event(p).Next) {
        out.push_back(p);
    }
    return out;
}

inline std::vector<int32_t> TicksOf(const ChainStore& s, int chain) {
    std::vector<int32_t> out;
    for (Pointer p : Events(s, chain))
        out.push_back(s.Event(p).Ticks);
    return out;
}

// Checks the list, head, order and free-list invariants of every chain.
inline void ExpectConsistent(const ChainStore& s) {
    for (int n = 1; n <= kFreeChain; ++n) {
        const ChainEvent& head = s.Event(n);
        EXPECT_EQ(head.Status, kStatusHead) << "chain " << n;
        EXPECT_EQ(head.Chain, n);
        int32_t last = 0;
        Pointer prev = n;
        int steps = 0;
        for (Pointer p = head.Next; p != n; p = s.Event(p).Next) {
            ASSERT_TRUE(ChainStore::IsEventPointer(p)) << "chain " << n << " reaches " << p;
            ASSERT_LT(++steps, 10'000'000);
            const ChainEvent& e = s.Event(p);
            EXPECT_EQ(e.Prev, prev) << "chain " << n << " at " << p;
            if (n == kFreeChain) {
                EXPECT_EQ(e.Status, kStatusFree);
                EXPECT_EQ(e.Chain, kFreeChain);
            } else if (n != kPendingChain) {
                EXPECT_EQ(e.Chain, n) << "at " << p;
                EXPECT_GE(e.Ticks, last) << "chain " << n << " out of order at " << p;
                last = e.Ticks;
            }
            prev = p;
        }
        EXPECT_EQ(head.Prev, prev) << "chain " << n;
    }
}

}  // namespace elq::test
