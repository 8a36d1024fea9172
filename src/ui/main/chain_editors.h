// The chains' editor windows: one event list and one piano roll per chain, made when first
// opened and kept (hidden) between openings, beside the main window and each other. It keeps
// the two editors of a chain in step (an edit in one, or a chain loaded, cleared or run over,
// shows in the other), makes them read-only while a program runs and while a chain plays (the
// player reads the store on another thread, and an edit may move the store's records), and
// closes them all at shut-down.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace elq {
class ChainHistory;
}

namespace elq::ui {

class frmPianoRoll;
class frmSeqEvents;

class ChainEditors : public QObject {
    Q_OBJECT

  public:
    static constexpr int kChains = 20;
    using EventListMaker = std::function<std::unique_ptr<frmSeqEvents>(int chain)>;
    using PianoRollMaker = std::function<std::unique_ptr<frmPianoRoll>(int chain)>;

    // Listens to history for the chains' changes; the makers build a window for a chain.
    ChainEditors(ChainHistory& history, EventListMaker makeEventList, PianoRollMaker makePianoRoll);
    ~ChainEditors() override;

    // Shows the chain's editor, or raises it when it is open.
    frmSeqEvents& OpenEventList(int chain);
    frmPianoRoll& OpenPianoRoll(int chain);
    // Null until first opened.
    frmSeqEvents* EventList(int chain) const;
    frmPianoRoll* PianoRoll(int chain) const;

    // Call before a run starts (the chains are then another thread's) and after it ended.
    void SetRunning(bool running);
    // Closes every editor, ending playback.
    void CloseAll();

  signals:
    // A chain changed, or was shown changed or saved: captions may show something new.
    void chainsChanged();

  private:
    struct Editors {
        std::unique_ptr<frmSeqEvents> list;
        std::unique_ptr<frmPianoRoll> roll;
        uint64_t revision = 0;  // counts the chain's changes
        uint64_t list_seen = 0;
        uint64_t roll_seen = 0;
        bool follow_due = false;
    };

    Editors& Of(int chain);
    const Editors& Of(int chain) const;
    void Changed(int chain);
    void Follow(int chain);
    void PlayingChanged(int chain, bool playing);
    void ShowReadOnly(int chain);
    void ShowReadOnly();
    QString ReadOnlyNote(const QObject* editor) const;

    ChainHistory& history_;
    EventListMaker make_event_list_;
    PianoRollMaker make_piano_roll_;
    std::array<Editors, kChains + 1> editors_;
    bool running_ = false;
    const QObject* playing_editor_ = nullptr;  // the editor whose chain plays
    int playing_chain_ = 0;
};

}  // namespace elq::ui
