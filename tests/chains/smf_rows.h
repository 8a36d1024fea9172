// A chain's events as plain rows, so that tests compare whole chains at once.
// (ChainRows, not Rows: the lang tests have a Rows of their own in the same namespace.)
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "chains/chain_store.h"

namespace elq::test {

struct Row {
    int32_t ticks;
    int track;
    int status;
    int data1;
    int data2;
    std::string text = {};
    // Index of the partner among the chain's events, -1 for none or one in another chain.
    int partner = -1;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.ticks << " t" << r.track << " s" << r.status << " " << r.data1 << " "
               << r.data2 << " '" << r.text << "' p" << r.partner << "}";
}

inline std::vector<Row> ChainRows(const ChainStore& store, int chain) {
    std::vector<Pointer> pointers;
    for (Pointer p = store.First(chain); ChainStore::IsEventPointer(p); p = store.Event(p).Next) {
        pointers.push_back(p);
    }
    std::unordered_map<Pointer, int> indexOf;
    for (size_t i = 0; i < pointers.size(); ++i)
        indexOf[pointers[i]] = static_cast<int>(i);
    std::vector<Row> rows;
    for (const Pointer p : pointers) {
        const ChainEvent& e = store.Event(p);
        const auto found = indexOf.find(e.Partner);
        const int partner = found == indexOf.end() ? -1 : found->second;
        rows.push_back({e.Ticks, e.Track, e.Status, e.Data1, e.Data2, e.Text, partner});
    }
    return rows;
}

// Rows without the partner indices, for tests that check the mapping alone.
inline std::vector<Row> Unpaired(std::vector<Row> rows) {
    for (Row& r : rows)
        r.partner = -1;
    return rows;
}

}  // namespace elq::test
