// Compiles arbitrary program text and runs what compiles, a few thousand instructions at most.
// Byte 0x01 separates the five sections. Programs that could write files are skipped.
// Build it in the fuzz build of scripts/fuzz.sh (target lang_fuzz) and run it on
// fuzz/lang-corpus.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "chains/chain_store.h"
#include "base/clock.h"
#include "lang/interpreter.h"

namespace {

class NullSender : public elq::MidiSender {
  public:
    int CurrentOutPort() const override { return 0; }
    void SetCurrentOutPort(int) override {}
    int FirstSelectedOutPort() const override { return 0; }
    void SendShort(uint32_t) override {}
    void SendHexText(const std::string&) override {}
    void Silence() override {}
};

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
    NullSender sender;
    elq::lang::Interpreter* interpreter = nullptr;
    int yields = 0;
};

bool MayWriteFiles(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find("SAVEFILE") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (MayWriteFiles(input)) return 0;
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
    if (!interpreter.CompileProgram(texts).ok) return 0;
    host.interpreter = &interpreter;
    interpreter.Run();
    return 0;
}
