// A host with nothing to do for the interpreter benchmarks: every yield finds no pending
// event, no folder is chosen and every question is answered no.
#pragma once

#include <string>
#include <vector>

#include "base/clock.h"
#include "lang/runtime/host.h"
#include "midi/midi_sender.h"

namespace elq::bench {

class HeadlessHost : public elq::lang::Host {
  public:
    void ProcessEvents() override {}
    elq::Clock& GetClock() override { return clock; }
    std::vector<std::string> SelectedFolders() override { return {}; }
    int32_t ControlValue(int) override { return 0; }
    void ShowControlValue(int, int32_t) override {}
    elq::MidiSender& Midi() override { return sender; }
    void ShowMessage(const std::string&, const std::string&) override {}
    bool AskOkCancel(const std::string&) override { return false; }
    bool AskYesNo(const std::string&) override { return false; }

    elq::SystemClock clock;
    elq::NullMidiSender sender;
};

}  // namespace elq::bench
