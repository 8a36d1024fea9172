// Saves a picture of the event list over a multi-track chain, for looking at the layout:
//   ELQ_GRAB_DIR=/tmp ELQ_GRAB_MIDI=song.mid ui_tests --gtest_filter='EventListGrab*'
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTest>
#include <cstdlib>

#include "base/clock.h"
#include "base/prompts.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "midi/output_ports.h"
#include "midi/virtual_midi_backend.h"
#include "page_fixture.h"
#include "ui/events/frm_seq_events.h"

namespace elq::ui {
namespace {

// Skips unless ELQ_GRAB_DIR is set, so ordinary test runs write no file.
TEST(EventListGrab, SavesAPicture) {
    const char* dir = std::getenv("ELQ_GRAB_DIR");
    if (dir == nullptr) GTEST_SKIP() << "set ELQ_GRAB_DIR to save the picture";
    FakeClock clock;
    VirtualMidiBackend backend(clock, {}, {"Synth A", "Synth B"});
    QuietPrompts prompts;
    OutputPorts ports(backend, prompts);
    ports.SetSelected(0, true);
    ChainStore store;
    // An optional MIDI file is loaded into chain 1 first, and the hand-made events below are added
    // to what it holds.
    if (const char* midi = std::getenv("ELQ_GRAB_MIDI")) LoadMidiFile(store, 1, midi);
    // Inserts at the position FindPosition returns for the tick, so each event lands in time order
    // among those already in chain 1.
    auto add = [&](int32_t ticks, int status, int d1, int d2, const std::string& text, int track) {
        store.InsertAfter(1, store.FindPosition(ticks, 1), ticks, status, d1, d2, text, 0, track,
                          true);
    };
    add(0, kMetaTrackName, 0, 0,
        "Stra\xdf"
        "e",
        2);
    // 192 + 1 and 176 + 1 are a patch change and a controller on the second channel, both on track
    // 2.
    add(0, 192 + 1, 40, 0, "", 2);
    add(0, 176 + 1, 7, 96, "", 2);
    add(0, kStatusSysEx, 0, 0, "F0 7E 7F 09 01 F7 ", 3);
    add(240, 224 + 1, 0, 72, "", 2);
    add(480, kMetaLyric, 0, 0, "la-", 3);
    add(500, 4, 0, 0, "50 69 61 6E 6F ", 3);
    add(960, kMetaMarker, 0, 0, "Chorus", 3);
    EventFilter filter;
    const std::vector<std::string> names = test::PatchNames();
    ChainHistory history;
    EventListContext context{store, 1, ports, names, filter, history, clock, prompts, {}};
    FrmSeqEvents window(context);
    window.show();
    // Three Down presses move the cursor off the top row, so the picture shows a highlighted row
    // lower down.
    for (int row = 0; row < 3; ++row)
        QTest::keyClick(&window, Qt::Key_Down);
    const QString path = QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("ev.png"));
    // grab renders the shown window to a pixmap, and save returns false if the file cannot be
    // written.
    EXPECT_TRUE(window.grab().save(path));
}

}  // namespace
}  // namespace elq::ui
