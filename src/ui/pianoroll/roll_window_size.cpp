/*
 * Reads and writes the piano roll's window size as one line of three whole numbers. Parsing
 * rejects text that lacks them or gives a width or height outside 1 .. 100000. An empty path reads
 * nothing and writes nothing.
 */
#include "ui/pianoroll/roll_window_size.h"

#include <sstream>

#include "base/safe_file.h"

namespace elq::pianoroll {

namespace {

constexpr int kLargest = 100000;  // pixels; anything beyond is a damaged file

}  // namespace

std::optional<RollWindowSize> ParseRollWindowSize(const std::string& text) {
    std::istringstream in(text);
    RollWindowSize size;
    int maximised = 0;
    // Whitespace separates the numbers. Anything after the third is ignored.
    if (!(in >> size.width >> size.height >> maximised)) return std::nullopt;
    if (size.width <= 0 || size.height <= 0 || size.width > kLargest || size.height > kLargest)
        return std::nullopt;
    // Any non-zero number counts as maximised.
    size.maximised = maximised != 0;
    return size;
}

std::string RollWindowSizeText(const RollWindowSize& size) {
    return std::to_string(size.width) + " " + std::to_string(size.height) + " " +
           (size.maximised ? "1" : "0") + "\n";
}

std::optional<RollWindowSize> ReadRollWindowSize(const std::string& path) {
    std::string bytes;
    if (path.empty() || !ReadFileBytes(path, bytes).ok) return std::nullopt;
    return ParseRollWindowSize(bytes);
}

std::string WriteRollWindowSize(const std::string& path, const RollWindowSize& size) {
    // An empty path returns an empty text, which callers read as success.
    if (path.empty()) return "";
    // The folders for the file are made first. Their error text is returned if that fails.
    if (const FileResult made = CreateFoldersFor(path); !made.ok) return made.message;
    return WriteFileSafely(path, RollWindowSizeText(size)).message;
}

}  // namespace elq::pianoroll
