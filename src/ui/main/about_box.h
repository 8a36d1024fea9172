// Help > "About ELQ...": the product, its version and the versions of the libraries it was
// built with.
#pragma once

#include <QString>

class QWidget;

namespace elq::ui {

// The box's text (rich text): "Elqworks", the version, the Qt and RtMidi versions.
QString AboutText();
void ShowAbout(QWidget* parent);

}  // namespace elq::ui
