// The patches.ini that ships with Elqworks (the General MIDI program names), built into the
// program so that it works from any folder.
#pragma once

#include <string>

namespace elq::ui {

std::string ShippedPatchesText();

}  // namespace elq::ui
