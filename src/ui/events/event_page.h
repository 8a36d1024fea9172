// The page of the event list: which events its 26 rows show, the cursor row, the filters,
// the edits written from the rows into the chain, and the bottom bar's jump, division and file
// type. No Qt here: the window draws what the page holds and forwards keys and mouse presses.
//
// Every step of the page walks from one start pointer and visits only the events it shows and
// those the filter skips between them, never the whole chain.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chains/chain_event.h"
#include "chains/event_clipboard.h"
#include "chains/note_names.h"
#include "ui/events/event_filter.h"
#include "ui/events/event_selection.h"

namespace elq {
class ChainHistory;
class ChainStore;
}  // namespace elq

namespace elq::ui {

// Rows of the page at the window's starting size; a larger window shows more.
constexpr int kRows = 26;
constexpr int kLastRow = kRows - 1;

enum class Column { StartTime, Track, Channel, Type, Value1, Value2, Length };
constexpr int kColumns = 7;

enum class RowColor { Black, Blue, DarkGreen, Red, Purple };
struct Rgb {
    int r, g, b;
};
Rgb ColorOf(RowColor color);

struct EventRow {
    Pointer pointer = kNoPointer;  // 0 for an empty row
    int status = 0;                // the event's Status when the row was filled
    int number = 0;                // the key of a note or key aftertouch, the program of a patch
    std::array<std::string, kColumns> cells;  // bytes: texts of text events as the chain has them
    RowColor color = RowColor::Black;

    const std::string& Cell(Column c) const { return cells[static_cast<size_t>(c)]; }
    std::string& Cell(Column c) { return cells[static_cast<size_t>(c)]; }
    bool Empty() const { return pointer == kNoPointer; }
};

// Where the scroll bar stands, in ticks: value is the first row's time, maximum when the page
// shows the chain's last listed event.
struct ScrollPosition {
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;
    int32_t pageStep = 1;
    bool operator==(const ScrollPosition&) const = default;
};

// How a row was clicked or reached: alone, added or taken out (Ctrl), or the rows from the
// anchor to it (Shift; with Ctrl added to what was selected).
using SelectGesture = EventSelection::Gesture;

// What a double-click on a cell opens.
enum class EditorKind { None, Text, TypeList, PitchList, PatchList };

class EventPage {
  public:
    EventPage(ChainStore& store, int chain, EventFilter& filter,
              std::span<const std::string> patchNames, ChainHistory& history,
              MiddleC middleC = kDefaultMiddleC);

    int Chain() const { return chain_; }
    const EventRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int LastRow() const { return RowCount() - 1; }
    // The window grew or shrank: at least kRows. The page is refilled from its first event and
    // the cursor stays on its event when that is still shown.
    void SetRowCount(int rows);
    int CursorLine() const { return nCursorLine_; }
    const std::string& JumpText() const { return jump_text_; }
    const std::string& DivisionText() const { return division_text_; }
    const EventFilter& Filter() const { return filter_; }
    std::string PatchName(int program) const;
    std::string KeyName(int key) const { return NoteName(key, middle_c_); }

    // While a chain plays, nothing moves or changes the rows but the filters.
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }

    // The view.
    bool ListedEvent(Pointer p) const;
    Pointer NextEvent(Pointer p);
    Pointer PrevEvent(Pointer p);
    void FillEvents(Pointer nFirstPointer);
    void DisplayEvent(int row, Pointer p);
    void SetCursor(int row);
    // The filter controls' choice; the page starts at its first event if still listed.
    void FilterEvents(const EventFilter& chosen);
    // The "Default" button: every kind on, the page kept where it was as far as it can be.
    void DefaultFilter();
    // Every showing of the window: first listed event on row 0, the cursor there, the
    // division box from the chain.
    void Activate();
    // The chain changed under the page (the other editor, a load, a program's run): the page
    // starts again at the time its first row showed, the cursor on its event while that is
    // listed, else on its row; the selection is let go.
    void Reload();
    void SetMiddleC(MiddleC middle) { middle_c_ = middle; }

    // Keys.
    void KeyDown();
    void KeyUp();
    void KeyPageDown();
    void KeyPageUp();
    void KeyInsert();
    void KeyDelete();
    // Home and End: the first and last row of the page; with Ctrl, the chain's first and last
    // listed events.
    void KeyHome(bool wholeChain);
    void KeyEnd(bool wholeChain);
    // Undo and redo of the chain's edits, shared with the other editors of the chain. True
    // when the page must be shown again: after a step, or a step that did not fit (TakeFailure).
    // The cursor goes to the first listed event the step brought back or changed.
    bool UndoEdit();
    bool RedoEdit();

    // Scrolling the view (wheel and scroll bar), also while the chain plays: the cursor stays
    // on its event while that is shown, else on the nearest row.
    void ScrollRows(int delta);
    // The page starts at the first event at or after ticks (the last page from the end on).
    void ScrollToTicks(int32_t ticks);
    void ScrollToEnd();
    ScrollPosition Scroll() const;

    // Selecting rows: the cursor goes to row. A plain click or move selects only the cursor
    // row. from is the event the cursor was on before it moved, which anchors a range when no
    // anchor is set (none: the cursor row's event now).
    void SelectRow(int row, SelectGesture gesture, Pointer from = kNoPointer);
    void SelectAll();
    bool Selected(int row) const;
    // The selected events that are listed, in the chain's order; the cursor row's event when
    // nothing else is selected.
    std::vector<Pointer> SelectedEvents();
    // Delete with a selection of several rows: all of them in one undo step.
    void DeleteSelection();
    // The selected events as plain events; empty when nothing is shown.
    EventClipboard CopySelection();
    // The events of clipboard at the cursor row's time (the chain's start on an empty page),
    // above the cursor row's event, in one undo step; they become the selection.
    void Paste(const EventClipboard& clipboard);

    // Search: the next (or previous) listed event after the cursor row whose type or values
    // match query, going round the chain once. False when none does.
    bool FindNext(std::string_view query, bool backward);

    // Editing in the rows.
    EditorKind EditorFor(int row, Column column) const;
    // The text editor opened on a row cell or the division box: the chain counts as changed.
    void TextEditOpened();
    // The edit of a row cell ends. typed is the text to check, or nothing when the edit was
    // abandoned; either way the row is written back, unless a time signature would leave beat 1.
    void CommitCell(int row, Column column, const std::optional<std::string>& typed);
    void EventUpdate(int row);
    // Why the last edit could not be made, and whether the chain was put back; empty when it was
    // made.
    // Taking it empties it.
    std::string TakeFailure();
    // Why a typed start time or length cannot be read ("abc"); empty when it can.
    static std::string TimeRefusal(Column column, std::string_view typed);
    void ChooseType(int row, const std::string& typeName);
    void ChoosePitch(int row, int key);
    void ChoosePatch(int row, int program);
    // The 15 type names in the order the type list shows them.
    static const std::vector<std::string>& TypeNames();

    // The bottom bar.
    void CommitJump(const std::string& typed);
    // False, and nothing changed, unless the leading number is a division a MIDI file can hold.
    bool CommitDivision(const std::string& typed);
    int FileType() const;
    void SetFileType(int fileType);
    // Playback starts at the cursor row's time; the cursor comes back there when it stops.
    int32_t PlaybackStartTick();
    void PlaybackStopped();

  private:
    EventRow& MutableRow(int row) { return rows_[static_cast<size_t>(row)]; }
    void DescribeValues(EventRow& r, Pointer p) const;
    int LastFilledRow() const;
    void FillKeepingCursor(Pointer start, Pointer cursorEvent, bool scrolledDown);
    Pointer LastPageStart();
    std::vector<Pointer> RangeTo(Pointer from, Pointer target);
    void ShowFound(Pointer p);
    bool InChain(Pointer p) const;
    void UseChain() const;
    void MarkChanged();
    // Runs an edit of the chain as one step of its undo history.
    void Recorded(const std::function<void()>& edit);

    std::optional<std::string> CheckedCell(int row, Column column, const std::string& typed);
    Pointer MoveEvent(Pointer p, int32_t start, int32_t end, const EventRow& row);
    Pointer WriteInPlace(Pointer p, const EventRow& row);
    Pointer ReinsertTimeSignature(Pointer p, int32_t ticks);
    Pointer MoveTimeSignature(Pointer p, const std::string& barText);
    void Abandon(const std::string& reason);
    void RemoveWithPartner(Pointer p);
    void ConvertStatus(int row, Pointer p, const std::string& typeName, int channel);
    int RowOf(Pointer p) const;
    Pointer FirstAtOrAfter(int32_t ticks);
    // Fills the page from the first listed event at or after ticks; the last page when none.
    void FillFrom(int32_t ticks);
    void CursorToTouched();
    bool MoveInHistory(bool undo);
    void ShowEmptyPage();

    ChainStore& store_;
    int chain_;
    EventFilter& filter_;
    std::span<const std::string> patch_names_;
    ChainHistory& history_;
    MiddleC middle_c_;
    std::vector<EventRow> rows_ = std::vector<EventRow>(kRows);
    EventSelection selection_;
    bool more_after_ = false;  // the last fill stopped before the chain's last listed event
    int32_t first_ticks_ = 0;  // the first row's time when filled; INT32_MIN at the start
    int nCursorLine_ = 0;
    int nSaveCursorLine_ = 0;
    std::string jump_text_;
    std::string division_text_;
    std::string failure_;  // why the last edit was abandoned
    bool playing_ = false;
};

}  // namespace elq::ui
