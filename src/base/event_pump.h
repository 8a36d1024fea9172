// Lets long work on the main thread hand control to the surroundings for a moment, so that
// buttons, keys and MIDI input are served while it runs.
#pragma once

namespace elq {

class EventPump {
  public:
    virtual ~EventPump() = default;
    // Handles what is pending and returns; does not wait for anything new.
    virtual void ProcessEvents() = 0;
};

}  // namespace elq
