// frmElq: the two editors of a chain, the event list and the piano roll, opened from the Chain
// menu, and the help they ask for. Both work on the store and the ports on this thread and play
// on the engine thread, so they open only while no program runs (the Chain menu is disabled then
// as well).
#include <QApplication>

#include "ui/events/frm_seq_events.h"
#include "ui/main/frm_elq.h"
#include "ui/main/help_viewer.h"
#include "ui/main/window_size_setting.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace elq::ui {

void frmElq::CreatePianoRoll() {
    const std::string configFolder = session_.ConfigFolder();
    piano_roll_ = std::make_unique<frmPianoRoll>(
        Store(), Ports().Outputs(), History(), engine_->Player(), this,
        configFolder.empty() ? std::string() : configFolder + std::string(kPianoRollSizeFileName));
    connect(piano_roll_.get(), &frmPianoRoll::helpRequested, this, &frmElq::ShowHelpTopic);
}

void frmElq::EventListCommand(int chain) {
    if (engine_->IsRunning()) return;
    Store().SetCurrentChain(chain);
    const EventListContext context{Store(),
                                   chain,
                                   Ports().Outputs(),
                                   Patches(),
                                   event_filter_,
                                   History(),
                                   engine_->Player(),
                                   *prompts_,
                                   [this](int topic) { ShowHelpTopic(topic); },
                                   &event_clipboard_,
                                   session_.ConfigFolder(),
                                   session_.MiddleCSetting()};
    ExecEventList(context, this);
}

void frmElq::PianoRollCommand(int chain) {
    if (engine_->IsRunning()) return;
    Store().SetCurrentChain(chain);
    piano_roll_->SetMiddleC(session_.MiddleCSetting());
    piano_roll_->ShowChain(chain);
}

// An editor modal over the main window only (the event list, the piano roll) leaves the help
// window free beside it. One modal over the whole application blocks every other window; help
// asked for from there is made modal over it, so that it can be read and scrolled, and returns
// to an ordinary window afterwards.
void frmElq::ShowHelpTopic(int topic) {
    HelpViewer& help = Help();
    QWidget* modal = QApplication::activeModalWidget();
    const bool blocksHelp =
        modal != nullptr && modal != &help && modal->windowModality() == Qt::ApplicationModal;
    const Qt::WindowModality wanted = blocksHelp ? Qt::ApplicationModal : Qt::NonModal;
    if (help.windowModality() != wanted) {
        help.hide();
        help.setWindowModality(wanted);
    }
    help.ShowTopic(topic);
}

}  // namespace elq::ui
