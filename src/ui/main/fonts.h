// The two fonts of the windows: a bold sans-serif for buttons and labels, a bold monospace for
// the program editor and the console.
#pragma once

#include <QFont>

namespace elq::ui {

// The system's sans-serif, bold, at 8.25 points.
QFont ControlFont();
// The system's monospace, bold, at 9.75 points; see WithEvenColumns.
QFont EditorFont();

// True when every character a program is written in advances the same width in font, so that
// its columns line up.
bool HasEvenColumns(const QFont& font);
// font when it has even columns; otherwise the same font in the first installed family that
// reports fixed pitch and has even columns (font itself when none does).
QFont WithEvenColumns(QFont font);

}  // namespace elq::ui
