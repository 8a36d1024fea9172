// Layout of elq.cfg, the settings kept from one start to the next. Little-endian, no gaps:
//
//   "ELQ config"                10 bytes
//   format number               int16, 1 when written, not checked when read
//   InPortSelected(0..100)      101 x int16
//   OutPortSelected(0..100)     101 x int32
//   ProgramFolder               int16 length n, n bytes
//   MidiFileFolder              int16 length n, n bytes
//
// A complete file is 622 bytes plus the two folders' lengths. Folders are stored as their
// bytes, with their trailing "/".
#pragma once

#include <cstdint>
#include <string_view>

namespace elq::config_file {

constexpr std::string_view kSignature = "ELQ config";
constexpr int16_t kFormat = 1;
constexpr int kPortFlags = 101;
constexpr size_t kFixedBytes = 622;
// Longest folder the int16 length field can hold.
constexpr size_t kMaxFolderBytes = 32767;
constexpr std::string_view kFileName = "elq.cfg";

}  // namespace elq::config_file
