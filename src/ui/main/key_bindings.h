// Keys for the commands that have a standard key sequence: the desktop's own, with the key
// every Linux desktop uses for it added when the running keyboard scheme lacks it (a bare X
// session knows no Ctrl+Shift+S for Save as, for example).
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QList>

namespace elq::ui {

QList<QKeySequence> KeysFor(QKeySequence::StandardKey key, const QKeySequence& usual);

// The editors' undo and redo: the desktop's keys (Ctrl+Z, Ctrl+Shift+Z) and Ctrl+Y, which most
// editors take for redo as well.
enum class UndoKey { None, Undo, Redo };
UndoKey UndoKeyOf(const QKeyEvent& event);

}  // namespace elq::ui
