// The variable-length quantity of MIDI files: 7 bits per byte, most significant group first,
// the high bit set on every byte but the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace elq::smf {

// The largest quantity a file may hold: four bytes of seven bits. Deltas and lengths above it
// have no valid form.
constexpr uint32_t kMaxVarLen = 0x0FFFFFFF;

// Appends value in the fewest bytes (one to four); a value above kMaxVarLen is written as
// kMaxVarLen, so the bytes are always valid. Callers keep their values within it.
void AppendVarLen(std::string& out, uint32_t value);

// Reads a quantity of any number of bytes starting at bytes[pos] and moves pos past it.
// Returns false, with pos unchanged, when the bytes end before the quantity's last byte.
// Values too large for 64 bits stay at the largest value that was reached before.
bool ReadVarLen(std::string_view bytes, size_t& pos, uint64_t& value);

}  // namespace elq::smf
