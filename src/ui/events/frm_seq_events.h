// frmSeqEvents: the event list window of one chain. A thin widget over EventPage: it draws the
// page's rows, forwards keys and mouse presses to it, lays the in-place editors over the cells
// and plays the chain from the cursor row.
//
// The main window keeps one per chain, beside its other windows (ChainEditors), for Chain >
// "Events list" > n. While a program runs, or the chain plays in its piano roll, the list is
// read-only and says why.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "playback/chain_player.h"
#include "ui/events/event_page.h"
#include "ui/main/frozen_controls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace elq {
class ChainHistory;
class ChainStore;
class OutputPorts;
class Prompts;
}  // namespace elq

namespace elq::ui {

class EventCell;
class InPlaceEditor;
class NoteBanner;

// What the window works on; everything outlives it.
struct EventListContext {
    ChainStore& store;
    int chain;  // 1..20
    OutputPorts& ports;
    std::span<const std::string> patchNames;  // 128 names
    EventFilter& filter;                      // the last choice, which a new window starts with
    ChainHistory& history;                    // shared with the piano roll
    ChainPlayer& player;                      // plays the chain off this window's thread
    Prompts& prompts;                         // the two messages of the hex text check
    std::function<void(int topic)> openHelp;  // may be empty
    EventClipboard* clipboard = nullptr;      // shared between openings; null: the window's own
    std::string configFolder = {};            // where the window's size is kept; empty: nowhere
    MiddleC middleC = kDefaultMiddleC;        // the octave of key 60 in note names
};

inline constexpr int kEventListHelpTopic = 186;

class frmSeqEvents : public QDialog, private PlaybackView {
    Q_OBJECT
  public:
    explicit frmSeqEvents(const EventListContext& context, QWidget* parent = nullptr);
    ~frmSeqEvents() override;

    EventPage& Page() { return page_; }
    EventCell* Cell(int row, Column column) const;
    bool Playing() const { return player_.Playing(); }
    int Chain() const { return chain_; }

    // why: what the line over the rows says while nothing may change the chain here (nor be
    // read from it: another thread may be changing it); empty makes the list editable again,
    // shown afresh from the chain.
    void SetReadOnly(const QString& why);
    bool ReadOnly() const { return read_only_; }
    // The chain changed outside the list: shows it afresh, near where it was.
    void FollowChain();
    // Names the keys afresh with key 60 in the octave given.
    void SetMiddleC(MiddleC middle);
    // The title, with * while the chain has unsaved changes.
    void ShowTitle();

  signals:
    // The page was shown from the chain as it is now.
    void chainShown(int chain);
    void playingChanged(int chain, bool playing);
    // Ctrl+S: the chain to its file.
    void saveRequested(int chain);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

  private:
    // Where the text editor is open.
    struct EditTarget {
        enum class Kind { None, Cell, Jump, Division };
        Kind kind = Kind::None;
        int row = 0;
        Column column = Column::StartTime;
    };

    // A control that keeps its place from the bottom edge, or the bottom right corner, when
    // the window grows.
    struct Anchored {
        QWidget* widget;
        QPoint place;  // at the starting size
        bool right;
        bool afterJump;  // right of the jump box, which widens to show any bar
    };

    void CreateRows();
    void CreateFilterPanel();
    void CreateBottomBar();
    void CreateSearch();
    void CreateScrollBar();
    void CreateInPlaceEditors();
    void PreviewKeysOfChildren();
    void AnchorControls();
    void RestoreSize();
    void activate();

    // Layout: rows and columns fill the window; what lies below or right of them moves.
    void LayOut();
    void EnsureCellRows(int rows);
    std::array<int, kColumns> ColumnWidths(int available) const;
    int TimeTextWidth() const;

    // The page on screen.
    void ShowPage();
    void ShowRow(int row);
    void ShowScrollBar();
    void DisplayFilterValues();
    void FilterEvents();
    void DefaultFilter();
    void FillPortList();

    // Keys and mouse.
    bool PreviewKey(QKeyEvent* event);
    bool EditKey(QKeyEvent* event);
    void NavigationKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void CellPressed(int row, Qt::KeyboardModifiers modifiers);
    void ScrollAction(int action);
    void Find(bool backward);
    bool SearchKey(QKeyEvent* event);
    void CellDoubleClicked(int row, Column column);
    void LeaveEditors();
    void HideLists();

    // The text editor.
    void TextEdit(QLabel* box, const EditTarget& target);
    void FinishText(bool cancelled = false);
    bool CommitText();
    bool CommitHexText(const std::string& typed);
    QLabel* TargetBox(const EditTarget& target) const;

    // The lists over the cells.
    void ShowList(QComboBox* list, Column column, int index, bool centred);
    void TypeChosen(int index);
    void PitchChosen(int index);
    void PatchChosen(int index);

    // The bottom bar.
    void PlayClicked();
    void SetPlayTag(const QString& tag);
    void ClosePressed();
    void HelpPressed();

    // PlaybackView.
    int32_t PlaybackStartTick() override;
    void ShowPlayingBar(int64_t measure) override;
    void PlaybackStopped() override;

    ChainStore& store_;
    int chain_;
    EventFilter& last_filter_;
    EventFilter filter_;  // this window's own, so that lists of other chains keep theirs
    OutputPorts& ports_;
    std::span<const std::string> patch_names_;
    Prompts& prompts_;
    std::function<void(int)> open_help_;
    EventPage page_;
    ChainPlayer& player_;

    std::vector<std::array<EventCell*, kColumns>> cells_;
    std::array<QLabel*, kColumns> headings_{};
    std::vector<Anchored> anchored_;
    QScrollBar* scroll_ = nullptr;
    QLineEdit* find_ = nullptr;
    EventClipboard own_clipboard_;
    EventClipboard& clipboard_;
    std::string config_folder_;
    int wheel_angle_ = 0;  // wheel turns not yet whole rows
    std::array<QCheckBox*, 14> checks_{};
    QComboBox* track_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* controller_type_ = nullptr;
    QComboBox* combo_type_ = nullptr;
    QComboBox* combo_pitch_ = nullptr;
    QComboBox* combo_patch_ = nullptr;
    QComboBox* port_out_ = nullptr;
    QComboBox* file_type_ = nullptr;
    EventCell* jump_time_ = nullptr;
    EventCell* division_ = nullptr;
    QLabel* bar_ = nullptr;
    QLabel* image_play_ = nullptr;
    QLabel* image_stop_ = nullptr;
    QToolButton* play_ = nullptr;
    InPlaceEditor* text_ = nullptr;
    NoteBanner* note_ = nullptr;
    FrozenControls frozen_;

    EditTarget objText_;
    int list_row_ = 0;
    bool finishing_text_ = false;
    bool filter_lock_ = false;
    bool activated_ = false;
    bool read_only_ = false;
};

}  // namespace elq::ui
