// `elqworks play FILE --render OUT.wav`: the file played into the built-in synthesizer as fast
// as it renders and written as a WAV file (16-bit stereo, 44100 Hz).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace elq {
class ChainStore;
}

namespace elq::app {

class InterruptWatch;

struct RenderRequest {
    int chain = 1;
    int32_t startTick = 0;
    std::string soundFont;  // empty: the usual choice
    std::string wavPath;
    bool showProgress = false;  // a progress line on err for renders that take a while
};

// Renders request.chain of store. Ctrl-C stops it and nothing is written. Returns the
// process exit status; failures are told on err.
int RenderToWav(ChainStore& store, const RenderRequest& request, InterruptWatch& interrupts,
                std::ostream& out, std::ostream& err);

}  // namespace elq::app
