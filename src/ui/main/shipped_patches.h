// What ships built into the program, so that it works from any folder: the patches.ini of the
// General MIDI program names, and the window icon.
#pragma once

#include <QIcon>
#include <string>

namespace elq::ui {

std::string ShippedPatchesText();

// The program's icon, drawn from its SVG picture; an empty icon when Qt's SVG image plugin is
// not installed (the window then has the desktop's default icon).
QIcon ShippedWindowIcon();

}  // namespace elq::ui
