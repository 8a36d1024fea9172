/*
 * Opens a portless JACK client that never starts a server and forwards every port registration,
 * unregistration and rename to notice, with this passed as the callback argument. When opening or
 * activating fails, client_ stays null: Running is false, Instance returns 0 and the destructor
 * does nothing.
 */
#include "midi/jack_port_watch.h"

#include <jack/jack.h>

namespace elq {

JackPortWatch::JackPortWatch(std::function<void()> notice) : notice_(std::move(notice)) {
    client_ = jack_client_open("Elqworks watch", JackNoStartServer, nullptr);
    if (client_ == nullptr) return;
    // JACK requires callbacks to be set before jack_activate; both ignore which port changed and
    // only call notice_.
    jack_set_port_registration_callback(client_, &JackPortWatch::OnRegistration, this);
    jack_set_port_rename_callback(client_, &JackPortWatch::OnRename, this);
    // A client that could not be activated is closed and forgotten, so the object reads as not
    // running.
    if (jack_activate(client_) != 0) {
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackPortWatch::~JackPortWatch() {
    if (client_ == nullptr) return;
    // Deactivating before closing stops JACK's thread from calling notice_ on an object being
    // destroyed.
    jack_deactivate(client_);
    jack_client_close(client_);
}

void JackPortWatch::OnRegistration(jack_port_id_t /*port*/, int /*registered*/, void* self) {
    static_cast<JackPortWatch*>(self)->notice_();
}

void JackPortWatch::OnRename(jack_port_id_t /*port*/, const char* /*oldName*/,
                             const char* /*newName*/, void* self) {
    static_cast<JackPortWatch*>(self)->notice_();
}

uint64_t JackPortWatch::Instance(const std::string& name) const {
    if (client_ == nullptr) return 0;
    jack_port_t* port = jack_port_by_name(client_, name.c_str());
    // The uuid changes when a port is registered again under the same name, so callers can tell a
    // replaced port from the old one.
    return port == nullptr ? 0 : jack_port_uuid(port);
}

}  // namespace elq
