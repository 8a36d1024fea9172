// Lets playback hand control to Qt's event loop between events.
#pragma once

#include "base/event_pump.h"

namespace elq::ui {

class QtEventPump : public EventPump {
  public:
    void ProcessEvents() override;
};

}  // namespace elq::ui
