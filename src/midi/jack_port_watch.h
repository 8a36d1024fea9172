// Tells when JACK ports come and go: a client of our own, without ports, whose registration
// callback JACK runs on its notification thread.
#pragma once

#include <jack/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace elq {

class JackPortWatch {
  public:
    // Starts watching; notice runs on JACK's thread. Without a server nothing runs.
    explicit JackPortWatch(std::function<void()> notice);
    // No call of notice runs once this returns.
    ~JackPortWatch();
    JackPortWatch(const JackPortWatch&) = delete;
    JackPortWatch& operator=(const JackPortWatch&) = delete;

    bool Running() const { return client_ != nullptr; }
    // The port of that full name as JACK knows it now: a number that differs for a port
    // registered again under the same name; 0 when there is no such port.
    uint64_t Instance(const std::string& name) const;

  private:
    static void OnRegistration(jack_port_id_t port, int registered, void* self);
    static void OnRename(jack_port_id_t port, const char* oldName, const char* newName, void* self);

    std::function<void()> notice_;
    jack_client_t* client_ = nullptr;
};

}  // namespace elq
