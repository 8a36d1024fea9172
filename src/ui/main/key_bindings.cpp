/*
 * Builds the key lists for standard commands from the desktop's scheme plus one usual key, and
 * sorts a key event into undo, redo or neither.
 */
#include "ui/main/key_bindings.h"

namespace elq::ui {

QList<QKeySequence> KeysFor(QKeySequence::StandardKey key, const QKeySequence& usual) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The usual key is added only when the scheme lacks it, so no key is listed twice.
    if (!keys.contains(usual)) keys.prepend(usual);
    return keys;
}

UndoKey UndoKeyOf(const QKeyEvent& event) {
    if (event.matches(QKeySequence::Undo)) return UndoKey::Undo;
    if (event.matches(QKeySequence::Redo)) return UndoKey::Redo;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier) return UndoKey::Redo;
    return UndoKey::None;
}

}  // namespace elq::ui
