#include "ui/main/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace elq::ui {

namespace {

constexpr double kControlPoints = 8.25;
constexpr double kEditorPoints = 9.75;

// What programs are written in: the letters, digits, blanks and signs of the language.
const QString kProgramCharacters = QStringLiteral(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 '@;=<>()+-*/"
    "&_.,[]");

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
    return WithEvenColumns(
        Bold(QFontDatabase::systemFont(QFontDatabase::FixedFont), kEditorPoints));
}

bool HasEvenColumns(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(kProgramCharacters.front());
    for (const QChar c : kProgramCharacters) {
        if (metrics.horizontalAdvance(c) != width) return false;
    }
    return true;
}

QFont WithEvenColumns(QFont font) {
    // Some systems report a proportional family as their monospace; the hint asks for columns.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // Qt calls some monospace families proportional (they hold a few wide glyphs): what
    // counts is whether a program's columns line up.
    if (HasEvenColumns(font)) return font;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(family)) continue;
        QFont candidate = font;
        candidate.setFamilies({family});
        if (HasEvenColumns(candidate)) return candidate;
    }
    return font;
}

}  // namespace elq::ui
