// The two fonts of the windows: a bold sans-serif for buttons and labels, a bold monospace for
// the program editor and the console.
#pragma once

#include <QFont>

namespace elq::ui {

// The system's sans-serif, bold, at 8.25 points.
QFont ControlFont();
// The system's monospace, bold, at 9.75 points.
QFont EditorFont();

}  // namespace elq::ui
