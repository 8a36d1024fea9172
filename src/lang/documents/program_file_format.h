// Layout of the binary program file (.elq). Little-endian, no gaps between fields:
//
//   "ELQ"                       3 bytes
//   version                     int16, 1 when written, not checked when read
//   5 x section text            int16 length n, n bytes (lines separated by CR LF)
//   5 x control setting         int16 length n, n bytes of label, int32 initial,
//                               int32 minimum, int32 maximum
//
// Nothing follows the last control setting. Texts are stored as their bytes (UTF-8).
//
// A program with a section or label longer than 32767 bytes is written in the long form:
//
//   "ELQ"                       3 bytes
//   version                     int16, 2
//   marker                      int16, -1 (FF FF): a length no reader of the short form takes,
//                               so such a reader refuses the file instead of misreading it
//   5 x section text            int32 length n, n bytes
//   5 x control setting         int32 length n, n bytes of label, int32 initial,
//                               int32 minimum, int32 maximum
//
// Every other program is written in the short form, byte for byte as before.
#pragma once

#include <cstdint>
#include <string_view>

namespace elq::program_file {

constexpr std::string_view kMagic = "ELQ";
constexpr int16_t kVersion = 1;
// Longest section text or label the short form's int16 length field can hold.
constexpr int kMaxTextBytes = 32767;

constexpr int16_t kLongVersion = 2;
constexpr int16_t kLongMarker = -1;
// Longest section text or label of the long form (its signed int32 length).
constexpr int64_t kMaxLongTextBytes = 0x7FFFFFFF;

}  // namespace elq::program_file
