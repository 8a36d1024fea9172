// Help > "About ELQ...": the product, its version and the versions of the libraries it was
// built with.
#pragma once

#include <QString>

class QWidget;

namespace elq::ui {

// The box's text (rich text): "Elqworks", the version, the versions of Qt and of the MIDI libraries
// (ALSA, JACK).
QString AboutText();
void ShowAbout(QWidget* parent);

}  // namespace elq::ui
