/*
 * Owns one event list and one piano roll per chain, built through the makers on first opening and
 * then kept. The history listener bumps the chain's revision and posts a zero-delay Follow. Follow
 * tells each visible editor that has not yet shown that revision to follow, and an editor's
 * chainShown records the revision it showed. Whether an editor is read-only comes from running_
 * and from the editor and chain that last reported playing; an empty note makes it editable.
 * Destruction clears the listener and silences every editor before closing them.
 */
#include "ui/main/chain_editors.h"

#include <QTimer>

#include "chains/chain_history.h"
#include "ui/events/frm_seq_events.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace elq::ui {

namespace {

const QString kRunningNote = QStringLiteral(
    "A program is running: this chain is read-only until it ends (Stop in the main window "
    "ends it).");

QString PlayingNote(int chain, const char* where) {
    return QStringLiteral(
               "Chain %1 is playing in its %2: the chains are read-only here until it stops.")
        .arg(chain)
        .arg(QString::fromLatin1(where));
}

// Shows a window for the first time, or again, or brings it to the front.
void Raise(QWidget& window) {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

ChainEditors::ChainEditors(ChainHistory& history, EventListMaker makeEventList,
                           PianoRollMaker makePianoRoll)
    : history_(history),
      make_event_list_(std::move(makeEventList)),
      make_piano_roll_(std::move(makePianoRoll)) {
    // The listener captures this; the destructor clears it first so the history never calls a
    // destroyed object.
    history_.SetListener([this](int chain) { Changed(chain); });
}

// The editors close telling no one: the main window is going as well.
ChainEditors::~ChainEditors() {
    history_.SetListener(nullptr);
    blockSignals(true);
    for (Editors& e : editors_) {
        if (e.list) e.list->disconnect();
        if (e.roll) e.roll->disconnect();
    }
    CloseAll();
}

ChainEditors::Editors& ChainEditors::Of(int chain) {
    // editors_ holds kChains + 1 entries so chains 1 to kChains index it by number; Of itself
    // checks no range.
    return editors_[static_cast<size_t>(chain)];
}

const ChainEditors::Editors& ChainEditors::Of(int chain) const {
    return editors_[static_cast<size_t>(chain)];
}

frmSeqEvents* ChainEditors::EventList(int chain) const {
    return chain >= 1 && chain <= kChains ? Of(chain).list.get() : nullptr;
}

frmPianoRoll* ChainEditors::PianoRoll(int chain) const {
    return chain >= 1 && chain <= kChains ? Of(chain).roll.get() : nullptr;
}

frmSeqEvents& ChainEditors::OpenEventList(int chain) {
    Editors& e = Of(chain);
    if (!e.list) {
        e.list = make_event_list_(chain);
        frmSeqEvents* list = e.list.get();
        connect(list, &frmSeqEvents::chainShown, this, [this, list](int c) {
            // The editor has shown this revision, so Follow will not make it follow again.
            Of(c).list_seen = Of(c).revision;
            emit chainsChanged();
        });
        connect(list, &frmSeqEvents::playingChanged, this, &ChainEditors::PlayingChanged);
    }
    Raise(*e.list);
    // Called after Raise, when the window is visible, so even a non-empty note reaches it.
    ShowReadOnly(chain);
    return *e.list;
}

frmPianoRoll& ChainEditors::OpenPianoRoll(int chain) {
    Editors& e = Of(chain);
    if (!e.roll) {
        e.roll = make_piano_roll_(chain);
        frmPianoRoll* roll = e.roll.get();
        connect(roll, &frmPianoRoll::chainShown, this, [this](int c) {
            Of(c).roll_seen = Of(c).revision;
            emit chainsChanged();
        });
        connect(roll, &frmPianoRoll::playingChanged, this, &ChainEditors::PlayingChanged);
    }
    e.roll->ShowChain(chain);
    ShowReadOnly(chain);
    return *e.roll;
}

// Heard from the history, often in the middle of an editor's edit: the other editor follows
// once the event has been handled.
void ChainEditors::Changed(int chain) {
    if (chain < 1 || chain > kChains) return;
    Editors& e = Of(chain);
    ++e.revision;
    // Changes arriving within one event cost one Follow: three changes bump the revision three
    // times but post one timer.
    if (!e.follow_due) {
        e.follow_due = true;
        QTimer::singleShot(0, this, [this, chain] { Follow(chain); });
    }
    emit chainsChanged();
}

void ChainEditors::Follow(int chain) {
    Editors& e = Of(chain);
    e.follow_due = false;
    // A run ends with every editor shown afresh.
    if (running_) return;
    // Only an editor whose seen revision lags follows; a hidden one waits until it is opened.
    if (e.list && e.list->isVisible() && e.list_seen != e.revision) e.list->FollowChain();
    if (e.roll && e.roll->isVisible() && e.roll_seen != e.revision) e.roll->FollowChain();
}

void ChainEditors::SetRunning(bool running) {
    // A repeated call changes nothing and emits nothing.
    if (running == running_) return;
    running_ = running;
    ShowReadOnly();
    emit chainsChanged();
}

void ChainEditors::PlayingChanged(int chain, bool playing) {
    // sender() is the editor that emitted the signal; any editor reporting a stop clears the
    // playing state.
    playing_editor_ = playing ? sender() : nullptr;
    playing_chain_ = playing ? chain : 0;
    ShowReadOnly();
}

QString ChainEditors::ReadOnlyNote(const QObject* editor) const {
    if (running_) return kRunningNote;
    // An empty note means editable, and the playing editor itself is never locked by its own
    // playback.
    if (playing_chain_ == 0 || editor == playing_editor_) return {};
    // The cast tells which kind of window plays, for the note's wording.
    const bool inList = qobject_cast<const frmSeqEvents*>(playing_editor_) != nullptr;
    return PlayingNote(playing_chain_, inList ? "event list" : "piano roll");
}

// Only editors on the screen are told; a hidden one is told when it opens again.
void ChainEditors::ShowReadOnly(int chain) {
    Editors& e = Of(chain);
    if (e.list) {
        const QString why = ReadOnlyNote(e.list.get());
        // A hidden editor may be cleared but is never given a note; OpenEventList and
        // OpenPianoRoll apply it once the window is shown.
        if (e.list->isVisible() || why.isEmpty()) e.list->SetReadOnly(why);
    }
    if (e.roll) {
        const QString why = ReadOnlyNote(e.roll.get());
        if (e.roll->isVisible() || why.isEmpty()) e.roll->SetReadOnly(why);
    }
}

void ChainEditors::ShowReadOnly() {
    for (int chain = 1; chain <= kChains; ++chain)
        ShowReadOnly(chain);
}

void ChainEditors::CloseAll() {
    for (Editors& e : editors_) {
        if (e.list) e.list->close();
        if (e.roll) e.roll->close();
    }
}

}  // namespace elq::ui
