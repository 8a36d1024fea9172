// A session over the virtual MIDI backend, with scripted prompts and file dialogs, a fake
// engine and a view that records what it was asked to show: the commands without a screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/scripted_prompts.h"
#include "base/temp_folder.h"
#include "midi/virtual_midi_backend.h"
#include "session/scripted_dialogs.h"
#include "session/session.h"

namespace elq::test {

class FakeEngine : public RunEngine {
  public:
    void Start(const RunRequest& request) override {
        if (running || playing) return;
        running = true;
        started.push_back(request);
    }
    bool IsRunning() const override { return running; }
    bool IsPlaying() const override { return playing; }
    void Stop() override { ++stops; }
    void StopAndWait() override {
        ++stops;
        running = false;
    }
    void Silence() override { ++silences; }

    bool running = false;
    bool playing = false;
    int stops = 0;
    int silences = 0;
    std::vector<RunRequest> started;
};

class RecordingView : public SessionView {
  public:
    std::string EditorText() const override { return editorText; }
    void ShowDocument() override { ++documentsShown; }
    void ShowTitle() override { ++titlesShown; }
    void ShowFolders() override { ++foldersShown; }
    void ShowNote(const std::string& text) override { notes.push_back(text); }
    void ShowRecentPrograms() override { ++recentShown; }
    void Closing() override { ++closings; }

    std::string editorText;
    int documentsShown = 0;
    int titlesShown = 0;
    int foldersShown = 0;
    int recentShown = 0;
    int closings = 0;
    std::vector<std::string> notes;
};

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : backend_(clock_, {"In A"}, {"Out A", "Out B"}) { Start(); }

    // A fresh start over the same folders: what the next launch sees.
    void Start(const std::string& startFolder = "") {
        session_.reset();
        SessionSetup setup;
        setup.backend = &backend_;
        setup.startFolder = startFolder.empty() ? folder_.Path() : startFolder;
        setup.configFolder = config_.Path();
        setup.prompts = &prompts_;
        setup.dialogs = &dialogs_;
        setup.clock = &clock_;
        session_ = std::make_unique<Session>(setup);
        session_->SetView(&view_);
        session_->SetEngine(&engine_);
        session_->StartUp();
    }

    Session& S() { return *session_; }
    // Types text into the shown section, as the window's Editor would.
    void Type(const std::string& text) {
        view_.editorText = text;
        S().Document().SetChanged(true);
    }

    TempFolder folder_;  // where programs and MIDI files go
    TempFolder config_;  // elq.cfg and its neighbours
    FakeClock clock_;
    VirtualMidiBackend backend_;
    ScriptedPrompts prompts_;
    ScriptedDialogs dialogs_;
    FakeEngine engine_;
    RecordingView view_;
    std::unique_ptr<Session> session_;
};

}  // namespace elq::test
