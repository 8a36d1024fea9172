// The piano roll's window size, kept between openings and runs in a small text file of its own
// in the configuration folder: "WIDTH HEIGHT MAXIMISED" in pixels, e.g. "900 640 0".
#pragma once

#include <optional>
#include <string>

namespace elq::pianoroll {

struct RollWindowSize {
    int width = 0;
    int height = 0;
    bool maximised = false;
    bool operator==(const RollWindowSize&) const = default;
};

constexpr const char* kRollWindowSizeFile = "piano-roll-window.txt";

// Nothing for a missing or unreadable file, or one whose sizes are not positive.
std::optional<RollWindowSize> ParseRollWindowSize(const std::string& text);
std::string RollWindowSizeText(const RollWindowSize& size);

std::optional<RollWindowSize> ReadRollWindowSize(const std::string& path);
// An error text, empty on success.
std::string WriteRollWindowSize(const std::string& path, const RollWindowSize& size);

}  // namespace elq::pianoroll
