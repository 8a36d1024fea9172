// The event list window on Qt's offscreen platform: key preview, the in-place editors, the
// filter panel, play and stop with a virtual MIDI output and a fake clock.
#include "ui/events/frm_seq_events.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>

#include "base/clock.h"
#include "base/prompts.h"
#include "base/temp_folder.h"
#include "chains/chain_history.h"
#include "chains/chain_store.h"
#include "midi/output_ports.h"
#include "midi/virtual_midi_backend.h"
#include "page_fixture.h"
#include "ui/events/event_cell.h"
#include "ui/main/window_size_setting.h"
#include "ui/player_thread.h"

namespace elq::ui {
namespace {

// Records every text shown or asked, in order, and answers each question from the front of
// answers. An empty queue answers false.
class ScriptedPrompts : public Prompts {
  public:
    void ShowMessage(const std::string& text, const std::string&) override {
        asked.push_back(text);
    }
    bool AskOkCancel(const std::string& text) override {
        asked.push_back(text);
        const bool ok = !answers.empty() && answers.front();
        if (!answers.empty()) answers.pop_front();
        return ok;
    }
    // Yes and No draw on the same queue as OK and Cancel, so a test scripts both kinds of question
    // the same way.
    bool AskYesNo(const std::string& text) override { return AskOkCancel(text); }
    std::vector<std::string> asked;
    std::deque<bool> answers;
};

// Builds the event list window over a virtual MIDI backend and a stepped clock. The members are
// constructed in declaration order, so each one comes after those it is built from, and window,
// declared last, is destroyed first, before the context it refers to.
class EventListWindowTest : public ::testing::Test {
  protected:
    static constexpr int kChain = 2;

    // Only output 0 is selected and opened, so the second port is listed as closed.
    EventListWindowTest() {
        ports.SetSelected(0, true);
        ports.ApplySelection();
    }

    // FindPosition picks where the ticks belong in the chain, so events may be added in any order
    // and still stay sorted by time.
    Pointer Add(int32_t ticks, int status, int d1 = 0, int d2 = 0, const std::string& text = "") {
        return store.InsertAfter(kChain, store.FindPosition(ticks, kChain), ticks, status, d1, d2,
                                 text, 0, 1, true);
    }
    // Each call builds a new window from the same context. The filter, history and config folder
    // held there therefore carry over from one window to the next.
    void Open() {
        window = std::make_unique<frmSeqEvents>(context);
        window->show();
        window->activateWindow();
        // Key tests need an active window, and on the offscreen platform activation happens
        // asynchronously.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QWidget* Child(const char* name) { return window->findChild<QWidget*>(QString(name)); }
    // All text cells share one line editor with this object name, moved over the cell being
    // edited.
    QLineEdit* Editor() { return window->findChild<QLineEdit*>(QStringLiteral("Text")); }
    QToolButton* PlayButton() { return window->findChild<QToolButton*>(QStringLiteral("btnPlay")); }
    EventCell* Cell(int row, Column column) { return window->Cell(row, column); }
    void DoubleClick(int row, Column column) {
        QTest::mouseDClick(Cell(row, column), Qt::LeftButton);
    }
    const EventPage& Page() { return window->Page(); }

    // The fake clock that both the backend and the player thread time their work by.
    elq::test::WindowStepClock clock{1'000'000};
    // Two virtual outputs, named as they appear in the port list.
    VirtualMidiBackend backend{clock, {}, {"Synth A", "Synth B"}};
    ScriptedPrompts prompts;
    OutputPorts ports{backend};
    ChainStore store;
    EventFilter filter;
    std::vector<std::string> names = test::PatchNames();
    ChainHistory history;
    elq::test::PlayerThread playing{store, ports, clock};
    std::vector<int> helpTopics;
    // The help callback only records each topic asked for, so a test can check which topic a
    // button requests.
    EventListContext context{
        store,          kChain,  ports,
        names,          filter,  history,
        playing.player, prompts, [this](int topic) { helpTopics.push_back(topic); }};
    std::unique_ptr<frmSeqEvents> window;
};

TEST_F(EventListWindowTest, OpensWithItsCaptionRowsAndPorts) {
    Add(0, kMetaTempo, 120);
    Open();
    EXPECT_EQ(window->windowTitle(), "Edit events - chain 2");
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Tempo");
    EXPECT_EQ(Cell(0, Column::StartTime)->toolTip(), "Start time in bars:beats:ticks");
    EXPECT_EQ(window->findChildren<EventCell*>(QStringLiteral("lblLength")).size(), kRows);
    auto* ports = window->findChild<QComboBox*>(QStringLiteral("Portout"));
    ASSERT_EQ(ports->count(), 2);
    EXPECT_EQ(ports->itemText(0), "1: Synth A");
    // Only the first port was opened in the constructor.
    EXPECT_EQ(ports->itemText(1), "2: Closed");
    EXPECT_EQ(PlayButton()->property("tag").toString(), "Play");
    QTest::mouseClick(Child("btnHelp"), Qt::LeftButton);
    EXPECT_EQ(helpTopics, std::vector<int>{186});
}

// The window sees navigation and editing keys even while a check box or a filter list has the
// focus. Page Down, Delete, Ctrl+Z and Ctrl+Shift+Z work through the list as if it had the focus.
TEST_F(EventListWindowTest, KeysAreSeenByTheWindowWhateverHasTheFocus) {
    for (int i = 1; i <= 30; ++i)
        Add(i * 10, 176, 7, i);
    Open();
    auto* notes = window->findChild<QCheckBox*>(QStringLiteral("chkNote"));
    notes->setFocus();
    QTest::keyClick(notes, Qt::Key_Down);
    EXPECT_EQ(Page().CursorLine(), 1);
    // The cursor row's background differs from the plain white of the other rows.
    EXPECT_EQ(Cell(1, Column::Type)->palette().color(QPalette::Window), QColor(221, 221, 221));
    EXPECT_EQ(Cell(0, Column::Type)->palette().color(QPalette::Window), QColor(Qt::white));
    auto* tracks = window->findChild<QComboBox*>(QStringLiteral("Track"));
    QTest::keyClick(tracks, Qt::Key_Down);
    QTest::keyClick(tracks, Qt::Key_5);
    EXPECT_EQ(Page().CursorLine(), 2);
    // The 5 moved nothing in the track list, so its selection stays on the first entry.
    EXPECT_EQ(tracks->currentIndex(), 0);  // the filter lists take no keys
    QTest::keyClick(tracks, Qt::Key_PageDown);
    EXPECT_EQ(Cell(0, Column::Value2)->text(), "27");
    EXPECT_EQ(Page().CursorLine(), 2);
    // Row 2 of the page starting at 27 holds 29. Deleting it brings 30 up.
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(Cell(2, Column::Value2)->text(), "30");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(2, Column::Value2)->text(), "29");
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cell(2, Column::Value2)->text(), "30");
}

// The double-click opens the editor with the current value selected, so typing replaces it. The
// test expects the chain to be marked changed as soon as an edit starts.
TEST_F(EventListWindowTest, TextEditorCommitsWithEnterAndLeavesTheEventWithEscape) {
    const Pointer p = Add(0, 176, 7, 100);
    Open();
    DoubleClick(0, Column::Value2);
    ASSERT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->selectedText(), "100");
    EXPECT_TRUE(store.Header(kChain).Changed);
    QTest::keyClicks(Editor(), "80");
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(store.Event(p).Data2, 80);
    EXPECT_EQ(Cell(0, Column::Value2)->text(), "80");

    // Escape discards the typed 50, leaving the committed 80.
    DoubleClick(0, Column::Value2);
    QTest::keyClicks(Editor(), "50");
    QTest::keyClick(Editor(), Qt::Key_Escape);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(store.Event(p).Data2, 80);
    EXPECT_TRUE(window->isVisible());  // Escape in the text editor leaves only the edit
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());  // in the list it closes the window, as in the roll
}

// Leaving the editor by a navigation key or by clicking another cell commits the typed value, then
// does what the key or click would do.
TEST_F(EventListWindowTest, NavigationKeyOrAPressElsewhereCommitsTheEdit) {
    const Pointer first = Add(0, 176, 7, 1);
    const Pointer second = Add(10, 176, 7, 2);
    Open();
    DoubleClick(0, Column::Value2);
    QTest::keyClicks(Editor(), "5");
    QTest::keyClick(Editor(), Qt::Key_Down);
    EXPECT_EQ(store.Event(first).Data2, 5);
    EXPECT_EQ(Page().CursorLine(), 1);
    DoubleClick(1, Column::Value2);
    QTest::keyClicks(Editor(), "9");
    QTest::mouseClick(Cell(0, Column::Track), Qt::LeftButton);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(store.Event(second).Data2, 9);
    EXPECT_EQ(Page().CursorLine(), 0);
}

// The editor groups typed hex digits into bytes and marks the odd digit left at the end. Answering
// true to the prompt keeps editing with that digit selected. Answering false to the invalid-digit
// prompt closes the editor and keeps the stored text. A valid entry is stored in upper case with a
// trailing space.
TEST_F(EventListWindowTest, HexTextMessagesLetTheUserGoOnOrCancel) {
    const Pointer p = Add(0, kStatusSysEx, 0, 0, "F0 F7 ");
    Open();
    DoubleClick(0, Column::Value1);
    QTest::keyClicks(Editor(), "43107");
    prompts.answers = {true};
    QTest::keyClick(Editor(), Qt::Key_Return);
    ASSERT_EQ(prompts.asked, std::vector<std::string>{"Incomplete byte."});
    EXPECT_TRUE(Editor()->isVisible());
    EXPECT_EQ(Editor()->text(), "43 10 7");
    EXPECT_EQ(Editor()->selectedText(), "7");
    QTest::keyClick(Editor(), Qt::Key_End);
    QTest::keyClicks(Editor(), "G");
    prompts.answers = {false};
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(prompts.asked.back(), "Invalid hexadecimal value (should be 0 thru 9 or A thru F).");
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(store.Event(p).Text, "F0 F7 ");
    DoubleClick(0, Column::Value1);
    QTest::keyClicks(Editor(), "f0 7e f7");
    QTest::keyClick(Editor(), Qt::Key_Return);
    EXPECT_EQ(store.Event(p).Text, "F0 7E F7 ");
}

// A refused time closes the editor without touching the event, and the single message quotes what
// was typed.
TEST_F(EventListWindowTest, AnUnreadableTimeIsRefusedAndTheUserToldWhy) {
    const Pointer p = Add(1920, 176, 7, 100);
    Open();
    DoubleClick(0, Column::StartTime);
    QTest::keyClicks(Editor(), "abc");
    QTest::keyClick(Editor(), Qt::Key_Return);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("\"abc\" is not a time"), std::string::npos);
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(store.Event(p).Ticks, 1920);
    EXPECT_EQ(Cell(0, Column::StartTime)->text(), "2:01:0000");
}

// The pitch list's index is the key number, so activating 62 turns C4 into D4. Changing the type
// to Patch clears the note's partner and reads Value1 from the patch names.
TEST_F(EventListWindowTest, ListsOverTheCells) {
    const Pointer p = Add(0, 144, 60, 100);
    store.Event(p).Partner = Add(480, 128, 60, 0);
    Open();
    DoubleClick(0, Column::Value1);
    auto* pitch = window->findChild<QComboBox*>(QStringLiteral("comboPitch"));
    ASSERT_TRUE(pitch->isVisible());
    EXPECT_EQ(pitch->currentText(), "C4");
    emit pitch->activated(62);
    EXPECT_FALSE(pitch->isVisible());
    EXPECT_EQ(Cell(0, Column::Value1)->text(), "D4");
    DoubleClick(0, Column::Type);
    auto* type = window->findChild<QComboBox*>(QStringLiteral("comboType"));
    ASSERT_TRUE(type->isVisible());
    EXPECT_EQ(type->currentText(), "Note");
    QTest::keyClick(window.get(), Qt::Key_Up);  // a navigation key hides the lists
    EXPECT_FALSE(type->isVisible());
    DoubleClick(0, Column::Type);
    emit type->activated(type->findText("Patch"));
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Patch");
    EXPECT_EQ(Cell(0, Column::Value1)->text(), "Patch 62");
    EXPECT_EQ(store.Event(Page().Row(0).pointer).Partner, 0);
}

// The check boxes write straight into the context's filter, so a reopened window shows the same
// boxes and rows. Default lists everything again without moving the page, and the tempo appears
// only on scrolling up.
TEST_F(EventListWindowTest, FilterPanelWritesTheProgramsFilter) {
    Add(0, kMetaTempo, 120);
    Add(10, 144, 60, 100);
    Open();
    window->findChild<QCheckBox*>(QStringLiteral("chkTempo"))->click();
    EXPECT_FALSE(filter.ShowTempo);
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Note");
    window->close();
    Open();  // the filter outlives the window
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("chkTempo"))->isChecked());
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Note");
    QTest::mouseClick(Child("btnDefault"), Qt::LeftButton);
    EXPECT_TRUE(filter.ShowTempo);
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("chkTempo"))->isChecked());
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Note");  // the page stays where it was
    QTest::keyClick(window.get(), Qt::Key_Up);
    EXPECT_EQ(Cell(0, Column::Type)->text(), "Tempo");
}

// Plays from the cursor's row, bar 3. A zero-interval timer polls the bar label on each pass of
// the event loop and records each new bar. At bar 5 it presses Down, which must not move the
// cursor, then clicks Stop. So the controllers for bars 3, 4 and 5 are sent.
TEST_F(EventListWindowTest, PlaysFromTheCursorRowAndStops) {
    store.Header(kChain).Division = 480;
    for (int bar = 1; bar <= 8; ++bar)
        Add((bar - 1) * 1920, 176, 7, bar);
    Open();
    QTest::mouseClick(Cell(2, Column::Track), Qt::LeftButton);
    ASSERT_EQ(Cell(2, Column::StartTime)->text(), "3:01:0000");
    std::vector<QString> bars;
    int cursorWhilePlaying = -1;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString bar = window->findChild<QLabel*>(QStringLiteral("lblBar"))->text();
        if (!bar.isEmpty() && (bars.empty() || bars.back() != bar)) bars.push_back(bar);
        if (bar != "5") return;
        QTest::keyClick(window.get(), Qt::Key_Down);  // rows do not move while playing
        cursorWhilePlaying = Page().CursorLine();
        EXPECT_EQ(PlayButton()->property("tag").toString(), "Stop");
        watch.stop();
        PlayButton()->click();
    });
    watch.start();
    PlayButton()->click();
    // Waits for the player thread to finish, since Stop is handled asynchronously.
    ASSERT_TRUE(playing.WaitUntilStopped());
    EXPECT_FALSE(window->Playing());
    ASSERT_GE(bars.size(), 3u);
    EXPECT_EQ(bars[0], "3");
    EXPECT_EQ(bars[1], "4");
    EXPECT_EQ(cursorWhilePlaying, 2);
    std::vector<int> controllers;
    for (const auto& sent : backend.Sent()) {
        if (sent.bytes.size() == 3 && sent.bytes[0] == 176 && sent.bytes[1] == 7)
            controllers.push_back(sent.bytes[2]);
    }
    EXPECT_EQ(controllers, (std::vector<int>{3, 4, 5}));
    // 48 messages beyond the three controllers are sent when playing stops.
    EXPECT_EQ(backend.Sent().size(), 3u + 48u);  // and the silence
    // The bar label is cleared once playing stops.
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblBar"))->text(), "");
    EXPECT_EQ(Page().CursorLine(), 2);
    EXPECT_EQ(PlayButton()->property("tag").toString(), "Play");
}

// With nothing left to play, the player stops by itself and the button goes back to Play.
TEST_F(EventListWindowTest, PlayingToTheEndPutsTheButtonBack) {
    Add(0, 176, 7, 1);
    Add(480, 176, 7, 2);
    Open();
    PlayButton()->click();
    ASSERT_TRUE(playing.WaitUntilStopped());
    EXPECT_EQ(PlayButton()->property("tag").toString(), "Play");
    EXPECT_EQ(backend.Sent().size(), 2u + 48u);
    QTest::mouseClick(Child("Image1"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// Appends after the last event without FindPosition. It is only correct because value i goes at
// tick i * 10, which is later than anything already in the chain.
void AddControllers(ChainStore& store, int chain, int count) {
    for (int i = 1; i <= count; ++i)
        store.InsertAfter(chain, store.Last(chain), i * 10, 176, 7, i, "", 0, 1, false);
}

// The click on row 2, Shift-click on row 4 and Ctrl-click on row 7 select values 3, 4, 5 and 8.
// One Delete removes them, and one Ctrl+Z brings all four back.
TEST_F(EventListWindowTest, ShiftClickSelectsRowsThatDeleteRemovesInOneUndoStep) {
    AddControllers(store, kChain, 10);
    Open();
    QTest::mouseClick(Cell(2, Column::Type), Qt::LeftButton);
    QTest::mouseClick(Cell(4, Column::Value1), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(Cell(7, Column::Track), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Cell(3, Column::Type)->palette().color(QPalette::Window), QColor(184, 208, 236));
    EXPECT_EQ(Cell(5, Column::Type)->palette().color(QPalette::Window), QColor(Qt::white));
    QTest::keyClick(window.get(), Qt::Key_Delete);
    std::vector<QString> values;
    for (int r = 0; r < 6; ++r)
        values.push_back(Cell(r, Column::Value2)->text());
    EXPECT_EQ(values, (std::vector<QString>{"1", "2", "6", "7", "9", "10"}));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(2, Column::Value2)->text(), "3");
    EXPECT_EQ(Cell(9, Column::Value2)->text(), "10");
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);  // Ctrl+Y redoes
    EXPECT_EQ(Cell(2, Column::Value2)->text(), "6");
}

// Shift+Down selects values 1 and 2, at 0 and 480. Pasted at the last event's tick 1920, they land
// at 1920 and 2400, and the pasted 1 comes before the existing 3 at the same time. After undo only
// three rows remain, so row 3 is empty.
TEST_F(EventListWindowTest, CopyAndPasteWithTheKeys) {
    Add(0, 176, 7, 1);
    Add(480, 176, 7, 2);
    Add(1920, 176, 7, 3);
    Open();
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    std::vector<QString> rows;
    for (int r = 0; r < 5; ++r)
        rows.push_back(Cell(r, Column::StartTime)->text() + " " + Cell(r, Column::Value2)->text());
    EXPECT_EQ(rows, (std::vector<QString>{"1:01:0000 1", "1:02:0000 2", "2:01:0000 1",
                                          "2:01:0000 3", "2:02:0000 2"}));
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(3, Column::Value2)->text(), "");
}

// Growing the window by two rows' height adds two rows, so rows 0..kRows+1 show values 1..28. The
// extra width all goes to the Value1 column, and the bottom bar moves down with the edge. Closing
// writes the size into the config folder, and the next window opens at that size.
TEST_F(EventListWindowTest, ResizingShowsMoreRowsAndTheSizeIsKept) {
    elq::test::TempFolder config;
    context.configFolder = config.Path();
    AddControllers(store, kChain, 100);
    Open();
    // Within the offscreen screen (800 x 600), which bounds a restored size.
    const QSize start = window->size();
    const QSize grown = start + QSize(30, 2 * 17);
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    const int findTop = find->y();
    auto* jump = window->findChild<EventCell*>(QStringLiteral("lblJumpTime"));
    const int jumpTop = jump->y();
    const int valuesWidth = Cell(0, Column::Value1)->width();
    window->resize(grown);
    EXPECT_EQ(Page().RowCount(), kRows + 2);
    EXPECT_EQ(Cell(Page().LastRow(), Column::Value2)->text(), "28");
    EXPECT_TRUE(Cell(Page().LastRow(), Column::Value2)->isVisible());
    EXPECT_EQ(Cell(0, Column::Value1)->width(), valuesWidth + 30);
    EXPECT_EQ(find->y(), findTop + 2 * 17);  // the bottom bar stays at the bottom
    EXPECT_EQ(jump->y(), jumpTop + 2 * 17);  // the jump box with it, not over the rows
    auto* scroll = window->findChild<QScrollBar*>(QStringLiteral("scrEvents"));
    EXPECT_EQ(scroll->geometry().bottom(),
              Cell(Page().LastRow(), Column::Length)->geometry().bottom());
    QTest::mouseClick(Child("Image1"), Qt::LeftButton);
    const auto kept = ReadWindowSize(config.Path(), kEventListSizeFileName);
    ASSERT_TRUE(kept);
    EXPECT_EQ(QSize(kept->width, kept->height), grown);
    Open();
    EXPECT_EQ(window->size(), grown);
    EXPECT_EQ(Page().RowCount(), kRows + 2);
}

// A single wheel notch down scrolls by wheelScrollLines rows. The expected scroll bar value equals
// the tick of the new first row, since value i sits at tick 10 * i.
TEST_F(EventListWindowTest, WheelScrollBarAndEndScrollTheWholeChain) {
    AddControllers(store, kChain, 100);
    Open();
    QWheelEvent down(QPointF(5, 5), Cell(3, Column::Type)->mapToGlobal(QPointF(5, 5)), {},
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Cell(3, Column::Type), &down);
    EXPECT_EQ(Cell(0, Column::Value2)->text(),
              QString::number(1 + QApplication::wheelScrollLines()));
    auto* scroll = window->findChild<QScrollBar*>(QStringLiteral("scrEvents"));
    EXPECT_EQ(scroll->value(), 10 * (1 + QApplication::wheelScrollLines()));
    scroll->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Cell(kLastRow, Column::Value2)->text(), "100");
    EXPECT_EQ(scroll->value(), scroll->maximum());
    QTest::keyClick(window.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, Column::Value2)->text(), "1");
    EXPECT_EQ(scroll->value(), scroll->minimum());
}

// 32766 full four-beat bars at 480 ticks a beat put the event at the start of bar 32767. Both the
// cell and the jump box must fit that longest time text.
TEST_F(EventListWindowTest, StartTimeOfBar32767IsShownWhole) {
    store.Header(kChain).Division = 480;
    Add(32766 * 4 * 480, 176, 7, 1);
    Open();
    EventCell* cell = Cell(0, Column::StartTime);
    ASSERT_EQ(cell->text(), "32767:01:0000");
    EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()), cell->contentsRect().width());
    auto* jump = window->findChild<EventCell*>(QStringLiteral("lblJumpTime"));
    EXPECT_LE(jump->fontMetrics().horizontalAdvance(jump->text()), jump->contentsRect().width());
}

// Ctrl+F moves the focus to the find box, and Return there finds the next match. With the focus in
// the box, typed keys and Return go to the box rather than the list. When nothing matches, the
// box's background is no longer white.
TEST_F(EventListWindowTest, FindBoxGoesToTheNextMatch) {
    AddControllers(store, kChain, 40);
    Add(395, kMetaMarker, 0, 0, "Bridge");
    Open();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    auto* find = window->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_TRUE(find->hasFocus());
    QTest::keyClicks(find, "bridge");
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(Cell(Page().CursorLine(), Column::Value1)->text(), "Bridge");
    QTest::keyClicks(find, "x");
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_NE(find->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(find->text(), "bridgex");  // the keys went into the box, not the list
}

}  // namespace
}  // namespace elq::ui
