// Pictures of the event list and the piano roll on a MIDI file, for the documentation:
//   grab_windows SONG.mid OUT_DIR   (writes OUT_DIR/event_list.png and OUT_DIR/piano_roll.png)
// scripts/screenshot.sh runs it in its X server.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QThread>
#include <cstdio>

#include "base/clock.h"
#include "base/prompts.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "chains/smf_reader.h"
#include "midi/output_ports.h"
#include "midi/virtual_midi_backend.h"
#include "session/patch_names.h"
#include "ui/events/frm_seq_events.h"
#include "ui/main/engine_player.h"
#include "ui/main/shipped_patches.h"
#include "ui/pianoroll/frm_piano_roll.h"

namespace {

bool Save(QWidget& window, const QDir& dir, const char* name) {
    QTest::qWait(100);  // let it paint
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (window.grab().save(path)) return true;
    std::fprintf(stderr, "grab_windows: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: grab_windows SONG.mid OUT_DIR\n", stderr);
        return 2;
    }
    using namespace elq;
    SystemClock clock;
    VirtualMidiBackend backend(clock, {}, {"Synth A", "Synth B"});
    QuietPrompts prompts;
    OutputPorts ports(backend);
    ports.SetSelected(0, true);
    ChainStore store;
    store.InitStore();
    if (!LoadMidiFile(store, 1, argv[1]).loaded) {
        std::fprintf(stderr, "grab_windows: cannot read %s\n", argv[1]);
        return 1;
    }
    const PatchNames names = ParsePatchNames(ui::ShippedPatchesText());
    ui::EventFilter filter;
    ui::ResetEventFilter(filter);
    ChainHistory history;
    const QDir dir(QString::fromLocal8Bit(argv[2]));
    QThread engine;  // never started: nothing plays here
    ui::EnginePlayer player(store, ports, clock, engine);

    ui::frmSeqEvents events({store, 1, ports, names, filter, history, player, prompts, {}});
    events.show();
    for (int row = 0; row < 3; ++row)
        QTest::keyClick(&events, Qt::Key_Down);
    // Two more rows selected below the cursor's first.
    for (int row = 0; row < 2; ++row)
        QTest::keyClick(&events, Qt::Key_Down, Qt::ShiftModifier);
    bool ok = Save(events, dir, "event_list.png");
    events.hide();

    // The roll a little larger than its first size, with the notes of the second bar selected
    // and the playback line in the first.
    ui::frmPianoRoll roll(store, ports, history, player);
    roll.OpenChain(1);
    roll.resize(roll.size() + QSize(160, 60));
    pianoroll::PianoRollLogic& logic = roll.Logic();
    const int64_t bar = 4 * EffectiveDivision(store, 1);
    const pianoroll::RollView& view = logic.View();
    logic.Selection().AddInRect(logic.Layout().Labels(), pianoroll::LabelHeight(view),
                                pianoroll::XOfTick(view, bar), 0,
                                pianoroll::XOfTick(view, 2 * bar) - 1, view.gridHeight);
    logic.FollowPlayhead(bar / 2);
    roll.FillNotes();
    ok = Save(roll, dir, "piano_roll.png") && ok;
    return ok ? 0 : 1;
}
