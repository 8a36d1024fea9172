// frmElq: the two editors of a chain, the event list and the piano roll, opened from the Chain
// menu beside the main window, and the help they ask for. Both work on the store and the ports
// on this thread and play on the engine thread; while a program runs they are read-only (the
// Chain menu is disabled then as well).
#include <QApplication>

#include "ui/events/frm_seq_events.h"
#include "ui/main/chain_editors.h"
#include "ui/main/frm_elq.h"
#include "ui/main/help_viewer.h"
#include "ui/main/qt_text.h"
#include "ui/main/status_line.h"
#include "ui/main/window_size_setting.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace elq::ui {

void frmElq::CreateEditors() {
    auto makeEventList = [this](int chain) {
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
        auto list = std::make_unique<frmSeqEvents>(context, this);
        connect(list.get(), &frmSeqEvents::saveRequested, this, &frmElq::SaveChainToFileCommand);
        return list;
    };
    auto makePianoRoll = [this](int /*chain*/) {
        const std::string configFolder = session_.ConfigFolder();
        auto roll = std::make_unique<frmPianoRoll>(
            Store(), Ports().Outputs(), History(), engine_->Player(), this,
            configFolder.empty() ? std::string()
                                 : configFolder + std::string(kPianoRollSizeFileName));
        roll->SetMiddleC(session_.MiddleCSetting());
        connect(roll.get(), &frmPianoRoll::helpRequested, this, &frmElq::ShowHelpTopic);
        connect(roll.get(), &frmPianoRoll::saveRequested, this, &frmElq::SaveChainToFileCommand);
        return roll;
    };
    editors_ = std::make_unique<ChainEditors>(History(), makeEventList, makePianoRoll);
    connect(editors_.get(), &ChainEditors::chainsChanged, this, &frmElq::ShowChangedChains);
}

void frmElq::MiddleCCommand(MiddleC middle) {
    session_.SetMiddleC(middle);
    for (int chain = 1; chain <= kChainItems; ++chain) {
        if (frmSeqEvents* list = editors_->EventList(chain)) list->SetMiddleC(middle);
        if (frmPianoRoll* roll = editors_->PianoRoll(chain)) roll->SetMiddleC(middle);
    }
}

frmPianoRoll* frmElq::PianoRoll(int chain) const {
    return editors_->PianoRoll(chain);
}

frmSeqEvents* frmElq::EventList(int chain) const {
    return editors_->EventList(chain);
}

void frmElq::EventListCommand(int chain) {
    if (engine_->IsRunning()) return;
    Store().SetCurrentChain(chain);
    editors_->OpenEventList(chain);
}

void frmElq::PianoRollCommand(int chain) {
    if (engine_->IsRunning()) return;
    Store().SetCurrentChain(chain);
    editors_->OpenPianoRoll(chain);
}

bool frmElq::ChainsPlaying() {
    if (!session_.EngineBusy()) return false;
    status_line_->ShowNote(
        QStringLiteral("A chain is playing: stop it first, then clear or load a chain."));
    return true;
}

void frmElq::ClearChainCommand(int chain) {
    if (!ChainsPlaying()) session_.ClearChain(chain);
    ShowChangedChains();
}

void frmElq::LoadChainCommand(int chain) {
    if (!ChainsPlaying()) session_.LoadChain(chain);
    ShowChangedChains();
}

void frmElq::SaveChainCommand(int chain) {
    session_.SaveChain(chain);
    ShowChangedChains();
}

void frmElq::SaveChainToFileCommand(int chain) {
    if (engine_->IsRunning()) return;
    session_.SaveChainToFile(chain);
    ShowChangedChains();
}

void frmElq::ShowChangedChains() {
    // During a run the headers are the engine thread's.
    if (engine_->IsRunning()) return;
    RefreshChainCaptions();
    QStringList changed;
    for (int chain = 1; chain <= kChainItems; ++chain) {
        if (Store().Header(chain).Changed) changed << QString::number(chain);
        if (frmSeqEvents* list = editors_->EventList(chain)) list->ShowTitle();
        if (frmPianoRoll* roll = editors_->PianoRoll(chain)) roll->ShowTitle();
    }
    status_line_->ShowChangedChains(
        changed.isEmpty() ? QString()
                          : QStringLiteral("Unsaved chains: %1 *").arg(changed.join(", ")));
}

// An editor modal over the main window only leaves the help window free beside it. One modal
// over the whole application blocks every other window; help asked for from there is made
// modal over it, so that it can be read and scrolled, and returns to an ordinary window
// afterwards.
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
