#include "ui/main/syntax_colours.h"

#include <algorithm>
#include <cmath>

namespace elq::ui {

namespace {

constexpr double kReadable = 4.5;
constexpr double kSaturation = 0.75;
constexpr double kLightOnDark = 0.72;
constexpr double kDarkOnLight = 0.32;
constexpr double kLightnessStep = 0.04;

// Hues in degrees: blue instructions, purple functions, teal system variables, green numbers,
// red texts, orange labels.
double HueOf(ElqTokenKind kind) {
    switch (kind) {
        case ElqTokenKind::kKeyword:
            return 225;
        case ElqTokenKind::kFunction:
            return 290;
        case ElqTokenKind::kSystemVariable:
            return 185;
        case ElqTokenKind::kNumber:
            return 140;
        case ElqTokenKind::kString:
            return 0;
        case ElqTokenKind::kLabel:
            return 30;
        case ElqTokenKind::kComment:
        case ElqTokenKind::kSection:
            return 0;
    }
    return 0;
}

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) +
           0.0722 * Linear(colour.blueF());
}

bool IsDark(const QColor& colour) {
    return Luminance(colour) < 0.18;
}

// hue at a lightness that reads on background, moving away from it until it does.
QColor ReadableHue(double hue, const QColor& background) {
    const bool dark = IsDark(background);
    double lightness = dark ? kLightOnDark : kDarkOnLight;
    QColor colour = QColor::fromHslF(hue / 360.0, kSaturation, lightness);
    while (ContrastRatio(colour, background) < kReadable && lightness > 0 && lightness < 1) {
        lightness = std::clamp(lightness + (dark ? kLightnessStep : -kLightnessStep), 0.0, 1.0);
        colour = QColor::fromHslF(hue / 360.0, kSaturation, lightness);
    }
    return colour;
}

// Between the text and the background, as far toward the background as still reads.
QColor Subdued(const QColor& text, const QColor& background) {
    for (double share = 0.5; share > 0; share -= 0.05) {
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(text.redF() + (background.redF() - text.redF()) * share),
            static_cast<float>(text.greenF() + (background.greenF() - text.greenF()) * share),
            static_cast<float>(text.blueF() + (background.blueF() - text.blueF()) * share));
        if (ContrastRatio(mixed, background) >= kReadable) return mixed;
    }
    return text;
}

// Of the theme's text colours, the one that reads best on background (some themes pair their
// selection colour with a text that reads poorly on it).
QColor BestOn(const QPalette& palette, const QColor& background) {
    QColor best = palette.color(QPalette::Active, QPalette::HighlightedText);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base}) {
        const QColor other = palette.color(QPalette::Active, role);
        if (ContrastRatio(other, background) > ContrastRatio(best, background)) best = other;
    }
    return best;
}

// Section headers stand out in the theme's selection colour, made lighter or darker when the
// theme's text does not read on it.
SyntaxColour HeaderColours(const QPalette& palette) {
    QColor background = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor text = BestOn(palette, background);
    const bool lighter = IsDark(text);
    float hue = 0, saturation = 0, lightness = 0;
    background.getHslF(&hue, &saturation, &lightness);
    while (ContrastRatio(text, background) < kReadable && lightness > 0 && lightness < 1) {
        lightness = std::clamp(lightness + (lighter ? 0.04f : -0.04f), 0.0f, 1.0f);
        background = QColor::fromHslF(std::max(hue, 0.0f), saturation, lightness);
    }
    return {text, background};
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

SyntaxColour SyntaxColourFor(ElqTokenKind kind, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    switch (kind) {
        case ElqTokenKind::kComment:
            return {Subdued(palette.color(QPalette::Active, QPalette::Text), base), QColor()};
        case ElqTokenKind::kSection:
            return HeaderColours(palette);
        default:
            return {ReadableHue(HueOf(kind), base), QColor()};
    }
}

}  // namespace elq::ui
