#include "ui/main/note_banner.h"

namespace elq::ui {

NoteBanner::NoteBanner(QWidget* parent, int top) : QLabel(parent), top_(top) {
    setObjectName(QStringLiteral("lblEditorNote"));
    setWordWrap(true);
    setMargin(4);
    setAutoFillBackground(true);
    // The tooltip colours are the palette's pair meant to stand out from a window, in any theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    hide();
}

void NoteBanner::Say(const QString& text) {
    setText(text);
    setAccessibleName(text);
    if (text.isEmpty()) {
        hide();
        return;
    }
    FitParent();
    raise();
    show();
}

void NoteBanner::FitParent() {
    if (parentWidget() == nullptr) return;
    const int width = parentWidget()->width();
    setGeometry(0, top_, width, heightForWidth(width));
}

}  // namespace elq::ui
