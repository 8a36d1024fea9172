/*
 * Probes for a running JACK server by opening and closing a throwaway client, with the library's
 * messages silenced only around the open.
 */
#include "midi/jack_server.h"

#include <jack/jack.h>

#include <cstdio>

namespace elq {

namespace {

constexpr const char* kProbeClientName = "Elqworks";

void IgnoreJackMessage(const char* /*message*/) {}
void PrintJackMessage(const char* message) {
    std::fprintf(stderr, "JACK: %s\n", message);
}

}  // namespace

jack_client_t* OpenJackClientQuietly(const char* name) {
    jack_set_error_function(&IgnoreJackMessage);
    jack_set_info_function(&IgnoreJackMessage);
    jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
    // From here on, JACK errors are printed to standard error, while info messages stay ignored.
    jack_set_error_function(&PrintJackMessage);
    jack_set_info_function(&IgnoreJackMessage);
    return client;
}

bool JackServerRuns() {
    jack_client_t* client = OpenJackClientQuietly(kProbeClientName);
    if (client != nullptr) jack_client_close(client);
    // Only the pointer's null test is used after closing; the client itself is not touched again.
    return client != nullptr;
}

}  // namespace elq
