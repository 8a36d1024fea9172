/*
 * Picks the SoundFont path: the given one, else a non-empty ELQWORKS_SOUNDFONT, else the first
 * installed Debian SoundFont, else empty.
 */
#include "midi/soundfont_choice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace elq {

std::string ChooseSoundFont(const std::string& given) {
    if (!given.empty()) return given;
    const char* fromEnvironment = std::getenv("ELQWORKS_SOUNDFONT");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
    for (const char* path : {kFluidR3SoundFont, kTimGm6mbSoundFont}) {
        std::error_code error;
        // The error_code overload returns false instead of throwing.
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

}  // namespace elq
