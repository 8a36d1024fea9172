// The piano roll window on the offscreen platform: its controls, mouse editing through the
// grid widget, keys, scrolling, zooming, the port list and playback.
#include "ui/pianoroll/frm_piano_roll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdio>
#include <functional>

#include "base/clock.h"
#include "base/prompts.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "chains/chain_test_util.h"
#include "chains/smf_reader.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "midi/virtual_midi_backend.h"
#include "ui/pianoroll/roll_canvas.h"
#include "ui/player_thread.h"

namespace elq::ui {
namespace {

using pianoroll::RollCanvas;

// Each test gets a fresh window over an empty chain store. Members are built in declaration order:
// the clock before the backend that times its messages, the backend before the ports, and
// everything before the player thread and form that hold references to them.
class PianoRollWindowTest : public ::testing::Test {
  protected:
    // Device 1 alone is selected and current, so previews and playback land on the device that
    // Sent() reads.
    PianoRollWindowTest() {
        ports.SetSelected(1, true);
        ports.ApplySelection();
        ports.SetCurrentOutPort(1);
    }

    // Velocity is always 100. The returned pointer is the note-on, whose Partner is its note-off.
    Pointer Note(int32_t on, int32_t off, int key, int channel = 0, int track = 1) {
        return store.AddNote(1, channel, on, off, key, 100, track);
    }
    template <typename T>
    T* Child(const char* name) {
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // a missing child fails the test and yields nullptr.
        T* child = form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    RollCanvas* Grid() { return Child<RollCanvas>("Grid"); }
    void Mouse(QEvent::Type type, double gridX, double gridY, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        // Tests give positions in grid twips, 15 to a pixel as the resize test shows, and PixelOf
        // turns them into widget pixels.
        const QPointF pos = RollCanvas::PixelOf(gridX, gridY);
        QMouseEvent event(type, pos, Grid()->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        // sendEvent delivers at once, so the edit is done when Mouse returns.
        QApplication::sendEvent(Grid(), &event);
    }
    void Click(double x, double y) {
        Mouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
    }
    void DragTo(double x, double y, double toX, double toY,
                Qt::MouseButton button = Qt::LeftButton) {
        Mouse(QEvent::MouseButtonPress, x, y, button, button);
        // The move names no changing button, only the held one in buttons, as a real drag does.
        Mouse(QEvent::MouseMove, toX, toY, Qt::NoButton, button);
        Mouse(QEvent::MouseButtonRelease, toX, toY, button, Qt::NoButton);
    }
    std::vector<Pointer> NoteOns() {
        std::vector<Pointer> out;
        // Note-ons of chain 1 only, in chain order.
        for (Pointer p : elq::test::Events(store, 1))
            if (store.IsNoteOn(p)) out.push_back(p);
        return out;
    }
    void Wheel(double gridX, double gridY, int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF pos = RollCanvas::PixelOf(gridX, gridY);
        // A vertical angle delta of 120 is one wheel notch.
        QWheelEvent event(pos, Grid()->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid(), &event);
    }
    QString Text(const char* label) { return Child<QLabel>(label)->text(); }
    const pianoroll::NoteLabel* LabelOf(Pointer on) {
        const pianoroll::NoteLayout& layout = form.Logic().Layout();
        // Gives nullptr when the note has no label in the current layout, as when it lies outside
        // the shown keys.
        for (const pianoroll::NoteLabel& l : layout.Labels())
            if (l.tag == on) return &l;
        return nullptr;
    }
    // (status, data1, data2, ms) of every message sent to device 1.
    std::vector<std::array<int64_t, 4>> Sent() {
        std::vector<std::array<int64_t, 4>> out;
        for (const auto& m : backend.Sent()) {
            // Only three-byte messages to device 1 count. Backend times are microseconds and are
            // kept here in whole milliseconds.
            if (m.device != 1 || m.bytes.size() != 3) continue;
            out.push_back({m.bytes[0], m.bytes[1], m.bytes[2], m.timeUs / 1000});
        }
        return out;
    }

    // Lets a test look at the window whenever playback waits.
    elq::test::WindowStepClock clock;
    VirtualMidiBackend backend{clock, {}, {"Elqworks Out", "Synth", "Drums"}};
    QuietPrompts prompts;
    OutputPorts ports{backend};
    ChainStore store;
    ChainHistory history;
    // Runs the player apart from the test body, which waits for it with WaitUntilStopped.
    elq::test::PlayerThread playing{store, ports, clock};
    frmPianoRoll form{store, ports, history, playing.player};
};

TEST_F(PianoRollWindowTest, ControlsCarryTheirNamesAndCaptions) {
    form.OpenChain(1);
    EXPECT_EQ(form.windowTitle(), "Piano roll - chain 1");
    EXPECT_EQ(Child<QPushButton>("btnPlay")->text().remove(u'&'), "Play");
    EXPECT_EQ(Child<QPushButton>("btnHelp")->text().remove(u'&'), "Help");
    EXPECT_EQ(Child<QPushButton>("btnExit")->text().remove(u'&'), "Exit");
    EXPECT_EQ(Child<QToolButton>("btnSmaller")->toolTip(), "Smaller scale.");
    EXPECT_EQ(Child<QToolButton>("btnLarger")->toolTip(), "Larger scale");
    EXPECT_EQ(Child<QComboBox>("Track")->count(), 127);
    EXPECT_EQ(Child<QComboBox>("Track")->currentText(), "1");
    EXPECT_EQ(Child<QComboBox>("Channel")->count(), 16);
    EXPECT_EQ(Child<QComboBox>("Channel")->currentText(), "1");
    // Value 0 shows the top of the keyboard, lowest pitch 66, as another test here checks; a page
    // is an octave.
    EXPECT_EQ(Child<QScrollBar>("ScrollPitch")->value(), 30);
    EXPECT_EQ(Child<QScrollBar>("ScrollPitch")->maximum(), 66);
    EXPECT_EQ(Child<QScrollBar>("ScrollPitch")->pageStep(), 12);
    EXPECT_EQ(Child<QScrollBar>("ScrollTime")->pageStep(), 4);
    for (const char* name :
         {"lblMouseTime", "lblMousePitch", "lblMouseVelocity", "lblChannel", "lblTrack"})
        Child<QLabel>(name);
    // Focus rests on the dummy button, so arrow and Delete keys reach the roll's editing rather
    // than a list.
    EXPECT_EQ(form.focusWidget(), form.findChild<QWidget*>("btnDummyFocus"));
    // The grid as first laid out, a little wider for the time field, with the velocity lane
    // (60 pixels) under it.
    const int w = form.Logic().View().gridWidth;
    EXPECT_GE(w, 9015);
    // At 15 twips a pixel, 9015 twips are 601 pixels, plus 31 beside them, for 632. A wider grid
    // adds one pixel per 15 twips, and the 60-pixel velocity lane is added to the 444.
    EXPECT_EQ(Grid()->geometry(), QRect(0, 32, 632 + (w - 9015) / 15, 444 + 60));
}

// Devices 0 and 2 are open and 1 is closed, yet the list keeps all three, so an entry's index is
// the device number; the closed one is named by its one-based number.
TEST_F(PianoRollWindowTest, PortListNamesClosedDevices) {
    ports.SetSelected(0, true);
    ports.SetSelected(1, false);
    ports.SetSelected(2, true);
    ports.ApplySelection();
    ports.SetCurrentOutPort(1);
    form.OpenChain(1);
    auto* list = Child<QComboBox>("Portout");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0).toStdString(), ports.MenuCaption(0));
    EXPECT_EQ(list->itemText(1), "2: Closed");
    EXPECT_EQ(list->itemText(2).toStdString(), ports.MenuCaption(2));
    EXPECT_EQ(ports.CurrentOutPort(), 0);  // the current device was not selected
    EXPECT_EQ(list->currentIndex(), 0);
    list->setCurrentIndex(2);
    EXPECT_EQ(ports.CurrentOutPort(), 2);
}

TEST_F(PianoRollWindowTest, MouseInsertsMovesAndDeletesNotes) {
    form.OpenChain(1);
    // Insert held: a click creates a note at the snapped time in the row under the mouse.
    QTest::keyPress(&form, Qt::Key_Insert);
    // LabelTop is the top of key 60's row; 45 twips below it falls inside the row.
    const int row60 = pianoroll::LabelTop(form.Logic().View(), 60) + 45;
    // At the opening scale of 4 twips a tick, x 40 is tick 10.
    Click(40, row60);
    QTest::keyRelease(&form, Qt::Key_Insert);
    ASSERT_EQ(NoteOns().size(), 1u);
    const Pointer on = NoteOns()[0];
    EXPECT_EQ(store.Event(on).Ticks, 0);  // tick 10 lies in the sixteenth from 0
    EXPECT_EQ(store.Event(on).Data1, 60);
    EXPECT_TRUE(store.Header(1).Changed);

    // Dragged in its key zone one row up: key 61, with the preview on the current port.
    const pianoroll::NoteLabel* l = LabelOf(on);
    ASSERT_NE(l, nullptr);
    // The note is grabbed 400 twips in, away from its end, and moved up 105 twips, which is one
    // row.
    DragTo(l->left + 400, row60, l->left + 400, row60 - 105);
    ASSERT_EQ(NoteOns().size(), 1u);
    const Pointer moved = NoteOns()[0];
    EXPECT_EQ(store.Event(moved).Data1, 61);
    const auto sent = Sent();
    // The preview sounds key 60 when grabbed and ends with a note-off of 61 at the drop, so at
    // least two notes on and off are sent.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front()[1], 60);
    EXPECT_EQ((std::array<int64_t, 2>{sent.back()[0], sent.back()[1]}),
              (std::array<int64_t, 2>{0x80, 61}));

    // The fields name the note under the mouse.
    Mouse(QEvent::MouseMove, LabelOf(moved)->left + 400, row60 - 105, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Text("lblMousePitch"), "C#4 (61)");
    EXPECT_EQ(Text("lblMouseVelocity"), "100");
    EXPECT_EQ(Text("lblChannel"), "1");
    EXPECT_EQ(Text("lblTrack"), "1");

    // Delete held: a click on it removes it. (A click on empty grid first ends the selection
    // the drag made, which Delete alone would remove.)
    Click(8000, row60);
    EXPECT_TRUE(form.Logic().Selection().Empty());
    QTest::keyPress(Child<QPushButton>("btnDummyFocus"), Qt::Key_Delete);
    ASSERT_NE(LabelOf(moved), nullptr);
    Click(LabelOf(moved)->left + 400, row60 - 105);
    QTest::keyRelease(Child<QPushButton>("btnDummyFocus"), Qt::Key_Delete);
    EXPECT_TRUE(NoteOns().empty());
    elq::test::ExpectConsistent(store);
}

TEST_F(PianoRollWindowTest, UndoAndRedoKeys) {
    Note(0, 480, 60);
    form.OpenChain(1);
    const pianoroll::NoteLabel* l = LabelOf(NoteOns()[0]);
    DragTo(l->left + 1900, l->top + 45, l->left + 3900, l->top + 45);  // the end to 975: 960
    EXPECT_EQ(store.Event(store.Event(NoteOns()[0]).Partner).Ticks, 960);
    // Undo after the end drag puts it back to 480, and the label again spans 480 ticks × 4 = 1920
    // twips.
    QTest::keyClick(Child<QPushButton>("btnDummyFocus"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.Event(store.Event(NoteOns()[0]).Partner).Ticks, 480);
    EXPECT_EQ(LabelOf(NoteOns()[0])->width, 1920);
    // Ctrl+Shift+Z redoes, sent to the form itself rather than the focus button.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(store.Event(store.Event(NoteOns()[0]).Partner).Ticks, 960);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);  // Ctrl+Y redoes as well
    EXPECT_EQ(store.Event(store.Event(NoteOns()[0]).Partner).Ticks, 960);
}

TEST_F(PianoRollWindowTest, ScrollZoomAndSelectionRedraw) {
    Note(0, 480, 60, 0, 1);
    Note(0, 480, 64, 3, 2);
    form.OpenChain(1);
    // At value 0 the view starts at key 66, so keys 60 and 64 are out of sight and have no labels.
    Child<QScrollBar>("ScrollPitch")->setValue(0);
    EXPECT_EQ(form.Logic().View().LowestPitch, 66);
    EXPECT_EQ(form.Logic().Layout().nNotesCount(), 0);
    Child<QScrollBar>("ScrollPitch")->setValue(30);
    // Larger doubles the scale from 4 to 8; Smaller twice halves it to 2.
    Child<QToolButton>("btnLarger")->click();
    EXPECT_EQ(form.Logic().View().nTimeScale, 8);
    Child<QToolButton>("btnSmaller")->click();
    Child<QToolButton>("btnSmaller")->click();
    EXPECT_EQ(form.Logic().View().nTimeScale, 2);
    // The lists count from 0: index 1 is track 2 and index 3 is channel 3, the second note's track
    // and channel.
    Child<QComboBox>("Track")->setCurrentIndex(1);
    Child<QComboBox>("Channel")->setCurrentIndex(3);
    EXPECT_EQ(form.SelectedTrack(), 2);
    EXPECT_EQ(form.SelectedChannel(), 3);
    EXPECT_EQ(store.Event(form.Logic().Layout().Label(1).tag).Data1, 64);
    auto* time = Child<QScrollBar>("ScrollTime");
    time->setValue(time->maximum());
    // At the end of the time bar one value is one 480-tick beat; scrolling there makes room for
    // two more grid widths.
    EXPECT_EQ(form.Logic().View().nTicksOffset, 480 * 9);
    // Two grid widths more at scale 2 (the grid is a little wider than the first layout's
    // 9015 twips, to leave room for the longer time field above it).
    const int w = form.Logic().View().gridWidth;
    EXPECT_GE(w, 9015);
    // With w at 9015, 2 × 9015 twips over 960 twips a beat is about 18.8 beats beyond value 9.
    EXPECT_EQ(time->maximum(), 9 + pianoroll::DivideRounded(2.0 * w, 2 * 480));
}

TEST_F(PianoRollWindowTest, ExitHidesAndTheNextOpeningKeepsTheView) {
    // Chain 2 counts 96 ticks a beat, so its time bar steps by 96 instead of 480.
    store.Header(2).Division = 96;
    form.OpenChain(1);
    Child<QToolButton>("btnLarger")->click();
    Child<QComboBox>("Track")->setCurrentIndex(4);
    Child<QPushButton>("btnExit")->click();
    EXPECT_FALSE(form.isVisible());
    form.OpenChain(2);
    EXPECT_EQ(form.windowTitle(), "Piano roll - chain 2");
    EXPECT_EQ(form.Logic().View().nTimeScale, 4);  // its own zoom
    // The track chosen for chain 1 carries over to chain 2.
    EXPECT_EQ(Child<QComboBox>("Track")->currentText(), "5");
    EXPECT_EQ(form.Logic().nScrollTimeScale(), 96);
    Child<QPushButton>("btnExit")->click();
    form.OpenChain(1);
    // Chain 1 gets back the doubled scale it had.
    EXPECT_EQ(form.Logic().View().nTimeScale, 8);
    EXPECT_EQ(form.Logic().nScrollTimeScale(), 480);
}

TEST_F(PianoRollWindowTest, WheelScrollsKeysAndTimeAndZoomsAroundThePointer) {
    // A note 100 beats long gives the time bar room to scroll.
    Note(0, 480 * 100, 60);
    form.OpenChain(1);
    Wheel(1000, 1000, 120, Qt::NoModifier);  // up: higher keys
    EXPECT_EQ(form.Logic().View().LowestPitch, 39);
    // With Shift, two notches down move two beats later: 960 ticks, value 2 on the bar.
    Wheel(1000, 1000, -240, Qt::ShiftModifier);  // down: later
    EXPECT_EQ(form.Logic().View().nTicksOffset, 960);
    EXPECT_EQ(Child<QScrollBar>("ScrollTime")->value(), 2);
    // Zooming in at x 7680 (tick 2880): the beat stays under the pointer.
    Wheel(7680, 1000, 120, Qt::ControlModifier);
    // Before the zoom, x 7680 at scale 4 and offset 960 is 7680 / 4 + 960 = 2880. At scale 8 the
    // offset becomes 1920, so 7680 / 8 + 1920 is still 2880.
    EXPECT_EQ(form.Logic().View().nTimeScale, 8);
    EXPECT_EQ(form.Logic().View().nTicksOffset, 1920);
    EXPECT_EQ(pianoroll::TickAtX(form.Logic().View(), 7680), 2880);
}

// The roll is a window beside the others: showing it returns at once, and showing it again
// brings the open window forward without moving its view.
TEST_F(PianoRollWindowTest, ShowChainReturnsAtOnceAndRaisesAnOpenRoll) {
    Note(0, 480, 60);
    // ShowChain leaves the window non-modal and returns without waiting for it to close.
    form.ShowChain(1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Child<QScrollBar>("ScrollTime")->setValue(3);
    form.ShowChain(1);
    EXPECT_EQ(Child<QScrollBar>("ScrollTime")->value(), 3);
    Child<QPushButton>("btnExit")->click();
    EXPECT_FALSE(form.isVisible());
    // Exit only hides the window; the view still holds chain 1.
    EXPECT_EQ(form.Logic().View().chain, 1);
}

// A format-1 file keeps its tempo in track 1: the roll opens on the first track with notes.
TEST_F(PianoRollWindowTest, OpensOnTheFirstTrackThatHoldsNotes) {
    // A tempo event at tick 0 on track 1 gives that track an event but no note.
    store.InsertAfter(1, store.FindPosition(0, 1), 0, 81, 0, 0, "", 0, 1, true);  // tempo
    Note(960, 1440, 64, 9, 4);
    Note(0, 480, 60, 2, 3);
    form.OpenChain(1);
    // Track 3, holding the note at tick 0, is chosen over track 1; the lists show channel 2
    // one-based as 3.
    EXPECT_EQ(form.SelectedTrack(), 3);
    EXPECT_EQ(form.SelectedChannel(), 2);
    EXPECT_EQ(Child<QComboBox>("Track")->currentText(), "3");
    EXPECT_EQ(Child<QComboBox>("Channel")->currentText(), "3");
}

// The arrows move the selection by the snap and by a semitone, Shift by an octave; Delete
// deletes it; each is one undo step.
TEST_F(PianoRollWindowTest, ArrowKeysMoveTheSelectionAndDeleteDeletesIt) {
    // The division is 480, so a sixteenth is 120 ticks.
    const Pointer on = Note(480, 960, 60);
    form.OpenChain(1);
    form.Logic().Selection().Add(on);
    QWidget* focus = Child<QPushButton>("btnDummyFocus");
    QTest::keyClick(focus, Qt::Key_Right);  // a sixteenth
    // The note-on and its note-off move together by the 120-tick sixteenth.
    EXPECT_EQ(store.Event(on).Ticks, 600);
    EXPECT_EQ(store.Event(store.Event(on).Partner).Ticks, 1080);
    QTest::keyClick(focus, Qt::Key_Left);
    QTest::keyClick(focus, Qt::Key_Left);
    EXPECT_EQ(store.Event(on).Ticks, 360);
    QTest::keyClick(focus, Qt::Key_Up);
    EXPECT_EQ(store.Event(on).Data1, 61);
    // Shift+Down drops an octave: 61 to 49.
    QTest::keyClick(focus, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(store.Event(on).Data1, 49);
    // One undo reverses only the octave move, back to 61.
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store.Event(NoteOns().front()).Data1, 61);
    // The lists keep their arrows.
    auto* track = Child<QComboBox>("Track");
    track->setFocus();
    // With focus on the track list, Down chooses the next track and leaves the note alone.
    QTest::keyClick(track, Qt::Key_Down);
    EXPECT_EQ(form.SelectedTrack(), 2);
    EXPECT_EQ(store.Event(NoteOns().front()).Data1, 61);
    form.Logic().Selection().Add(NoteOns().front());
    // Delete removes the selected note even though it sits on track 1 while track 2 is chosen.
    QTest::keyClick(focus, Qt::Key_Delete);
    EXPECT_TRUE(NoteOns().empty());
}

// Play with no open output says so in the roll, and plays nothing.
TEST_F(PianoRollWindowTest, PlayWithNothingThatCanSoundSaysWhatToDo) {
    Note(0, 480, 60);
    // Deselecting device 1 leaves no open output port.
    ports.SetSelected(1, false);
    ports.ApplySelection();
    form.OpenChain(1);
    Child<QPushButton>("btnPlay")->click();
    EXPECT_FALSE(form.Playing());
    auto* note = Child<QLabel>("lblEditorNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().startsWith("Nothing can sound"));
    EXPECT_TRUE(note->text().contains("Settings > MIDI Out"));
    // The button keeps its Play caption, since nothing started.
    EXPECT_EQ(Child<QPushButton>("btnPlay")->text().remove(u'&'), "Play");
}

TEST_F(PianoRollWindowTest, SelectionSetBeforeTheFirstOpeningIsShown) {
    // These are set before any chain is open; the window shows them on its first opening, with
    // channel 9 shown one-based as 10.
    form.SetSelectedChannel(9);
    form.SetSelectedTrack(3);
    EXPECT_EQ(store.CurrentChain(), 1);
    form.OpenChain(1);
    EXPECT_EQ(Child<QComboBox>("Channel")->currentText(), "10");
    EXPECT_EQ(Child<QComboBox>("Track")->currentText(), "3");
}

// (on, off, key, velocity, channel, track) of every note of a chain, in chain order.
std::vector<std::array<int, 6>> NotesOf(const ChainStore& store, int chain) {
    std::vector<std::array<int, 6>> out;
    for (Pointer p : elq::test::Events(store, chain)) {
        if (!store.IsNoteOn(p)) continue;
        const ChainEvent& e = store.Event(p);
        out.push_back(
            {e.Ticks, store.Event(e.Partner).Ticks, e.Data1, e.Data2, e.Status % 16, e.Track});
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(PianoRollWindowTest, EditsOfALoadedFileAreWhatItSaves) {
    // A two-track file, loaded into chain 1.
    store.Header(3).FileType = 1;
    for (auto [on, off, key, channel, track] :
         std::vector<std::array<int, 5>>{{0, 480, 60, 0, 1},
                                         {480, 960, 62, 0, 1},
                                         {960, 1440, 64, 0, 1},
                                         {0, 960, 48, 1, 2},
                                         {1440, 1920, 65, 0, 1}}) {
        store.AddNote(3, channel, on, off, key, 100, track);
    }
    // Chain 3 is written out as a format-1 file and read into chain 1, so the window edits what a
    // loaded file holds.
    const std::string file = BuildMidiBytes(store, 3);
    ASSERT_TRUE(ReadMidiBytes(store, 1, file, "two.mid").loaded);

    form.OpenChain(1);
    const pianoroll::RollView& view = form.Logic().View();
    // 35 twips below a row's top falls inside that key's row.
    auto row = [&](int key) { return pianoroll::LabelTop(view, key) + 35; };
    QTest::keyPress(&form, Qt::Key_Insert);
    Click(7680, row(67));  // a new note at 1920
    QTest::keyRelease(&form, Qt::Key_Insert);
    QTest::keyPress(&form, Qt::Key_Delete);
    // At scale 4, x 4800 is tick 1200, inside the note from 960 to 1440.
    Click(4800, row(64));  // the note at 960 goes
    QTest::keyRelease(&form, Qt::Key_Delete);
    DragTo(1935, row(62), 975, row(62));         // its start from 480 to 240
    DragTo(1905, row(60), 2925, row(60));        // its end from 480 to 731, the sixteenth at 720
    // 210 twips are two 105-twip rows: key 48 becomes 50, still on track 2 and channel 1.
    DragTo(1905, row(48), 1905, row(48) - 210);  // track 2's note two keys up
    // The right button drags velocity instead of moving the note.
    DragTo(6705, row(65), 6705, row(65) - 435, Qt::RightButton);  // velocity 110
    form.close();

    EXPECT_TRUE(store.Header(1).Changed);
    const std::string saved = BuildMidiBytes(store, 1);
    // The saved bytes are read into chain 2, so the comparison sees what the file holds rather
    // than the edited chain.
    ASSERT_TRUE(ReadMidiBytes(store, 2, saved, "saved.mid").loaded);
    const std::vector<std::array<int, 6>> expected = {{0, 720, 60, 100, 0, 1},
                                                      {0, 960, 50, 100, 1, 2},
                                                      {240, 720, 62, 100, 0, 1},
                                                      {1440, 1920, 65, 110, 0, 1},
                                                      {1920, 2120, 67, 100, 0, 1}};
    EXPECT_EQ(NotesOf(store, 2), expected);
}

TEST_F(PianoRollWindowTest, HelpAsksForItsTopic) {
    form.OpenChain(1);
    int topic = 0;
    QObject::connect(&form, &frmPianoRoll::helpRequested, [&](int t) { topic = t; });
    Child<QPushButton>("btnHelp")->click();
    EXPECT_EQ(topic, 187);
}

TEST_F(PianoRollWindowTest, PlayingLightsTheSoundingNotes) {
    const Pointer first = Note(0, 480, 60);
    const Pointer second = Note(480, 960, 64, 2);
    form.OpenChain(1);
    std::vector<std::pair<uint32_t, uint32_t>> colours;  // at 250 and 750 ms
    std::vector<QString> times;
    bool probed250 = false;
    bool probed750 = false;
    // Called each time playback waits, with the play time in microseconds. Each probe runs once,
    // at the first wait past its time.
    clock.onSleep = [&](int64_t us) {
        if (!probed250 && us >= 250'000) {
            probed250 = true;
            colours.push_back({LabelOf(first)->colour, LabelOf(second)->colour});
            EXPECT_EQ(Child<QPushButton>("btnPlay")->text().remove(u'&'), "Stop");
            EXPECT_TRUE(Child<QLabel>("lblMousePitch")->text().isEmpty());
            // Nothing is edited while playing.
            QTest::keyPress(&form, Qt::Key_Delete);
            Click(LabelOf(first)->left + 100, LabelOf(first)->top + 40);
            QTest::keyRelease(&form, Qt::Key_Delete);
        }
        if (!probed750 && us >= 750'000) {
            probed750 = true;
            colours.push_back({LabelOf(first)->colour, LabelOf(second)->colour});
        }
        // Every wait records the time field, to count how often it changes.
        times.push_back(Text("lblMouseTime"));
    };
    Child<QPushButton>("btnPlay")->click();
    // Returns once playback has ended by itself, after the last note-off at 1000 ms.
    ASSERT_TRUE(playing.WaitUntilStopped());
    clock.onSleep = nullptr;

    using pianoroll::kOtherNoteColour;
    using pianoroll::kSelectedNoteColour;
    using pianoroll::kSoundingOtherColour;
    using pianoroll::kSoundingSelectedColour;
    ASSERT_EQ(colours.size(), 2u);
    // At 250 ms the first note, on the selected channel, sounds. At 750 ms the second, on channel
    // 2, which is not selected, sounds, and the first is back to its plain colour.
    EXPECT_EQ(colours[0], std::make_pair(kSoundingSelectedColour, kOtherNoteColour));
    EXPECT_EQ(colours[1], std::make_pair(kSelectedNoteColour, kSoundingOtherColour));
    EXPECT_EQ(LabelOf(second)->colour, kOtherNoteColour);  // drawn afresh at the end
    EXPECT_EQ(Child<QPushButton>("btnPlay")->text().remove(u'&'), "Play");
    EXPECT_FALSE(form.Playing());
    // The Delete click made while playing removed nothing.
    EXPECT_EQ(NoteOns().size(), 2u);

    const std::vector<std::array<int64_t, 4>> sent = Sent();
    ASSERT_GE(sent.size(), 4u);
    const std::vector<std::array<int64_t, 4>> notes(sent.begin(), sent.begin() + 4);
    const std::vector<std::array<int64_t, 4>> expected = {
        {0x90, 60, 100, 0}, {0x80, 60, 100, 500}, {0x92, 64, 100, 500}, {0x82, 64, 100, 1000}};
    EXPECT_EQ(notes, expected);
    // The time is shown every 90 ms or so: it changes about ten times a second.
    std::vector<QString> distinct;
    for (const QString& t : times)
        if (distinct.empty() || distinct.back() != t) distinct.push_back(t);
    // 1000 ms / 90 ms is about 11 changes; the bounds allow two either way.
    EXPECT_GE(distinct.size(), 9u);
    EXPECT_LE(distinct.size(), 13u);
    EXPECT_EQ(distinct.front(), "1:01:0000");
}

TEST_F(PianoRollWindowTest, ScrollingStopsPlayback) {
    Note(0, 480, 60);
    Note(4800, 5280, 64);
    form.OpenChain(1);
    // At the first wait past 300 ms the pitch bar moves, which stops playback.
    clock.onSleep = [&](int64_t us) {
        if (us >= 300'000) Child<QScrollBar>("ScrollPitch")->setValue(29);
    };
    Child<QPushButton>("btnPlay")->click();
    ASSERT_TRUE(playing.WaitUntilStopped());
    clock.onSleep = nullptr;
    // Playback stopped within 10 ms of the scroll, and the note at 4800 ticks, 5 s in, was never
    // sent.
    EXPECT_LT(clock.NowUs(), 310'000);
    EXPECT_EQ(Child<QPushButton>("btnPlay")->text().remove(u'&'), "Play");
    for (const auto& m : Sent())
        EXPECT_NE(m[1], 64);
}

TEST_F(PianoRollWindowTest, SelectCopyPasteAndQuantizeWithTheMouseAndKeys) {
    const Pointer a = Note(130, 370, 60);
    const Pointer b = Note(1000, 1200, 64);
    form.OpenChain(1);
    // A rubber band from empty grid over both notes.
    const pianoroll::NoteLabel* la = LabelOf(a);
    const pianoroll::NoteLabel* lb = LabelOf(b);
    // The press lies 60 twips left of a and above b's row, on empty grid, so it starts a rubber
    // band. The release inside a's row, past b's start, makes a box that touches both notes.
    Mouse(QEvent::MouseButtonPress, la->left - 60, lb->top - 200, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, lb->left + 100, la->top + 60, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, lb->left + 100, la->top + 60, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(form.Logic().Selection().Size(), 2u);

    // Copied, and pasted under the mouse at tick 2000 (the sixteenth from 1920).
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    // At scale 4, x 8000 is tick 2000.
    Mouse(QEvent::MouseMove, 2000 * 4, 3000, Qt::NoButton, Qt::NoButton);
    QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(NoteOns().size(), 4u);
    // The paste keeps the notes' spacing: b was 870 ticks after a (1000 − 130), so the copies land
    // at 1920 and 2790.
    EXPECT_EQ(store.Event(NoteOns()[2]).Ticks, 1920);
    EXPECT_EQ(store.Event(NoteOns()[3]).Ticks, 1920 + 870);
    EXPECT_EQ(form.Logic().Selection().Size(), 2u);  // the pasted notes

    // Quantized at half strength to eighths: 1920 stays, 2790 goes halfway to 2880.
    Child<QComboBox>("Snap")->setCurrentText("1/8");
    Child<QSpinBox>("Strength")->setValue(50);
    Child<QPushButton>("btnQuantize")->click();
    // An eighth is 240 ticks; 2790 is 90 short of 2880, and half strength moves it 45, to 2835.
    EXPECT_EQ(store.Event(NoteOns()[3]).Ticks, 2835);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);  // one step each
    EXPECT_EQ(store.Event(NoteOns()[3]).Ticks, 2790);
    // The second undo removes the pasted pair.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(NoteOns().size(), 2u);

    // Ctrl+A and Delete.
    QTest::keyClick(&form, Qt::Key_A, Qt::ControlModifier);
    QTest::keyPress(&form, Qt::Key_Delete);
    QTest::keyRelease(&form, Qt::Key_Delete);
    EXPECT_TRUE(NoteOns().empty());
    elq::test::ExpectConsistent(store);
}

TEST_F(PianoRollWindowTest, DoubleClickOnEmptyGridInsertsANote) {
    form.OpenChain(1);
    const int row60 = pianoroll::LabelTop(form.Logic().View(), 60) + 45;
    const QPointF pos = RollCanvas::PixelOf(1000, row60);
    // At scale 4, x 1000 is tick 250, inside the sixteenth from 240.
    QTest::mouseDClick(Grid(), Qt::LeftButton, Qt::NoModifier, pos.toPoint());
    ASSERT_EQ(NoteOns().size(), 1u);
    EXPECT_EQ(store.Event(NoteOns()[0]).Ticks, 240);
    EXPECT_EQ(store.Event(NoteOns()[0]).Data1, 60);
}

TEST_F(PianoRollWindowTest, TheGridGrowsWithTheWindowAndTheSizeIsKept) {
    // The window keeps its size in this file; removing it first makes the first window open at its
    // default size.
    const std::string file = ::testing::TempDir() + "roll-size-test.txt";
    std::remove(file.c_str());
    const Pointer high = Note(0, 480, 100);
    QSize first;
    {
        // This roll has its own size file and is destroyed at the end of the block, so the second
        // roll reads the size this one kept.
        frmPianoRoll roll{store, ports, history, playing.player, nullptr, file};
        roll.OpenChain(1);
        const pianoroll::RollView before = roll.Logic().View();
        first = roll.size();
        roll.resize(first + QSize(300, 200));
        const pianoroll::RollView& after = roll.Logic().View();
        // 300 by 200 pixels more are 4500 by 3000 twips more grid, at 15 twips a pixel.
        EXPECT_EQ(after.gridWidth, before.gridWidth + 300 * 15);
        EXPECT_EQ(after.gridHeight, before.gridHeight + 200 * 15);
        EXPECT_GT(pianoroll::GridEndTick(after), pianoroll::GridEndTick(before));
        EXPECT_GT(pianoroll::PitchLines(after), pianoroll::PitchLines(before));
        auto* grid = roll.findChild<RollCanvas*>("Grid");
        // The canvas is 31 pixels wider than the grid's own pixel width.
        EXPECT_EQ(grid->width(), 32 + after.gridWidth / 15 - 1);
        // Key 100 was above the first grid's rows; the taller grid shows it.
        bool shown = false;
        for (const pianoroll::NoteLabel& l : roll.Logic().Layout().Labels())
            shown = shown || l.tag == high;
        EXPECT_TRUE(shown);
        // The controls under the grid moved down with it.
        EXPECT_GE(roll.findChild<QComboBox*>("Portout")->geometry().bottom(),
                  grid->geometry().bottom());
        roll.hide();
    }
    frmPianoRoll again{store, ports, history, playing.player, nullptr, file};
    again.OpenChain(1);
    // The kept size comes back as far as the screen holds it.
    const int grown = std::min(200, again.screen()->availableSize().height() - first.height());
    EXPECT_EQ(again.Logic().View().gridHeight, pianoroll::kGridHeight + grown * 15);
    std::remove(file.c_str());
}

TEST_F(PianoRollWindowTest, TheTimeFieldShowsLongBarTextsWhole) {
    form.OpenChain(1);
    auto* field = Child<QLabel>("lblMouseTime");
    // Bar 6000 makes the text longer than usual; the field must be wide enough that none of it is
    // cut.
    field->setText("6000:03:0050");
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width());
}

}  // namespace
}  // namespace elq::ui
