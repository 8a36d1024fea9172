// What F1 shows: the help page, and the place on it, of the part of the main window that has
// the focus; the window's own page for everything else.
#pragma once

#include <QUrl>

class QWidget;

namespace elq::ui {

// focus may be null. Parts are told apart by their object names (Editor, Dialog, Frame1...).
QUrl FocusHelpUrl(const QWidget* focus);

}  // namespace elq::ui
