// Session: what it owns, the start-up and shut-down order, the settings, Run and Stop.
#include "session/session.h"

#include "midi/midi_errors.h"

#include "session/event_memory_setting.h"
#include "session/middle_c_setting.h"
#include "session/port_choices.h"

namespace elq {

Session::Session(const SessionSetup& setup)
    : start_folder_(setup.startFolder),
      config_folder_(setup.configFolder),
      prompts_(setup.prompts),
      dialogs_(setup.dialogs),
      clock_(setup.clock),
      shipped_patches_(setup.shippedPatches),
      ports_(std::make_unique<MidiPorts>(*setup.backend)),
      recovery_(setup.recoveryFolder, *setup.clock) {}

Session::~Session() = default;

bool Session::EngineBusy() const {
    return engine_ != nullptr && (engine_->IsRunning() || engine_->IsPlaying());
}

void Session::StartUp() {
    ReadSettings();
    OpenChosenPorts();
    document_.NewProgram();
    store_.InitStore();
}

// A port that fails to open at start-up is told in the view's notes, not in a message box
// before the window is there.
void Session::OpenChosenPorts() {
    const std::vector<Status> messages = ports_->ApplyPortSelection();
    std::vector<std::string> failed;
    const InputPorts& inputs = ports_->Inputs();
    for (int d = 0; d < inputs.DeviceCount(); ++d) {
        if (inputs.Selected(d) && inputs.Present(d) && !inputs.IsOpen(d))
            failed.push_back("MIDI In " + inputs.MenuCaption(d));
    }
    const OutputPorts& outputs = ports_->Outputs();
    for (int d = 0; d < outputs.DeviceCount(); ++d) {
        if (outputs.Selected(d) && outputs.Present(d) && !outputs.IsOpen(d))
            failed.push_back("MIDI Out " + outputs.MenuCaption(d));
    }
    // The ports open in menu order and each failure gave one message.
    for (size_t i = 0; i < failed.size() || i < messages.size(); ++i) {
        std::string note = i < failed.size() ? failed[i] + " did not open" : "A port did not open";
        if (i < messages.size()) note += ": " + messages[i].message();
        view_->ShowPortNote(note);
    }
}

// Patch names, the ports checked last time and the folders the dialogs offer first.
void Session::ReadSettings() {
    PatchNamesLoad patches = LoadPatchNames(config_folder_, shipped_patches_);
    patch_names_ = patches.names;
    if (!patches.status.ok()) prompts_->ShowMessage(patches.status.message(), "");
    Configuration config = StartConfiguration(start_folder_);
    const ConfigurationReadResult read = ReadConfiguration(config_folder_, config);
    if (!read.status.ok()) prompts_->ShowMessage(read.status.message(), "");
    SelectChosenPorts(config);
    if (const std::optional<int64_t> ceiling = ReadEventMemory(config_folder_))
        store_.SetMaxEvents(*ceiling);
    middle_c_ = ReadMiddleC(config_folder_).value_or(kDefaultMiddleC);
    saved_config_ = config;
    program_folder_ = config.ProgramFolder;
    midi_file_folder_ = config.MidiFileFolder;
    if (!config_folder_.empty()) {
        recent_.Read(config_folder_);
        recent_midi_.Read(config_folder_);
    }
}

// By name when names were kept (an absent port is listed and waits for its device), else by
// elq.cfg's numbers.
void Session::SelectChosenPorts(const Configuration& config) {
    if (const std::optional<PortChoices> chosen = ReadPortChoices(config_folder_)) {
        for (const std::string& name : chosen->inputs)
            ports_->Inputs().SetSelected(ports_->Inputs().Remember(name), true);
        for (const std::string& name : chosen->outputs)
            ports_->Outputs().SetSelected(ports_->Outputs().Remember(name), true);
        return;
    }
    for (int d = 0; d < config_file::kPortFlags; ++d) {
        const auto i = static_cast<size_t>(d);
        ports_->Inputs().SetSelected(d, config.InPortSelected[i] != 0);
        ports_->Outputs().SetSelected(d, config.OutPortSelected[i] != 0);
    }
}

void Session::WriteSettings() {
    Configuration config = saved_config_;
    for (int d = 0; d < config_file::kPortFlags; ++d) {
        const auto i = static_cast<size_t>(d);
        // Devices that are not there now keep the choice they had.
        if (d < ports_->Inputs().DeviceCount()) {
            config.InPortSelected[i] = ports_->Inputs().Selected(d) ? -1 : 0;
        }
        if (d < ports_->Outputs().DeviceCount()) {
            config.OutPortSelected[i] = ports_->Outputs().Selected(d) ? -1 : 0;
        }
    }
    config.ProgramFolder = program_folder_;
    config.MidiFileFolder = midi_file_folder_;
    const Status written = WriteConfiguration(config_folder_, config);
    if (!written.ok()) prompts_->ShowMessage(written.message(), "");
    PortChoices chosen;
    for (int d = 0; d < ports_->Inputs().DeviceCount(); ++d) {
        if (ports_->Inputs().Selected(d)) chosen.inputs.push_back(ports_->Inputs().DeviceName(d));
    }
    for (int d = 0; d < ports_->Outputs().DeviceCount(); ++d) {
        if (ports_->Outputs().Selected(d))
            chosen.outputs.push_back(ports_->Outputs().DeviceName(d));
    }
    // elq.cfg's message says enough when the folder cannot be written.
    if (!written.ok()) return;
    const Status ports = WritePortChoices(config_folder_, chosen);
    if (!ports.ok()) prompts_->ShowMessage(ports.message(), "");
}

bool Session::ShutDown() {
    if (shut_down_) return true;
    // The chains belong to the run's thread until it has ended.
    if (engine_ != nullptr) engine_->StopAndWait();
    for (int chain = 1; chain <= kChainItems; ++chain) {
        if (store_.Header(chain).Changed && !AskSaveChain(chain)) return false;
    }
    if (!SettleProgram()) return false;
    shut_down_ = true;
    view_->Closing();
    recovery_.Close();
    WriteSettings();
    ShowFailures(*prompts_, ports_->CloseAllPorts(), kMidiErrorTitle);
    return true;
}

void Session::TakeEditorText() {
    document_.StoreEditor(view_->EditorText());
}

bool Session::Run(const std::array<int32_t, 5>& controls) {
    if (engine_ == nullptr || EngineBusy()) return false;
    TakeEditorText();
    RunRequest request;
    request.texts = document_.Document().SectionTexts;
    request.folders = folders_.Entries();
    request.controls = controls;
    request.middleC = middle_c_;
    engine_->Start(request);
    return true;
}

void Session::Stop() {
    if (engine_ != nullptr) engine_->Stop();
}

void Session::Silence() {
    if (engine_ != nullptr) {
        engine_->Silence();
    } else {
        ports_->Outputs().Silence();
    }
}

void Session::RunFinished() {
    for (int chain = 1; chain <= kChainItems; ++chain)
        history_.Drop(chain);
    NoteChange();  // the copy waits while a run owns the chains
}

void Session::ToggleInPort(int device) {
    InputPorts& inputs = ports_->Inputs();
    inputs.SetSelected(device, !inputs.Selected(device));
    ShowFailures(*prompts_, ports_->ApplyPortSelection(), kMidiErrorTitle);
}

void Session::ToggleOutPort(int device) {
    OutputPorts& outputs = ports_->Outputs();
    outputs.SetSelected(device, !outputs.Selected(device));
    ShowFailures(*prompts_, ports_->ApplyPortSelection(), kMidiErrorTitle);
}

// During a run the engine thread owns the ports and follows them itself.
bool Session::FollowDevices() {
    if (EngineBusy()) return false;
    ports_->FollowDevices();
    return true;
}

void Session::SetMiddleC(MiddleC middle) {
    middle_c_ = middle;
    if (config_folder_.empty()) return;
    const Status written = WriteMiddleC(config_folder_, middle);
    if (!written.ok()) prompts_->ShowMessage(written.message(), "");
}

void Session::SetEventMemory(int64_t events) {
    store_.SetMaxEvents(events);
    const Status written = WriteEventMemory(config_folder_, events);
    if (!written.ok()) prompts_->ShowMessage(written.message(), "");
}

}  // namespace elq
