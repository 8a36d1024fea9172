// The MIDI devices of the program: both port tables and the queue that carries input from
// the backend's threads to the thread that runs the program.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/status.h"
#include "midi/input_ports.h"
#include "midi/lost_input_notices.h"
#include "midi/midi_input_queue.h"
#include "midi/output_ports.h"

namespace elq {

class MidiBackend;
class MidiInputSink;

class MidiPorts {
  public:
    explicit MidiPorts(MidiBackend& backend);
    ~MidiPorts();
    MidiPorts(const MidiPorts&) = delete;
    MidiPorts& operator=(const MidiPorts&) = delete;

    InputPorts& Inputs() { return inputs_; }
    OutputPorts& Outputs() { return outputs_; }
    const InputPorts& Inputs() const { return inputs_; }
    const OutputPorts& Outputs() const { return outputs_; }
    MidiInputQueue& InputQueue() { return queue_; }

    // Inputs first, then outputs. The failures come back in that order, each for a box titled
    // kMidiErrorTitle.
    std::vector<Status> ApplyPortSelection();
    std::vector<Status> CloseAllPorts();

    // Owning thread: when the backend said its devices changed since the last call, rescans
    // them and lets both tables follow (port_list.h, FollowDevices). True when it did. Costs
    // one atomic exchange otherwise, and runs from DeliverPendingInput as well.
    bool FollowDevices();
    // Rescans at once, notice or not.
    void RescanDevices();
    // listener runs on the backend's thread after each notice of changed devices, once the
    // owning thread has been woken; for a window that redraws its menus. Empty: none.
    void SetDeviceListener(std::function<void()> listener);

    // Main thread: hands every queued input message to sink, one at a time in arrival order.
    // The sink may yield and so call this again; the nested call goes on with the next
    // message. Returns how many messages were taken from the queue. When nothing has arrived
    // since the last call it costs one atomic load, so it may run after every instruction.
    // Input lost to a full queue is told to the sink at most once a second (InputLost).
    int DeliverPendingInput(MidiInputSink& sink);

    // A line about all input messages lost to a full queue since the last call ("" when
    // none), for the end of a run: standard error on the command line.
    std::string TakeLostInputReport();

    // The clock that spaces the notices of lost input (the system's by default).
    void UseClock(Clock& clock) { clock_ = &clock; }

  private:
    void DevicesChanged();

    MidiBackend& backend_;
    MidiInputQueue queue_;
    InputPorts inputs_;
    OutputPorts outputs_;
    int delivering_ = 0;  // depth of DeliverPendingInput calls
    SystemClock system_clock_;
    Clock* clock_ = &system_clock_;
    LostInputNotices lost_notices_;
    std::atomic<bool> devices_changed_{false};
    std::mutex listener_mutex_;  // the listener is set on the owning thread, run on another
    std::function<void()> listener_;
};

}  // namespace elq
