#include "ui/main/key_bindings.h"

namespace elq::ui {

QList<QKeySequence> KeysFor(QKeySequence::StandardKey key, const QKeySequence& usual) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.contains(usual)) keys.prepend(usual);
    return keys;
}

}  // namespace elq::ui
