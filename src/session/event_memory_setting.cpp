#include "session/event_memory_setting.h"

#include <filesystem>
#include <system_error>

#include "base/text_lines.h"
#include "chains/event_ceiling.h"

namespace elq {

namespace {

constexpr std::string_view kComment =
    "# Elqworks: the most events the chains may hold together (Settings > Event memory...)\n";
constexpr std::string_view kKey = "max-events=";

std::string Path(const std::string& folder) {
    return folder + std::string(kEventMemoryFileName);
}

}  // namespace

std::string EncodeEventMemory(int64_t maxEvents) {
    return std::string(kComment) + std::string(kKey) + std::to_string(maxEvents) + "\n";
}

std::optional<int64_t> DecodeEventMemory(std::string_view text) {
    std::optional<int64_t> found;
    for (std::string_view line : SplitTextLines(text)) {
        int64_t events = 0;
        if (line.starts_with(kKey) && ParseMaxEvents(line.substr(kKey.size()), events))
            found = events;
    }
    return found;
}

std::optional<int64_t> ReadEventMemory(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::exists(Path(folder), error)) return std::nullopt;
    std::string text;
    if (!ReadFileBytes(Path(folder), text).ok) return std::nullopt;
    return DecodeEventMemory(text);
}

FileResult WriteEventMemory(const std::string& folder, int64_t maxEvents) {
    return WriteFileSafely(Path(folder), EncodeEventMemory(maxEvents));
}

}  // namespace elq
