/*
 * Works out the ceiling on how many events the chain store may hold, either as a default sized
 * from the machine's physical memory or as a number the user types.
 */
#include "chains/event_ceiling.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

namespace elq {

namespace {

constexpr int64_t kSmallestDefault = 1000;

// sysconf gives -1 when it cannot tell, so any non-positive answer becomes 0, which makes
// DefaultMaxEvents fall back to kMaxStoreEvents.
int64_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return static_cast<int64_t>(pages) * pageSize;
}

}  // namespace

int64_t DefaultMaxEvents(int64_t physicalBytes) {
    if (physicalBytes <= 0) physicalBytes = PhysicalMemoryBytes();
    // A system that does not say keeps the pointer limit, as before there was a ceiling.
    if (physicalBytes <= 0) return kMaxStoreEvents;
    // Example: 16 GiB gives 17179869184 / 4 / 160 = 26843545 events, and a very small memory is
    // raised to 1000.
    return std::clamp(physicalBytes / 4 / kBytesPerEvent, kSmallestDefault, kMaxStoreEvents);
}

bool ParseMaxEvents(std::string_view text, int64_t& events) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    if (value < 1 || value > kMaxStoreEvents) return false;
    events = value;
    return true;
}

}  // namespace elq
