// frmElq: Run, Stop and Silence, what the window does while a program runs, and the PC keys
// that go to the program in standby.
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/main/chain_editors.h"
#include "ui/main/code_editor.h"
#include "ui/main/console_view.h"
#include "ui/main/control_panel.h"
#include "ui/main/find_replace_bar.h"
#include "ui/main/folder_box.h"
#include "ui/main/frm_elq.h"
#include "ui/main/qt_text.h"
#include "ui/main/status_line.h"
#include "ui/main/virtual_keys.h"

namespace elq::ui {

void frmElq::RunCommand() {
    std::array<int32_t, 5> controls{};
    for (int n = 1; n <= lang::kControlCount; ++n) {
        controls[static_cast<size_t>(n - 1)] = controls_->Value(n);
    }
    if (session_.EngineBusy()) return;
    // Ctrl+R from the Editor: the keys go back there when the run ends.
    const bool editorFocused = editor_->hasFocus();
    // The open editors let go of the chains before the engine thread takes them.
    editors_->SetRunning(true);
    if (session_.Run(controls)) {
        editor_had_focus_ = editorFocused;
        SetRunning(true);
    } else {
        editors_->SetRunning(false);
    }
}

void frmElq::StopCommand() {
    session_.Stop();
}

void frmElq::SilenceCommand() {
    session_.Silence();
}

// While a program runs, only Stop, Silence, Help, the on-screen controls and the console are
// for the user; everything that reaches the program, the chains or the ports waits.
void frmElq::SetRunning(bool running) {
    const bool enabled = !running;
    btnRun_->setEnabled(enabled);
    for (QMenu* menu : {file_menu_, chain_menu_, settings_menu_, help_menu_}) {
        menu->menuAction()->setEnabled(enabled);
    }
    folder_box_->SetRunning(running);
    controls_->SetRunning(running);
    editor_->setEnabled(enabled);
    find_bar_->SetReplaceAllowed(enabled);
    if (running) {
        status_line_->ShowRunState(RunState::kRunning);
        run_state_timer_.start();
    } else {
        ShowRunState();
    }
}

void frmElq::OnCompiled(const lang::CompileResult& result) {
    // The compiler re-indents the sections; the Editor shows them so, as one step of its undo.
    DocumentState& document = Document();
    for (int s = 0; s < lang::kSectionCount; ++s) {
        document.ReplaceSection(s, result.formatted[static_cast<size_t>(s)]);
    }
    const QString shown = ToQString(document.ShownView().text);
    if (editor_->toPlainText() != shown) {
        setting_editor_ = true;
        editor_->ReplaceKeepingPlace(shown);
        setting_editor_ = false;
    }
    UpdateChanged();
    if (!result.ok()) {
        editor_->setEnabled(true);
        ShowCompileErrorPlace(result);
        if (result.error.hasLine) {
            SelectLine(result.error.section, result.error.offset);
        } else if (document.Shown() != result.error.section) {
            SelectSection(result.error.section);
        }
    }
}

// The console names the section and line of a compile error, as it does for a run-time error.
void frmElq::ShowCompileErrorPlace(const lang::CompileResult& result) {
    const std::string place = lang::CompileErrorLocation(result);
    if (place.empty()) return;
    FlushConsole();
    dialog_->ExtendLastLine(ToQString(" in " + place));
}

void frmElq::OnFinished(const RunOutcome& outcome) {
    FlushConsole();
    dialog_->EndInput();
    SetRunning(false);
    FillPortMenus();  // the devices may have changed during the run
    // A program may have changed any chain; undo steps taken before it would not fit them.
    session_.RunFinished();
    editors_->SetRunning(false);
    if (outcome.fault) SelectLine(outcome.fault->section, outcome.fault->offset);
    if (outcome.fault || editor_->textCursor().hasSelection() || editor_had_focus_)
        editor_->setFocus();
    editor_had_focus_ = false;
}

void frmElq::FlushConsole() {
    console_flush_.stop();
    dialog_->ShowChunk(engine_->TakeConsole());
}

bool frmElq::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && FilterFileDrop(widget, event)) return true;
    }
    // The chain editors change chains on keys and clicks; the recovery copy follows them.
    if (type == QEvent::KeyRelease || type == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() != this) NoteChange();
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this) return false;
    return FilterProgramKey(event);
}

// In standby with no INPUT waiting, keys belong to the program's PC Key section: a press runs
// it once however long the key is held, a release once more; the window sees none of them.
void frmElq::PassKeys(const std::vector<KeyRepeatFilter::Delivery>& keys) {
    for (const KeyRepeatFilter::Delivery& key : keys) {
        if (key.press) {
            engine_->KeyDown(key.key);
        } else {
            engine_->KeyUp(key.key);
        }
    }
}

bool frmElq::FilterProgramKey(QEvent* event) {
    if (!engine_->AcceptsKeys()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Break stops the program, which has every other key.
    if (key->key() == Qt::Key_Pause && key->modifiers().testFlag(Qt::ControlModifier)) return false;
    const int code = VirtualKeyFromQt(key->key(), key->modifiers().testFlag(Qt::KeypadModifier));
    if (code < 0) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            event->accept();  // no shortcut takes a key the program owns
            return true;
        case QEvent::KeyPress:
            PassKeys(key_repeats_.Press(code, key->timestamp(), key->isAutoRepeat()));
            return true;
        case QEvent::KeyRelease:
            PassKeys(key_repeats_.Release(code, key->timestamp(), key->isAutoRepeat()));
            key_repeat_timer_.start(KeyRepeatFilter::kSettleMs);
            return true;
        default:
            return false;
    }
}

}  // namespace elq::ui
