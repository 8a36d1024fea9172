// The window's event ceiling (Settings > "Event memory..."), in a small text file beside
// elq.cfg, whose layout stays as it is. Without the file the store keeps its default, a share
// of the physical memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace elq {

inline constexpr std::string_view kEventMemoryFileName = "event-memory.txt";

// A comment line, then "max-events=N".
std::string EncodeEventMemory(int64_t maxEvents);
// The ceiling of the file's text; nothing when no line gives a valid one.
std::optional<int64_t> DecodeEventMemory(std::string_view text);

// Nothing when the folder has no such file or it cannot be read.
std::optional<int64_t> ReadEventMemory(const std::string& folder);
// Written through a temporary file, so a failed write keeps the old one.
Status WriteEventMemory(const std::string& folder, int64_t maxEvents);

}  // namespace elq
