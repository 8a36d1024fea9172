// Little-endian fields of the program's binary files: appending them to a byte string, and
// taking them off the front of one with every take checked against the bytes that are left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace elq {

// Appends the low `bytes` bytes of value, lowest first.
inline void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A length of lengthBytes (2 or 4) followed by the text's bytes. The caller keeps the text
// within what a signed length of that size holds (32767 bytes for 2).
inline void PutText(std::string& out, std::string_view text, int lengthBytes = 2) {
    PutLittleEndian(out, static_cast<uint32_t>(text.size()), lengthBytes);
    out += text;
}

// Takes fields off the front of a file's bytes; a take fails, and takes nothing, when too few
// bytes are left.
class FieldReader {
  public:
    explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

    // A signed integer of 2 or 4 bytes.
    std::optional<int32_t> Int(int bytes) {
        if (rest_.size() < static_cast<size_t>(bytes)) return std::nullopt;
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        }
        rest_.remove_prefix(static_cast<size_t>(bytes));
        if (bytes == 2) return static_cast<int16_t>(value);
        return static_cast<int32_t>(value);
    }

    // A signed length of lengthBytes (2 or 4) and that many bytes. A negative length cannot
    // come from a writer.
    std::optional<std::string> Text(int lengthBytes = 2) {
        FieldReader probe = *this;
        std::optional<int32_t> length = probe.Int(lengthBytes);
        if (!length || *length < 0 || probe.rest_.size() < static_cast<size_t>(*length)) {
            return std::nullopt;
        }
        std::string text(probe.rest_.substr(0, static_cast<size_t>(*length)));
        rest_ = probe.rest_.substr(static_cast<size_t>(*length));
        return text;
    }

    size_t Remaining() const { return rest_.size(); }

  private:
    std::string_view rest_;
};

}  // namespace elq
