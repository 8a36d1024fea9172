// Hands control to Qt's event loop for a moment, so that buttons and scroll bars stay live
// while playback runs on the window's thread.
#pragma once

#include <QCoreApplication>

#include "base/event_pump.h"

namespace elq::pianoroll {

class QtEventPump : public EventPump {
  public:
    void ProcessEvents() override { QCoreApplication::processEvents(); }
};

}  // namespace elq::pianoroll
