// The colours of the editor's syntax classes for a palette: each class keeps its hue in light
// and dark themes, and its lightness is chosen against the editor's background so that it reads
// (a contrast of at least 4.5 to 1) whatever the desktop theme.
#pragma once

#include <QColor>
#include <QPalette>

#include "ui/main/elq_highlighter.h"

namespace elq::ui {

struct SyntaxColour {
    QColor foreground;
    QColor background;  // invalid: the editor's own
};

SyntaxColour SyntaxColourFor(ElqTokenKind kind, const QPalette& palette);

// The contrast of two colours as the web's accessibility guidelines reckon it: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace elq::ui
