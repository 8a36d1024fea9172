/*
 * Parses play's options, loads the MIDI file into chain 1 and turns the --from bar into a start
 * tick. Then it either renders to a WAV file through RenderToWav, or opens a MidiSession and hands
 * the chain to Playback. The InterruptWatch is created before either path starts, and it is shared
 * with the renderer or wrapped in the InterruptPump. TerminalPlaybackView gives Playback the start
 * tick and rewrites one line with the current bar. CmdPlay returns 0 once Playback::Start returns.
 */
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "app/commands.h"
#include "app/interrupt_pump.h"
#include "app/interrupt_watch.h"
#include "app/midi_session.h"
#include "app/play_render.h"
#include "app/terminal_prompts.h"
#include "base/clock.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "chains/smf_reader.h"
#include "midi/midi_errors.h"
#include "playback/playback.h"

namespace elq::app {

namespace {

constexpr int kPlayChain = 1;  // the chain a played file loads into

// from defaults to the first bar; midi collects the -o ports, the --midi-api name and the
// --soundfont path for MidiSession.
struct PlayOptions {
    std::string file;
    std::string from = "1:01:0000";
    MidiOptions midi;
    std::string render;  // the WAV file to render to
    bool help = false;
};

void PrintPlayUsage(std::ostream& out) {
    out << "Usage: elqworks play FILE.mid [-o PORT] [--from BAR] [--midi-api alsa|jack]\n"
           "                            [--soundfont FILE.sf2] [--render OUT.wav]\n"
           "Plays a MIDI file on an output port (see 'elqworks ports'), from a bar such as\n"
           "3:01:0000 (default 1:01:0000). Ctrl-C stops it and silences the port.\n"
           "\n"
           "Without -o it plays on the built-in synthesizer, \"Elqworks Synth\", through the\n"
           "system's sound server. Its SoundFont is --soundfont, else $ELQWORKS_SOUNDFONT,\n"
           "else the General MIDI one of the Debian package fluid-soundfont-gm or\n"
           "timgm6mb-soundfont, whichever is installed (the first one when both are).\n"
           "\n"
           "Without any sound device opening it fails with \"Device not present!\"; --render\n"
           "works everywhere.\n"
           "\n"
           "--render OUT.wav plays the file into the synthesizer as fast as it renders and\n"
           "writes the sound (16-bit stereo, 44100 Hz) to OUT.wav, with the timing of playback;\n"
           "no sound device is needed. The sound of the last notes rings out to its end.\n";
}

// Scans the arguments once, and an option that takes a value consumes the next argument whatever
// it is, so "--from -o" sets from to "-o". The help flag does not stop the scan, so "play -h
// --bogus" still fails on the unknown option.
Status ParsePlayOptions(const Args& args, PlayOptions& options) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            options.help = true;
            continue;
        }
        const bool takesValue = arg == "-o" || arg == "--from" || arg == "--midi-api" ||
                                arg == "--soundfont" || arg == "--render";
        // Checked before any branch reads args[++i], so "play a.mid -o" fails with "-o needs a
        // value" instead of reading past the end.
        if (takesValue && i + 1 >= args.size()) return Status::Error(arg + " needs a value");
        if (arg == "-o") {
            options.midi.outputs.push_back(args[++i]);
        } else if (arg == "--from") {
            options.from = args[++i];
        } else if (arg == "--midi-api") {
            options.midi.api = args[++i];
        } else if (arg == "--soundfont") {
            options.midi.soundFont = args[++i];
        } else if (arg == "--render") {
            options.render = args[++i];
        } else if (arg.starts_with("-")) {
            return Status::Error("unknown option '" + arg + "'");
        } else if (!options.file.empty()) {
            return Status::Error("more than one file given: '" + arg + "'");
        } else {
            options.file = arg;
        }
    }
    // Help returns before the file check, so "play -h" works without a file.
    if (options.help) return Status::Ok();
    if (options.file.empty()) return Status::Error("play needs a MIDI file");
    if (!options.render.empty() && !options.midi.outputs.empty()) {
        return Status::Error("--render and -o do not go together: a render plays on no port");
    }
    return Status::Ok();
}

// The bar being played, on one line that is rewritten in place.
class TerminalPlaybackView : public PlaybackView {
  public:
    TerminalPlaybackView(std::ostream& out, int32_t startTick) : out_(out), start_(startTick) {}
    int32_t PlaybackStartTick() override { return start_; }
    // Repeats of the same measure are skipped, so the line is only rewritten when the bar changes.
    // The three trailing spaces blank out digits left by a longer number, as when "Bar 100" is
    // followed by "Bar 99".
    void ShowPlayingBar(int64_t measure) override {
        if (measure == shown_) return;
        shown_ = measure;
        out_ << "\rBar " << measure << "   " << std::flush;
    }
    // The newline is printed only if a bar was shown, so the shell's next prompt starts on a fresh
    // line.
    void PlaybackStopped() override {
        if (shown_ != 0) out_ << "\n";
    }

  private:
    std::ostream& out_;
    int32_t start_;
    // 0 means no bar has been printed yet.
    int64_t shown_ = 0;
};

}  // namespace

int CmdPlay(const Args& args, std::ostream& out, std::ostream& err) {
    PlayOptions options;
    if (Status error = ParsePlayOptions(args, options); !error.ok()) {
        return UsageError(error.message(), err);
    }
    if (options.help) {
        PrintPlayUsage(out);
        return 0;
    }
    MidiApi api = MidiApi::Alsa;
    if (Status error = ChooseMidiApi(options.midi.api, api); !error.ok()) {
        return UsageError(error.message(), err);
    }
    ChainStore store;
    const SmfReadResult read = LoadMidiFile(store, kPlayChain, options.file);
    // An empty message on failure falls back to "cannot read FILE", so err always names a reason.
    if (!read.loaded) {
        err << "elqworks: "
            << (read.status.message().empty() ? "cannot read " + options.file
                                              : read.status.message())
            << "\n";
        return 1;
    }
    // A file that loaded can still carry a message; it is printed as a warning and playing goes
    // on.
    if (!read.status.message().empty()) err << "elqworks: " << read.status.message() << "\n";
    // The bar must have exactly two colons and be accepted by NormalizeBarText, so "3" or "3:01"
    // is rejected here before BarTextToTicks sees it.
    if (std::count(options.from.begin(), options.from.end(), ':') != 2 ||
        NormalizeBarText(store, kPlayChain, options.from).empty()) {
        return UsageError("--from takes a bar such as 3:01:0000, not '" + options.from + "'", err);
    }
    const int32_t startTick = BarTextToTicks(store, kPlayChain, options.from);

    InterruptWatch interrupts;  // before the backend starts its threads
    if (!options.render.empty()) {
        // The last field is true when stderr is a terminal.
        RenderRequest request{kPlayChain, startTick, options.midi.soundFont, options.render,
                              isatty(2) != 0};
        return RenderToWav(store, request, interrupts, out, err);
    }
    TerminalPrompts prompts(err);
    MidiSession midi(api, prompts, options.midi.soundFont);
    if (options.midi.outputs.empty()) {
        // Without -o the built-in synthesizer is chosen. Ports are named by 1-based numbers, as
        // 'ports' prints them, so a synth at device 2 is selected as "3".
        options.midi.outputs.push_back(std::to_string(midi.SynthDevice() + 1));
    }
    if (Status error = midi.Open(options.midi); !error.ok()) {
        err << "elqworks: " << error.message() << "\n";
        return 1;
    }
    OutputPorts& outputs = midi.Ports().Outputs();
    const int port = outputs.FirstSelectedOutPort();
    if (!outputs.IsOpen(port)) {  // the reason has been shown
        // The hint about --render is given only when the port that failed is the synthesizer and
        // the result was "no device".
        if (port == midi.SynthDevice() && outputs.LastResult() == kMidiNoDevice) {
            err << "elqworks: no sound output here; --render OUT.wav writes the sound to a file\n";
        }
        return 1;
    }
    outputs.SetCurrentOutPort(port);

    prctl(PR_SET_TIMERSLACK, 1UL);  // events go out as soon after their time as the system allows
    SystemClock clock;
    InterruptPump pump(interrupts);
    Playback playback(store, outputs, clock, pump);
    // Playback takes the pump at construction, so the pump gets its Playback pointer afterwards,
    // before Start can deliver any interrupt.
    pump.SetPlayback(&playback);
    TerminalPlaybackView view(out, startTick);
    playback.Start(kPlayChain, view);
    return 0;
}

}  // namespace elq::app
