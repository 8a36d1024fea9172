// Splitting text into lines, as the program text and the folder list files are read.
#pragma once

#include <string_view>
#include <vector>

namespace elq {

// The lines of text without their line ends. A line ends at LF or CR LF; the last line may
// lack its end, and text that ends with a line end has no empty line after it. Empty text has
// no lines. The views point into text.
std::vector<std::string_view> SplitTextLines(std::string_view text);

}  // namespace elq
