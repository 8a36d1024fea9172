// The piano roll window: the notes of one chain on a grid of keys and time, edited with the
// mouse (Insert-click creates, Delete-click removes, dragging moves, lengthens, transposes or,
// with the right button, re-voices a note) and played from the grid's left edge.
//
// The main window keeps one per chain, beside its other windows (ChainEditors), and shows it
// with ShowChain; Exit hides it again, and everything it shows (position and zoom, selection,
// the window's size) is kept for the next opening. While a program runs, or the chain plays in
// its event list, the roll is read-only and says why. The window grows with its frame: more
// keys and more time.
#pragma once

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "playback/chain_player.h"
#include "ui/main/frozen_controls.h"
#include "ui/pianoroll/piano_roll_logic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace elq {
class ChainHistory;
class ChainStore;
class OutputPorts;
}  // namespace elq

namespace elq::pianoroll {
class RollCanvas;
}

namespace elq::ui {

class NoteBanner;

class frmPianoRoll : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kHelpTopic = 187;

    // mainWindow: the window it is centred over and returns to; player plays the chain off
    // this window's thread. sizeFile: where the window's size is kept (none when empty).
    frmPianoRoll(ChainStore& store, OutputPorts& ports, ChainHistory& history, ChainPlayer& player,
                 QWidget* mainWindow = nullptr, std::string sizeFile = {});
    ~frmPianoRoll() override;

    // Shows the window for chain (1..20), or raises it when it is open.
    void ShowChain(int chain);
    // Shows it for chain.
    void OpenChain(int chain);
    int Chain() const { return logic_.View().chain; }

    // why: what the line over the grid says while nothing may change the chain here (nor be
    // read from it: another thread may be changing it); empty makes the roll editable again,
    // drawn afresh from the chain.
    void SetReadOnly(const QString& why);
    bool ReadOnly() const { return read_only_; }
    // The chain changed outside the roll: draws it afresh where it was.
    void FollowChain();
    // The title, with * while the chain has unsaved changes.
    void ShowTitle();

    int SelectedChannel() const { return logic_.View().SelectedChannel; }  // 0..15
    int SelectedTrack() const { return logic_.View().SelectedTrack; }      // 1..127
    void SetSelectedChannel(int channel);
    void SetSelectedTrack(int track);
    // The octave of key 60 in the keyboard's and the pitch field's names.
    // Names the keys afresh with key 60 in the octave given.
    void SetMiddleC(MiddleC middle);

    void FillNotes();
    void DisplayTime(int64_t ticks);
    bool Playing() const { return player_.Playing(); }

    pianoroll::PianoRollLogic& Logic() { return logic_; }

  signals:
    // Help was asked for: the main window's help viewer opens the topic.
    void helpRequested(int topic);
    // The notes were drawn from the chain as it is now.
    void chainShown(int chain);
    void playingChanged(int chain, bool playing);
    // Ctrl+S: the chain to its file.
    void saveRequested(int chain);

  public slots:
    void reject() override;  // Escape, like Exit

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class PlayView;

    void CreateFieldRow();
    void CreateToolRow();
    void LayOut();
    void RestoreSize();
    void KeepSize();
    bool HandleEditKey(QKeyEvent* event);
    void AfterSelectionEdit(bool done);
    void OnQuantize();
    void OnKeysSmaller();
    void OnKeysLarger();
    void CreateButtons();
    void CreateGrid();
    void CreateScrollBars();
    void CreateBottomRow();

    void Activate(bool first);
    void CentreOverMainWindow();
    void FillPortList();
    void SyncScrollBars();
    void ShowFields();
    void Refresh();
    bool HandleKey(QKeyEvent* event, bool down);
    bool HandleArrowKey(QKeyEvent* event);
    // One line over the grid when Play finds nothing that can sound; empty when it can.
    QString SilenceReason() const;

    void OnScrollPitch(int value);
    void OnScrollTime(int value);
    void OnSmaller();
    void OnLarger();
    void OnPlay();
    void ShowPlayCaption();
    void OnExit();
    void ShowEditFailure();
    void OnUndo();
    void OnRedo();
    void OnWheel(int steps, Qt::KeyboardModifiers modifiers, double gridX);
    void StopPlayback();

    ChainStore& store_;
    OutputPorts& ports_;
    QWidget* main_window_;
    ChainPlayer& player_;
    pianoroll::PianoRollLogic logic_;
    std::unique_ptr<PlayView> play_view_;

    QLabel* lblMouseTime_ = nullptr;
    QLabel* lblMousePitch_ = nullptr;
    QLabel* lblMouseVelocity_ = nullptr;
    QLabel* lblChannel_ = nullptr;
    QLabel* lblTrack_ = nullptr;
    QPushButton* btnHelp_ = nullptr;
    QPushButton* btnPlay_ = nullptr;
    QPushButton* btnExit_ = nullptr;
    QPushButton* btnDummyFocus_ = nullptr;
    pianoroll::RollCanvas* grid_ = nullptr;
    QScrollBar* scroll_pitch_ = nullptr;
    QScrollBar* scroll_time_ = nullptr;
    QToolButton* btnSmaller_ = nullptr;
    QToolButton* btnLarger_ = nullptr;
    QComboBox* track_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* portout_ = nullptr;
    QComboBox* snap_ = nullptr;
    QPushButton* btnQuantize_ = nullptr;
    QSpinBox* strength_ = nullptr;
    QCheckBox* lengths_ = nullptr;
    QToolButton* btnKeysSmaller_ = nullptr;
    QToolButton* btnKeysLarger_ = nullptr;

    NoteBanner* note_ = nullptr;
    FrozenControls frozen_;
    bool read_only_ = false;
    std::string size_file_;
    int time_field_extra_ = 0;  // twips the time field grew to hold a long bar text
    QSize base_size_;           // the first arrangement's size, in pixels
    // Widgets under the grid, with their places in the first arrangement (pixels).
    std::vector<std::pair<QWidget*, QPoint>> below_grid_;
};

}  // namespace elq::ui
