// Where the windows count middle C (Settings > Middle C), in a small text file beside elq.cfg,
// whose layout stays as it is. Without the file key 60 is "C4".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "chains/note_names.h"

namespace elq {

inline constexpr std::string_view kMiddleCFileName = "middle-c.txt";

// A comment line, then "middle-c=C4".
std::string EncodeMiddleC(MiddleC middle);
// The setting of the file's text; nothing when no line gives a valid one.
std::optional<MiddleC> DecodeMiddleC(std::string_view text);

// Nothing when the folder has no such file or it cannot be read.
std::optional<MiddleC> ReadMiddleC(const std::string& folder);
// Written through a temporary file, so a failed write keeps the old one.
Status WriteMiddleC(const std::string& folder, MiddleC middle);

}  // namespace elq
