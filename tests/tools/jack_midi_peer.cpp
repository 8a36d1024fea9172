// A JACK client for the soak tests: sends a fixed sequence of short messages (and SysEx), a
// number of them in every period, on its port "out" and checks what comes back on its port "in":
// everything, in order, unchanged. Prints one line of figures.
//
//   jack_midi_peer NAME COUNT PER_PERIOD [--to PORT] [--from PORT] [--loopback] [--sysex]
//                  [--clocks] [--settle S]
//   jack_midi_peer --relay NAME
//
// --to and --from connect "out" and "in" to other ports; --loopback connects "out" to "in";
// --sysex makes every seventh message a SysEx message; --clocks sends MIDI Clock alone (F8).
// Latency is counted in periods from the cycle that sent a message to the one that took it.
// A gap or change found within kXrunCycles cycles of an xrun that the server reported is put
// down to that xrun (a client late for its cycle reads a buffer its peer has already reused);
// the others are "clean". The exit status is 0 when there were no clean losses or changes.
// --relay runs a plain client that copies its "in" to its "out", for comparison.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kLookAhead = 4096;  // how far a gap is looked for before a message is "changed"
constexpr size_t kLatencyBins = 4096;
constexpr uint32_t kXrunCycles = 16;
constexpr size_t kMarks = 1 << 16;  // xruns and faults remembered

// Cycles in which something happened, kept by the process thread in memory made beforehand.
struct Marks {
    std::vector<uint32_t> cycles = std::vector<uint32_t>(kMarks);
    std::vector<uint64_t> counts = std::vector<uint64_t>(kMarks);
    size_t size = 0;

    void Add(uint32_t cycle, uint64_t count) {
        if (size == kMarks) return;
        cycles[size] = cycle;
        counts[size++] = count;
    }
    bool Near(uint32_t cycle) const {
        for (size_t i = 0; i < size; ++i) {
            const uint32_t mark = cycles[i];
            if (mark + kXrunCycles >= cycle && cycle + kXrunCycles >= mark) return true;
        }
        return false;
    }
    // The sum of the counts not near any of others' marks.
    uint64_t Clean(const Marks& others) const {
        uint64_t clean = 0;
        for (size_t i = 0; i < size; ++i)
            if (!others.Near(cycles[i])) clean += counts[i];
        return clean;
    }
};

// Up to a SysEx message of the sequence.
struct Bytes {
    std::array<uint8_t, 40> data{};
    size_t size = 0;
};

// Whether every seventh message is SysEx (--sysex).
bool withSysEx = false;
// Whether every message is a MIDI Clock (--clocks).
bool onlyClocks = false;

// Message i of the sequence: six kinds over sixteen channels, with data that varies with i;
// with SysEx, every seventh is one of 6 to 37 bytes that carries i, so that it matches no other.
Bytes Message(uint64_t i) {
    if (onlyClocks) return Bytes{{0xF8}, 1};
    const uint64_t kinds = withSysEx ? 7 : 6;
    const auto channel = static_cast<uint8_t>((i / kinds) % 16);
    const auto data1 = static_cast<uint8_t>((i * 37 + i / 128) % 128);
    const auto data2 = static_cast<uint8_t>((i / 3 + i * 11) % 127 + 1);  // never 0
    Bytes m;
    m.size = 3;
    switch (i % kinds) {
        case 0:
            m.data = {static_cast<uint8_t>(0x90 | channel), data1, data2};
            break;
        case 1:
            m.data = {static_cast<uint8_t>(0x80 | channel), data1, data2};
            break;
        case 2:
            m.data = {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(data1 % 120),
                      data2};
            break;
        case 3:
            m.size = 2;
            m.data = {static_cast<uint8_t>(0xC0 | channel), data1};
            break;
        case 4:
            m.data = {static_cast<uint8_t>(0xE0 | channel), data1, data2};
            break;
        case 5:
            m.data = {static_cast<uint8_t>(0xA0 | channel), data1, data2};
            break;
        default:
            m.size = 6 + (i / kinds) % 32;
            m.data[0] = 0xF0;
            for (size_t k = 1; k + 1 < m.size; ++k)
                m.data[k] =
                    static_cast<uint8_t>(k <= 3 ? (i >> (7 * (k - 1))) % 128 : (i + k) % 128);
            m.data[m.size - 1] = 0xF7;
            break;
    }
    return m;
}

bool Matches(uint64_t i, const jack_midi_event_t& event) {
    const Bytes m = Message(i);
    return event.size == m.size && std::memcmp(event.buffer, m.data.data(), m.size) == 0;
}

struct Peer {
    jack_client_t* client = nullptr;
    jack_port_t* out = nullptr;
    jack_port_t* in = nullptr;
    uint64_t count = 0;
    uint32_t perPeriod = 0;
    std::vector<uint32_t> sentCycle;  // made before the client runs
    std::array<uint64_t, kLatencyBins> latency{};
    std::atomic<bool> started{false};
    std::atomic<uint64_t> sent{0};
    std::atomic<uint64_t> received{0};  // in order and unchanged
    std::atomic<uint64_t> changed{0};
    std::atomic<int> xruns{0};
    uint64_t expected = 0;
    uint32_t cycle = 0;
    int xrunsSeen = 0;
    Marks xrunMarks, lossMarks, changeMarks;

    static int Process(jack_nframes_t frames, void* self) {
        static_cast<Peer*>(self)->Cycle(frames);
        return 0;
    }
    static int Xrun(void* self) {
        static_cast<Peer*>(self)->xruns.fetch_add(1);
        return 0;
    }

    void Cycle(jack_nframes_t frames) {
        ++cycle;
        if (const int now = xruns.load(); now != xrunsSeen) {
            xrunsSeen = now;
            xrunMarks.Add(cycle, 1);
        }
        Take(jack_port_get_buffer(in, frames));
        void* buffer = jack_port_get_buffer(out, frames);
        jack_midi_clear_buffer(buffer);
        if (!started.load()) return;
        uint64_t next = sent.load();
        for (uint32_t k = 0; k < perPeriod && next < count; ++k, ++next) {
            const Bytes m = Message(next);
            const auto time = static_cast<jack_nframes_t>(k * frames / perPeriod);
            if (jack_midi_event_write(buffer, time, m.data.data(), m.size) != 0) break;
            sentCycle[next] = cycle;
        }
        sent.store(next);
    }

    void Take(void* buffer) {
        const uint32_t events = jack_midi_get_event_count(buffer);
        for (uint32_t e = 0; e < events; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, e) != 0) continue;
            uint64_t found = expected;
            const uint64_t last = std::min(count, expected + kLookAhead);
            while (found < last && !Matches(found, event))
                ++found;
            if (found == last) {
                changed.fetch_add(1);
                changeMarks.Add(cycle, 1);
                continue;
            }
            if (found != expected) lossMarks.Add(cycle, found - expected);
            latency[std::min<size_t>(cycle - sentCycle[found], kLatencyBins - 1)]++;
            expected = found + 1;
            received.fetch_add(1);
        }
    }

    uint64_t Percentile(double fraction) const {
        uint64_t total = 0;
        for (uint64_t n : latency)
            total += n;
        const auto wanted = static_cast<uint64_t>(fraction * static_cast<double>(total));
        uint64_t seen = 0;
        for (size_t bin = 0; bin < kLatencyBins; ++bin) {
            seen += latency[bin];
            if (seen > wanted || (seen == total && latency[bin] != 0)) return bin;
        }
        return 0;
    }
    uint64_t Max() const {
        for (size_t bin = kLatencyBins; bin-- > 0;)
            if (latency[bin] != 0) return bin;
        return 0;
    }
};

// Copies every message of "in" to "out" in the same cycle.
struct Relay {
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;

    static int Process(jack_nframes_t frames, void* self) {
        const Relay& relay = *static_cast<Relay*>(self);
        void* from = jack_port_get_buffer(relay.in, frames);
        void* to = jack_port_get_buffer(relay.out, frames);
        jack_midi_clear_buffer(to);
        const uint32_t events = jack_midi_get_event_count(from);
        for (uint32_t e = 0; e < events; ++e) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, from, e) == 0)
                jack_midi_event_write(to, event.time, event.buffer, event.size);
        }
        return 0;
    }
};

int RunRelay(const char* name) {
    jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
    if (client == nullptr) return 77;
    Relay relay;
    relay.in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    relay.out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(client, &Relay::Process, &relay);
    if (relay.in == nullptr || relay.out == nullptr || jack_activate(client) != 0) return 1;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));  // until killed
}

int Usage() {
    std::fprintf(stderr,
                 "usage: jack_midi_peer NAME COUNT PER_PERIOD [--to PORT] [--from PORT] "
                 "[--loopback] [--sysex] [--clocks] [--settle SECONDS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--relay") return RunRelay(argv[2]);
    if (argc < 4) return Usage();
    Peer peer;
    const char* name = argv[1];
    peer.count = std::strtoull(argv[2], nullptr, 10);
    peer.perPeriod = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    std::string to, from;
    bool loopback = false;
    double settle = 3;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--loopback") {
            loopback = true;
        } else if (i + 1 < argc && option == "--to") {
            to = argv[++i];
        } else if (i + 1 < argc && option == "--from") {
            from = argv[++i];
        } else if (option == "--sysex") {
            withSysEx = true;
        } else if (option == "--clocks") {
            onlyClocks = true;
        } else if (i + 1 < argc && option == "--settle") {
            settle = std::atof(argv[++i]);
        } else {
            return Usage();
        }
    }
    if (peer.count == 0 || peer.perPeriod == 0) return Usage();
    peer.sentCycle.assign(peer.count, 0);

    peer.client = jack_client_open(name, JackNoStartServer, nullptr);
    if (peer.client == nullptr) {
        std::fprintf(stderr, "jack_midi_peer: no JACK server\n");
        return 77;
    }
    peer.out = jack_port_register(peer.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    peer.in = jack_port_register(peer.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(peer.client, &Peer::Process, &peer);
    jack_set_xrun_callback(peer.client, &Peer::Xrun, &peer);
    if (peer.out == nullptr || peer.in == nullptr || jack_activate(peer.client) != 0) {
        std::fprintf(stderr, "jack_midi_peer: could not start\n");
        return 1;
    }
    const std::string ownOut = jack_port_name(peer.out);
    const std::string ownIn = jack_port_name(peer.in);
    bool connected = true;
    if (loopback) connected = jack_connect(peer.client, ownOut.c_str(), ownIn.c_str()) == 0;
    if (!to.empty())
        connected = connected && jack_connect(peer.client, ownOut.c_str(), to.c_str()) == 0;
    if (!from.empty())
        connected = connected && jack_connect(peer.client, from.c_str(), ownIn.c_str()) == 0;
    if (!connected) {
        std::fprintf(stderr, "jack_midi_peer: could not connect its ports\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // connections take effect
    peer.started.store(true);

    // Until everything is back, or nothing more has come for the settling time after the end.
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    uint64_t lastSeen = 0;
    while (peer.received.load() < peer.count) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const uint64_t seen = peer.received.load() + peer.sent.load();
        if (seen != lastSeen) {
            lastSeen = seen;
            lastProgress = Clock::now();
        } else if (std::chrono::duration<double>(Clock::now() - lastProgress).count() > settle) {
            break;
        }
    }
    jack_deactivate(peer.client);
    const uint64_t missing = peer.count - peer.received.load();
    // Gaps are found when a later message arrives; what never came at the end is apart.
    const uint64_t tailLost = peer.count - peer.expected;
    const uint64_t cleanLost = peer.lossMarks.Clean(peer.xrunMarks);
    const uint64_t cleanChanged = peer.changeMarks.Clean(peer.xrunMarks);
    auto n = [](uint64_t value) { return static_cast<unsigned long long>(value); };
    std::printf(
        "%s: sent %llu received %llu lost %llu (clean %llu, at the end %llu) changed %llu "
        "(clean %llu) xruns %d latency_periods p50 %llu p99 %llu max %llu\n",
        name, n(peer.sent.load()), n(peer.received.load()), n(missing), n(cleanLost), n(tailLost),
        n(peer.changed.load()), n(cleanChanged), peer.xruns.load(), n(peer.Percentile(0.5)),
        n(peer.Percentile(0.99)), n(peer.Max()));
    jack_client_close(peer.client);
    return cleanLost == 0 && tailLost == 0 && cleanChanged == 0 ? 0 : 1;
}
