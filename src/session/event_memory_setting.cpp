/*
 * Reads and writes the event ceiling through the shared setting-file helpers: kFile gives the file
 * name, the comment line that heads the file and the "max-events=" key, and each function passes
 * it on.
 */
#include "session/event_memory_setting.h"

#include "chains/event_ceiling.h"
#include "session/setting_file.h"

namespace elq {

namespace {

constexpr SettingFile kFile{
    kEventMemoryFileName,
    "# Elqworks: the most events the chains may hold together (Settings > Event memory...)\n",
    "max-events="};

}  // namespace

std::string EncodeEventMemory(int64_t maxEvents) {
    return EncodeSetting(kFile, std::to_string(maxEvents));
}

std::optional<int64_t> DecodeEventMemory(std::string_view text) {
    std::optional<int64_t> found;
    // Each value of the key is tried in order and the last one ParseMaxEvents accepts wins, so
    // "max-events=5000" followed by "max-events=abc" still gives 5000.
    for (std::string_view value : SettingValues(kFile, text)) {
        int64_t events = 0;
        if (ParseMaxEvents(value, events)) found = events;
    }
    return found;
}

std::optional<int64_t> ReadEventMemory(const std::string& folder) {
    const std::optional<std::string> text = ReadSettingText(folder, kFile);
    return text ? DecodeEventMemory(*text) : std::nullopt;
}

Status WriteEventMemory(const std::string& folder, int64_t maxEvents) {
    return WriteSetting(folder, kFile, std::to_string(maxEvents));
}

}  // namespace elq
