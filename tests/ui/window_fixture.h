// A main window on the offscreen platform with the virtual MIDI backend, scripted message
// boxes and file dialogs, and helpers that type a program and wait for its run.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/scripted_prompts.h"
#include "lang/scratch_folder.h"
#include "midi/virtual_midi_backend.h"
#include "session/scripted_dialogs.h"
#include "ui/main/console_view.h"
#include "ui/main/frm_elq.h"
#include "ui/main/qt_text.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace elq::test {

class WindowTest : public ::testing::Test {
  protected:
    static constexpr int kTimeoutMs = 10000;

    WindowTest() : backend_(clock_, {"In A", "In B"}, {"Out A", "Out B", "Out C"}) { OpenWindow(); }
    // A new window over the fixture's backend (or another), folders and scripted prompts: a
    // fresh start.
    void OpenWindow(MidiBackend* backend = nullptr) {
        window_.reset();
        ui::WindowSetup setup;
        setup.backend = backend != nullptr ? backend : &backend_;
        setup.startFolder = config_ / "";
        setup.configFolder = config_ / "";
        setup.prompts = &prompts_;
        setup.dialogs = &dialogs_;
        setup.recoveryFolder = recovery_folder_;
        window_ = std::make_unique<ui::frmElq>(setup);
    }

    template <typename T>
    T* Find(const char* name) {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }
    QPlainTextEdit* Editor() { return Find<QPlainTextEdit>("Editor"); }
    // The title without the place of the unsaved marker ("[*]").
    QString TitleName() { return QString(window_->windowTitle()).remove(QStringLiteral("[*]")); }
    ui::ConsoleView* Console() { return Find<ui::ConsoleView>("Dialog"); }
    QString ConsoleText() { return Console()->toPlainText(); }

    // Puts text (lines joined by LF) into section s as if typed.
    void SetSection(int s, const std::string& text) {
        window_->SelectSection(s);
        Editor()->setPlainText(ui::ToQString(text));
    }

    // Presses Run and waits until the program is running.
    void StartRun() {
        Find<QPushButton>("btnRun")->click();
        ASSERT_TRUE(window_->RunEngine().IsRunning());
    }
    // Waits for the run that goes to finish.
    void WaitFinished() {
        ui::Engine& engine = window_->RunEngine();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.IsRunning(); }, kTimeoutMs));
    }
    void RunToEnd() {
        StartRun();
        WaitFinished();
    }
    bool ConsoleHas(const char* text) { return ConsoleText().contains(QString::fromUtf8(text)); }
    void WaitForConsole(const char* text) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ConsoleHas(text); }, kTimeoutMs))
            << "console: " << ConsoleText().toStdString();
    }
    void WaitForStandby() {
        ui::Engine& engine = window_->RunEngine();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.AcceptsKeys(); }, kTimeoutMs));
    }

    ScratchFolder config_;  // elq.cfg of this window only
    SystemClock clock_;
    VirtualMidiBackend backend_;
    std::unique_ptr<VirtualMidiBackend> other_backend_;  // another start's devices, when needed
    ScriptedPrompts prompts_;
    ScriptedDialogs dialogs_;
    std::string recovery_folder_;  // none kept unless a test sets one
    std::unique_ptr<ui::frmElq> window_;
};

}  // namespace elq::test
