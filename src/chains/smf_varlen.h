// The variable-length quantity of MIDI files: 7 bits per byte, most significant group first,
// the high bit set on every byte but the last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace elq::smf {

// Appends value in the fewest bytes (one to five).
void AppendVarLen(std::string& out, uint32_t value);

// Reads a quantity of any number of bytes starting at bytes[pos] and moves pos past it.
// Returns false, with pos unchanged, when the bytes end before the quantity's last byte.
// Values too large for 64 bits stay at the largest value that was reached before.
bool ReadVarLen(std::string_view bytes, size_t& pos, uint64_t& value);

}  // namespace elq::smf
