#include "ui/main/fonts.h"

#include <QFontDatabase>

namespace elq::ui {

namespace {

constexpr double kControlPoints = 8.25;
constexpr double kEditorPoints = 9.75;

QFont Bold(QFont font, double points) {
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

}  // namespace

QFont ControlFont() {
    return Bold(QFontDatabase::systemFont(QFontDatabase::GeneralFont), kControlPoints);
}

QFont EditorFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Some systems report a proportional family here; the hint keeps the columns straight.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return Bold(font, kEditorPoints);
}

}  // namespace elq::ui
