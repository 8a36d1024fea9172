// Layout of the binary program file (.elq). Little-endian, no gaps between fields:
//
//   "ELQ"                       3 bytes
//   version                     int16, 1 when written, not checked when read
//   5 x section text            int16 length n, n bytes (lines separated by CR LF)
//   5 x control setting         int16 length n, n bytes of label, int32 initial,
//                               int32 minimum, int32 maximum
//
// Nothing follows the last control setting. Texts are stored as their bytes (UTF-8).
#pragma once

#include <cstdint>
#include <string_view>

namespace elq::program_file {

constexpr std::string_view kMagic = "ELQ";
constexpr int16_t kVersion = 1;
// Longest section text or label the int16 length field can hold.
constexpr int kMaxTextBytes = 32767;

}  // namespace elq::program_file
