// Reads big-endian numbers and byte runs from a buffer; every read checks the end first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "chains/smf_varlen.h"

namespace elq::smf {

// A position in a view of bytes it does not own. Byte, Number and Take either move past what they
// read or return false without moving.
class ByteCursor {
  public:
    explicit ByteCursor(std::string_view bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    size_t Pos() const { return pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    bool Byte(int& value) {
        if (AtEnd()) return false;
        // The cast through uint8_t gives bytes above 0x7F as 128..255 rather than negative values.
        value = static_cast<uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool Number(int size, uint32_t& value) {
        std::string_view run;
        if (!Take(static_cast<uint64_t>(size), run)) return false;
        value = 0;
        // Big-endian: bytes 0x01 0x02 give 258; with a size above 4 only the last four bytes stay
        // in value.
        for (const char c : run)
            value = (value << 8) | static_cast<uint8_t>(c);
        return true;
    }
    bool Take(uint64_t count, std::string_view& run) {
        // Comparing count with the room left, not pos_ + count, keeps a huge count from
        // overflowing.
        if (count > bytes_.size() - pos_) return false;
        run = bytes_.substr(pos_, static_cast<size_t>(count));
        pos_ += static_cast<size_t>(count);
        return true;
    }
    bool VarLen(uint64_t& value) { return ReadVarLen(bytes_, pos_, value); }
    // A variable-length count followed by that many bytes.
    bool CountedRun(std::string_view& run) {
        uint64_t count = 0;
        return VarLen(count) && Take(count, run);
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace elq::smf
