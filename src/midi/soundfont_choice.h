// Which SoundFont the built-in synthesizer plays.
#pragma once

#include <string>

namespace elq {

// The Debian packages' General MIDI SoundFonts, the larger one first.
inline constexpr const char* kFluidR3SoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr const char* kTimGm6mbSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// given (from --soundfont) when not empty, else the environment's ELQWORKS_SOUNDFONT, else
// the first of the Debian SoundFonts that is installed. Empty when there is none. A path that
// was given is returned whether or not the file exists: loading it tells.
std::string ChooseSoundFont(const std::string& given);

}  // namespace elq
