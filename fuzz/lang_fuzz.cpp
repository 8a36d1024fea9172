// Compiles arbitrary program text and runs what compiles, a few thousand instructions at most.
// Byte 0x01 separates the five sections. The process runs in a folder of its own and may write
// files only there (and where libFuzzer keeps its corpus and findings); every MIDI file that
// SAVEFILE wrote must read back whole. Without Landlock, programs that could write files are
// skipped. Build it in the fuzz build of scripts/fuzz.sh (target lang_fuzz) and run it on
// fuzz/lang-corpus.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "lang/interpreter/interpreter.h"
#include "midi/midi_sender.h"
#include "write_sandbox.h"

namespace {

// Stops the run after a few yields; answers INPUT at once and every question with No.
class FuzzHost : public elq::lang::Host {
  public:
    void ProcessEvents() override {
        clock.AdvanceUs(1000);
        if (!interpreter) return;
        if (++yields > 20) interpreter->Stop();
        if (interpreter->IsWaitingForInput()) {
            interpreter->GetConsole().Type("12 reply\r\n");
            interpreter->EnterPressed();
        }
    }
    elq::Clock& GetClock() override { return clock; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int control) override { return control; }
    void ShowControlValue(int, int32_t) override {}
    elq::MidiSender& Midi() override { return sender; }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

    elq::FakeClock clock;
    elq::NullMidiSender sender;
    elq::lang::Interpreter* interpreter = nullptr;
    int yields = 0;
};

namespace fs = std::filesystem;

bool sandboxed = false;  // set once, before the first input

// Where the programs' files go: the current folder, made afresh.
fs::path SaveFolder() {
    static const fs::path folder = [] {
        char name[] = "/tmp/elq-lang-fuzz-XXXXXX";
        return fs::path(mkdtemp(name) != nullptr ? name : "/tmp");
    }();
    return folder;
}

// Every file a program saved reads back as a whole MIDI file, in the folders SAVEFILE made too;
// then the folder is emptied.
void CheckSavedFiles() {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SaveFolder())) {
        if (!entry.is_regular_file()) continue;
        elq::ChainStore store;
        const elq::SmfReadResult read = elq::LoadMidiFile(store, 1, entry.path().string());
        if (read.Code() != elq::SmfReadStatus::kRead) {
            std::fprintf(stderr, "SAVEFILE wrote a file that does not read back: %s\n",
                         read.status.message().c_str());
            abort();
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder()))
        fs::remove_all(entry.path());
}

bool MayWriteFiles(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("SAVEFILE") != std::string::npos;
}

}  // namespace

// libFuzzer reads its arguments after this: paths become absolute before the folder changes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    std::vector<std::string> writable = {SaveFolder().string(), "/dev"};
    constexpr std::string_view kPrefix = "-artifact_prefix=";
    for (int i = 0; i < *argc; ++i) {
        std::string arg = (*argv)[i];
        if (i > 0 && !arg.starts_with('-')) {
            arg = fs::absolute(arg).string();
            writable.push_back(arg);
        } else if (arg.starts_with(kPrefix)) {
            const fs::path prefix = fs::absolute(arg.substr(kPrefix.size()));
            arg = std::string(kPrefix) + prefix.string();
            writable.push_back(prefix.parent_path().string());
        }
        args.push_back(arg);
    }
    for (std::string& arg : args)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();
    fs::current_path(SaveFolder());
    sandboxed = elq::fuzz::ConfineWritesTo(writable);
    if (!sandboxed) std::fprintf(stderr, "No Landlock: programs with SAVEFILE are skipped\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!sandboxed && MayWriteFiles(input)) return 0;
    elq::lang::SectionTexts texts;
    size_t section = 0;
    for (const char c : input) {
        if (c == '\x01') {
            if (++section == texts.size()) break;
        } else {
            texts[section] += c;
        }
    }
    elq::ChainStore store;
    FuzzHost host;
    elq::lang::Interpreter interpreter(store, host);
    if (!interpreter.CompileProgram(texts).ok()) return 0;
    host.interpreter = &interpreter;
    interpreter.Run();
    if (sandboxed) CheckSavedFiles();
    return 0;
}
