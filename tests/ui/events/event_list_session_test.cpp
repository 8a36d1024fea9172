// One session in the window over a loaded two-track file: the chain saved afterwards holds
// exactly the edits made.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <tuple>

#include "base/clock.h"
#include "base/prompts.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "midi/virtual_midi_backend.h"
#include "page_fixture.h"
#include "ui/events/event_cell.h"
#include "ui/events/frm_seq_events.h"
#include "ui/player_thread.h"

namespace elq::ui {
namespace {

using Row = std::tuple<int32_t, int, int, int, std::string, int>;

// Inserts one event into chain 1 at the place FindPosition gives for its tick, keeping the chain
// ordered by time.
void Add(ChainStore& s, int32_t ticks, int status, int d1, int d2, const std::string& text,
         int track) {
    s.InsertAfter(1, s.FindPosition(ticks, 1), ticks, status, d1, d2, text, 0, track, true);
}

// The chain as a MIDI file would hold it, note-offs without their velocities.
std::vector<Row> SavedRows(ChainStore& store) {
    // A round trip through MIDI bytes makes the comparison see only what a saved file keeps.
    const std::string bytes = BuildMidiBytes(store, 1);
    ChainStore reread;
    ReadMidiBytes(reread, 1, bytes, "song.mid");
    std::vector<Row> rows;
    for (Pointer p = reread.First(1); ChainStore::IsEventPointer(p); p = reread.Event(p).Next) {
        const ChainEvent& e = reread.Event(p);
        // A note-off becomes 128 plus its channel with data2 0, whatever form it was read in, so
        // the expected rows need no note-off velocities.
        const bool off = reread.IsNoteOff(p);
        rows.emplace_back(e.Ticks, off ? 128 + e.Status % 16 : e.Status, e.Data1, off ? 0 : e.Data2,
                          e.Text, e.Track);
    }
    // Sorting makes the comparison ignore the order of events that share a tick.
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST(EventListSession, TheSavedChainHoldsExactlyTheEdits) {
    ChainStore store;
    Add(store, 0, kMetaTrackName, 0, 0, "Lead", 1);
    Add(store, 0, kMetaTempo, 120, 0, "", 1);
    Add(store, 0, kStatusSysEx, 0, 0, "F0 43 F7 ", 1);
    Add(store, 0, 176, 7, 100, "", 1);
    store.AddNote(1, 0, 0, 480, 60, 100, 1);
    store.AddNote(1, 0, 480, 960, 64, 90, 1);
    Add(store, 0, 193, 5, 0, "", 2);
    store.AddNote(1, 1, 960, 1200, 67, 70, 2);
    // As loaded from a format 1 file.
    store.Header(1).FileType = 1;
    // Writing the chain and reading it back into the same store leaves it as a loaded format 1
    // file would be.
    const std::string file = BuildMidiBytes(store, 1);
    ReadMidiBytes(store, 1, file, "song.mid");

    FakeClock clock;
    VirtualMidiBackend backend(clock, {}, {"Synth"});
    QuietPrompts prompts;
    OutputPorts ports(backend);
    EventFilter filter;
    const std::vector<std::string> names = test::PatchNames();
    ChainHistory history;
    elq::test::PlayerThread playing(store, ports, clock);
    // The context gets the player from PlayerThread here, where the grab test passes the clock.
    EventListContext context{store, 1, ports, names, filter, history, playing.player, prompts, {}};
    frmSeqEvents window(context);
    window.show();
    window.activateWindow();
    // Key clicks go to the active window, so the test stops if the window never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* editor = window.findChild<QLineEdit*>(QStringLiteral("Text"));
    // Finds the first shown row with this type text and, if value1 is non-empty, this Value1 text.
    // On a miss it records a failure and returns row 0, so the rest of the test still runs.
    auto rowOf = [&](const QString& type, const QString& value1) {
        for (int r = 0; r < kRows; ++r) {
            if (window.Cell(r, Column::Type)->text() == type &&
                (value1.isEmpty() || window.Cell(r, Column::Value1)->text() == value1))
                return r;
        }
        ADD_FAILURE() << type.toStdString() << " " << value1.toStdString() << " not shown";
        return 0;
    };
    // A double-click opens the shared line editor on the cell, and Return commits the typed text.
    auto type = [&](int row, Column column, const char* text) {
        QTest::mouseDClick(window.Cell(row, column), Qt::LeftButton);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    };

    // Choosing index 62 in the pitch list turns C4 into D4, which is why the next two lines look
    // for D4.
    QTest::mouseDClick(window.Cell(rowOf("Note", "C4"), Column::Value1), Qt::LeftButton);
    emit window.findChild<QComboBox*>(QStringLiteral("comboPitch"))->activated(62);
    type(rowOf("Note", "D4"), Column::Value2, "80");
    // Length 0:240 is zero beats and 240 ticks, so the note-off of the note at tick 0 lands at
    // 240, as the expected rows show.
    type(rowOf("Note", "D4"), Column::Length, "0:240");
    type(rowOf("Controller", ""), Column::Value2, "64");
    type(rowOf("Tempo", ""), Column::Value1, "96");
    // The SysEx is typed in lower case without spaces and is saved as "F0 7E F7 ".
    type(rowOf("SysEx", ""), Column::Value1, "f07ef7");
    QTest::mouseDClick(window.Cell(rowOf("Patch", ""), Column::Type), Qt::LeftButton);
    auto* types = window.findChild<QComboBox*>(QStringLiteral("comboType"));
    // Turning patch change 193 into ChanAft keeps the channel and data1, giving 209 with 5.
    emit types->activated(types->findText("ChanAft"));
    QTest::mouseClick(window.Cell(rowOf("Note", "E4"), Column::Track), Qt::LeftButton);
    // Insert on the E4 row copies the note, so the expected rows hold its note-on at 480 and its
    // note-off at 960 twice.
    QTest::keyClick(&window, Qt::Key_Insert);
    QTest::mouseClick(window.Cell(rowOf("Note", "G4"), Column::Track), Qt::LeftButton);
    // Delete on the G4 row removes both its note-on and its note-off, so no pitch 67 is left.
    QTest::keyClick(&window, Qt::Key_Delete);
    QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Image1")), Qt::LeftButton);

    std::vector<Row> expected = {
        {0, 3, 0, 0, "Lead", 1},  {0, 81, 96, 0, "09 89 68 ", 1}, {0, -1, 0, 0, "F0 7E F7 ", 1},
        {0, 144, 62, 80, "", 1},  {0, 176, 7, 64, "", 1},         {0, 209, 5, 0, "", 2},
        {240, 128, 62, 0, "", 1}, {480, 144, 64, 90, "", 1},      {480, 144, 64, 90, "", 1},
        {960, 128, 64, 0, "", 1}, {960, 128, 64, 0, "", 1},
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SavedRows(store), expected);
    // The edits set the header's Changed flag.
    EXPECT_TRUE(store.Header(1).Changed);
}

}  // namespace
}  // namespace elq::ui
