// The undo and redo keys of the editors: the desktop's own (Ctrl+Z, Ctrl+Shift+Z) and Ctrl+Y,
// which most editors take for redo as well.
#pragma once

#include <QKeyEvent>

namespace elq::ui {

enum class UndoKey { None, Undo, Redo };

inline UndoKey UndoKeyOf(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Undo)) return UndoKey::Undo;
    if (event.matches(QKeySequence::Redo)) return UndoKey::Redo;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) return UndoKey::Redo;
    return UndoKey::None;
}

}  // namespace elq::ui
