// How many events the chain store may hold. Without a ceiling a program that inserts events in
// a loop grows until the system's out-of-memory killer ends it, and the user's unsaved work
// with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace elq {

// What one event costs in memory, its record and a share of the pool's slack, for turning a
// memory share into a number of events.
constexpr int64_t kBytesPerEvent = 160;

// The most events the store can number (pointers are 32-bit; 1..99 are heads).
constexpr int64_t kMaxStoreEvents = INT32_MAX - 100;

// The default ceiling: a quarter of the physical memory, in events, within 1,000 and
// kMaxStoreEvents. physicalBytes 0 means "ask the system".
int64_t DefaultMaxEvents(int64_t physicalBytes = 0);

// Reads a ceiling given by the user ("1000000"); false for anything but a whole number from 1
// to kMaxStoreEvents.
bool ParseMaxEvents(std::string_view text, int64_t& events);

}  // namespace elq
