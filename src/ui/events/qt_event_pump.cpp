/*
 * Hands Qt each pending event once, without waiting for new ones.
 */
#include "ui/events/qt_event_pump.h"

#include <QCoreApplication>

namespace elq::ui {

void QtEventPump::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace elq::ui
