/*
 * A top-level window that shows one chain as a piano roll. It has fields for the pointer's time,
 * pitch and velocity, play and zoom controls, track, channel and port lists, and a row of editing
 * tools. The model and all editing live in logic_: the widgets call into it, then Refresh copies
 * its fields into the labels, repaints what changed and, while the roll is editable, updates the
 * title and emits chainShown. The player reports back through PlayView. Every child widget's keys
 * pass through eventFilter first, and SetReadOnly freezes the window except for the note, Exit and
 * Help.
 */
#include "ui/pianoroll/frm_piano_roll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>

#include "chains/chain_store.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "ui/main/note_banner.h"
#include "ui/main/out_port_listing.h"
#include "ui/main/screen_fit.h"
#include "ui/main/twips.h"
#include "ui/main/window_size_setting.h"
#include "ui/pianoroll/roll_canvas.h"
#include "ui/pianoroll/zoom_icons.h"

namespace elq::ui {

namespace {

// The starting client width in twips, before the time field's extra width is added.
constexpr int kClientWidth = 10140;  // twips
// The velocity lane and a row of editing tools lie under what the first arrangement had.
constexpr int kLaneSpace = pianoroll::RollCanvas::kLaneGap + pianoroll::RollCanvas::kLaneHeight;
constexpr int kToolRow = 8100 + kLaneSpace;
// The window ends 420 twips below the top of the tool row.
constexpr int kClientHeight = kToolRow + 420;
// The time scroll bar, the zoom buttons and Line4 move down by kLaneSpace along with the lane.
constexpr int kScrollTimeTop = 7140 + kLaneSpace;
constexpr int kFieldHeight = 255;
constexpr int kButtonHeight = 315;
constexpr int kTopRow = 120;
constexpr int kBottomRow = 7680;
// The track list starts with 127 entries; FollowChain and Activate add more when a chain lists
// more tracks.
constexpr int kTracks = 127;
constexpr int kChannels = 16;
constexpr int kPitchPageStep = 12;
// The time field's width in twips before it is widened to fit kLongestBarText.
constexpr int kTimeFieldWidth = 975;
constexpr const char* kLongestBarText = "00000:00:0000";
// The quantize strength, in percent, that the strength box starts with.
constexpr int kDefaultStrength = 100;

QLabel* Caption(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    // The label is sized to its text before it is placed, so the caption fitting in CreateFieldRow
    // sees its true width.
    label->adjustSize();
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    return label;
}

}  // namespace

// What playback shows in this window: the playing time and the sounding notes.
class frmPianoRoll::PlayView : public PlaybackView {
  public:
    // Keeps a reference to the form, which owns this object through play_view_.
    explicit PlayView(frmPianoRoll& form) : form_(form) {}
    int32_t PlaybackStartTick() override {
        // Tells logic_ that playback is starting, shows the fields, and returns the view's tick
        // offset as the start tick.
        form_.logic_.PlaybackStarting();
        form_.ShowFields();
        return form_.logic_.View().nTicksOffset;
    }
    void ShowPlayingTime(int32_t tick) override {
        form_.DisplayTime(tick);
        // The scroll bars are set again only when following the playhead moved the view.
        if (form_.logic_.FollowPlayhead(tick)) form_.SyncScrollBars();
        form_.grid_->RepaintChanged();
    }
    void EventPlayed(Pointer event) override {
        const int k = form_.logic_.LightNote(event);
        // 0 means the event lights no label; otherwise only that label's rectangle is repainted.
        if (k == 0) return;
        const pianoroll::NoteLabel& l = form_.logic_.Layout().Label(k);
        form_.grid_->update(
            pianoroll::RollCanvas::PixelRect({l.left, l.top, l.width, pianoroll::kLabelHeight}));
    }
    void PlaybackStopped() override {
        // Playing is cleared before the caption is put back, so the button reads Play again, and
        // the notes are refilled before the window is told that playing ended.
        form_.logic_.SetPlaying(false);
        form_.ShowPlayCaption();
        form_.FillNotes();
        emit form_.playingChanged(form_.Chain(), false);
    }

  private:
    frmPianoRoll& form_;
};

frmPianoRoll::frmPianoRoll(ChainStore& store, OutputPorts& ports, ChainHistory& history,
                           ChainPlayer& player, QWidget* mainWindow, std::string sizeFile)
    : QDialog(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      store_(store),
      ports_(ports),
      main_window_(mainWindow),
      player_(player),
      logic_(store, ports, history),
      play_view_(std::make_unique<PlayView>(*this)),
      size_file_(std::move(sizeFile)) {
    setObjectName("frmPianoRoll");
    setSizeGripEnabled(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(pianoroll::kWindowColour));
    setPalette(palette);
    setAutoFillBackground(true);
    // The system's general font at 8 points, bold, for every child that does not set its own.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8);
    font.setBold(true);
    setFont(font);

    CreateFieldRow();
    CreateButtons();
    CreateGrid();
    CreateScrollBars();
    CreateBottomRow();
    CreateToolRow();
    // Installed after every row is built, so each child made so far passes its keys through
    // eventFilter; the note banner, made afterwards, does not.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    note_ = new NoteBanner(this, TwipsToPixels(pianoroll::RollCanvas::kTop));
    // base_size_ needs time_field_extra_, which CreateFieldRow set. LayOut does nothing while
    // base_size_ is still empty.
    base_size_ =
        QSize(TwipsToPixels(kClientWidth + time_field_extra_), TwipsToPixels(kClientHeight));
    // The window never gets smaller than its first layout, so LayOut only ever adds room.
    setMinimumSize(base_size_);
    resize(base_size_);
    // Done last, so a saved size can only grow the window from base_size_.
    RestoreSize();
}

frmPianoRoll::~frmPianoRoll() {
    // Waits until the player has stopped, because the player was handed *play_view_, which refers
    // to this window.
    player_.StopAndWait();
}

void frmPianoRoll::CreateFieldRow() {
    struct Field {
        const char* caption;
        int captionLeft;
        int left;
        int width;
        const char* name;
        QLabel** label;
    };
    // The time field holds the longest bar text; the fields after it move right to make room.
    const int needed = (fontMetrics().horizontalAdvance(kLongestBarText) + 10) * kTwipsPerPixel;
    // needed is in twips. For example, a bar text 80 pixels wide needs (80 + 10) * 15 = 1350,
    // which gives 375 twips extra; a narrower text gives 0.
    time_field_extra_ = std::max(0, needed - kTimeFieldWidth);
    const Field fields[] = {
        {"time:", 120, 600, kTimeFieldWidth + time_field_extra_, "lblMouseTime", &lblMouseTime_},
        {"pitch:", 1680, 2160, 1095, "lblMousePitch", &lblMousePitch_},
        {"velocity:", 3240, 4080, 495, "lblMouseVelocity", &lblMouseVelocity_},
        {"channel:", 4680, 5520, 375, "lblChannel", &lblChannel_},
        {"track:", 6000, 6840, 375, "lblTrack", &lblTrack_},
    };
    // Taken by value, so shifting the copy leaves fields unchanged.
    for (Field f : fields) {
        // Every field after the time field moves right by the time field's extra width.
        if (f.label != &lblMouseTime_) {
            f.captionLeft += time_field_extra_;
            f.left += time_field_extra_;
        }
        // The system font is wider than the captions' twip boxes: each caption ends just
        // before its field, so that it never runs into it.
        QLabel* caption = Caption(this, f.caption, f.captionLeft, kTopRow + 30);
        // end is the field's left edge less 3 pixels; a caption reaching past it is moved left so
        // that it ends there.
        const int end = TwipsToPixels(f.left) - 3;
        if (caption->x() + caption->width() > end)
            caption->move(end - caption->width(), caption->y());
        auto* field = new QLabel(this);
        field->setObjectName(f.name);
        field->setGeometry(TwipRect(f.left, kTopRow, f.width, kFieldHeight));
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field->setAlignment(Qt::AlignCenter);
        *f.label = field;
    }
}

void frmPianoRoll::CreateButtons() {
    struct Button {
        const char* caption;
        int left;
        const char* name;
        QPushButton** button;
        // nullptr marks a button whose click is connected separately.
        void (frmPianoRoll::*slot)();
    };
    const Button buttons[] = {
        {"&Help", 7320, "btnHelp", &btnHelp_, nullptr},
        {"&Play", 8280, "btnPlay", &btnPlay_, &frmPianoRoll::OnPlay},
        {"E&xit", 9240, "btnExit", &btnExit_, &frmPianoRoll::OnExit},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(b.name);
        // All three buttons move right by the time field's extra width.
        button->setGeometry(TwipRect(b.left + time_field_extra_, kTopRow, 855, kButtonHeight));
        // Not auto-default, so Enter does not press a button just because it has the focus.
        button->setAutoDefault(false);
        if (b.slot != nullptr) connect(button, &QPushButton::clicked, this, b.slot);
        *b.button = button;
    }
    // Help has no slot in the table; it emits helpRequested with this window's topic instead.
    connect(btnHelp_, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    btnDummyFocus_ = new QPushButton(this);
    btnDummyFocus_->setObjectName("btnDummyFocus");
    // Placed 4500 twips above the top, off the window, this button is never seen. The window gives
    // it the focus so that no visible control keeps it.
    btnDummyFocus_->setGeometry(TwipRect(4200, -4500, 855, kButtonHeight));
    btnDummyFocus_->setAutoDefault(false);
}

void frmPianoRoll::CreateGrid() {
    // The canvas shares logic_ and draws from it.
    grid_ = new pianoroll::RollCanvas(logic_, this);
    // A mouse edit shows itself on the canvas at once.
    connect(grid_, &pianoroll::RollCanvas::fieldsChanged, this, [this] {
        ShowFields();
        // The fields update even while read-only; the title and chainShown update only for an
        // editable, loaded chain.
        if (read_only_ || !logic_.Loaded()) return;
        ShowTitle();
        emit chainShown(Chain());
    });
    connect(grid_, &pianoroll::RollCanvas::wheelTurned, this, &frmPianoRoll::OnWheel);
    // The layout measures note label texts in twips with the canvas's own font: the width in
    // pixels times kTwipsPerPixel.
    logic_.Layout().SetTextWidth([this](const std::string& text) {
        return grid_->fontMetrics().horizontalAdvance(QString::fromStdString(text)) *
               kTwipsPerPixel;
    });
}

void frmPianoRoll::CreateScrollBars() {
    scroll_pitch_ = new QScrollBar(Qt::Vertical, this);
    scroll_pitch_->setObjectName("ScrollPitch");
    scroll_pitch_->setGeometry(TwipRect(9480, 720, 255, 6420));
    // The pitch range comes from the view; SyncScrollBars sets it again whenever it runs.
    scroll_pitch_->setRange(0, pianoroll::LastScrollPitch(logic_.View()));
    scroll_pitch_->setPageStep(kPitchPageStep);
    scroll_pitch_->setValue(logic_.Scroll().pitchValue);
    connect(scroll_pitch_, &QScrollBar::valueChanged, this, &frmPianoRoll::OnScrollPitch);

    scroll_time_ = new QScrollBar(Qt::Horizontal, this);
    scroll_time_->setObjectName("ScrollTime");
    // The time bar's range, page step and value are left to SyncScrollBars.
    scroll_time_->setGeometry(TwipRect(480, kScrollTimeTop, 8500, 255));
    connect(scroll_time_, &QScrollBar::valueChanged, this, &frmPianoRoll::OnScrollTime);

    btnSmaller_ = new QToolButton(this);
    btnSmaller_->setObjectName("btnSmaller");
    btnSmaller_->setGeometry(TwipRect(8985, kScrollTimeTop, 240, 255));
    btnSmaller_->setIcon(pianoroll::SmallerScaleIcon());
    btnSmaller_->setToolTip("Smaller scale.");
    connect(btnSmaller_, &QToolButton::clicked, this, &frmPianoRoll::OnSmaller);

    btnLarger_ = new QToolButton(this);
    btnLarger_->setObjectName("btnLarger");
    btnLarger_->setGeometry(TwipRect(9225, kScrollTimeTop, 240, 255));
    btnLarger_->setIcon(pianoroll::LargerScaleIcon());
    btnLarger_->setToolTip("Larger scale");
    connect(btnLarger_, &QToolButton::clicked, this, &frmPianoRoll::OnLarger);
}

void frmPianoRoll::CreateBottomRow() {
    const int row = kBottomRow + kLaneSpace;
    QLabel* trackCaption = Caption(this, "selected track:", 360, row + 45);
    track_ = new QComboBox(this);
    track_->setObjectName("Track");
    track_->setGeometry(TwipRect(1920, row, 735, kButtonHeight));
    // Entry i is track i + 1, so the index handler adds one.
    for (int t = 1; t <= kTracks; ++t)
        track_->addItem(QString::number(t));
    connect(track_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSelectedTrack(index + 1); });

    QLabel* channelCaption = Caption(this, "selected channel:", 2760, row + 45);
    channel_ = new QComboBox(this);
    channel_->setObjectName("Channel");
    channel_->setGeometry(TwipRect(4440, row, 735, kButtonHeight));
    // Here the list index is the channel number itself, 0 to 15, shown as 1 to 16.
    for (int c = 1; c <= kChannels; ++c)
        channel_->addItem(QString::number(c));
    connect(channel_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSelectedChannel(index); });

    portout_ = new QComboBox(this);
    portout_->setObjectName("Portout");
    portout_->setGeometry(TwipRect(5640, row, 4095, kButtonHeight));
    connect(portout_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Skips -1, which an emptied list reports.
        if (index >= 0) ports_.SetCurrentOutPort(index);
    });
    // Each widget's first position is kept, so LayOut places it from there and repeated resizes do
    // not add up.
    for (QWidget* w : {static_cast<QWidget*>(trackCaption), static_cast<QWidget*>(track_),
                       static_cast<QWidget*>(channelCaption), static_cast<QWidget*>(channel_),
                       static_cast<QWidget*>(portout_)})
        below_grid_.push_back({w, w->pos()});
}

// Snap, quantize and the key zoom, in a row of their own under the first arrangement.
void frmPianoRoll::CreateToolRow() {
    QLabel* snapCaption = Caption(this, "snap:", 360, kToolRow + 45);
    snap_ = new QComboBox(this);
    snap_->setObjectName("Snap");
    snap_->setGeometry(TwipRect(1080, kToolRow, 1575, kButtonHeight));
    for (const pianoroll::SnapChoice& c : pianoroll::SnapChoices())
        snap_->addItem(QString::fromUtf8(c.caption));
    // The stored snap is used as the list index, and the handler reads back
    // SnapChoices()[index].value, so the snap values and the order of SnapChoices() must agree.
    snap_->setCurrentIndex(static_cast<int>(logic_.Editor().State().snap));
    connect(snap_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) logic_.Editor().State().snap = pianoroll::SnapChoices()[index].value;
    });

    btnQuantize_ = new QPushButton("&Quantize", this);
    btnQuantize_->setObjectName("btnQuantize");
    btnQuantize_->setGeometry(TwipRect(2760, kToolRow, 1095, kButtonHeight));
    btnQuantize_->setAutoDefault(false);
    btnQuantize_->setToolTip("Moves the selected notes onto the snap grid (Ctrl+Q)");
    connect(btnQuantize_, &QPushButton::clicked, this, &frmPianoRoll::OnQuantize);

    QLabel* strengthCaption = Caption(this, "strength:", 3960, kToolRow + 45);
    strength_ = new QSpinBox(this);
    strength_->setObjectName("Strength");
    strength_->setGeometry(TwipRect(4920, kToolRow, 900, kButtonHeight));
    // Strength is a percentage from 0 to 100, passed on with the quantize.
    strength_->setRange(0, 100);
    strength_->setSuffix(" %");
    strength_->setValue(kDefaultStrength);

    lengths_ = new QCheckBox("lengths too", this);
    lengths_->setObjectName("QuantizeLengths");
    lengths_->setGeometry(TwipRect(5940, kToolRow, 1500, kButtonHeight));

    QLabel* keysCaption = Caption(this, "keys:", 7560, kToolRow + 45);
    btnKeysSmaller_ = new QToolButton(this);
    btnKeysSmaller_->setObjectName("btnKeysSmaller");
    btnKeysSmaller_->setText("-");
    btnKeysSmaller_->setToolTip("Lower rows: more keys");
    btnKeysSmaller_->setGeometry(TwipRect(8160, kToolRow, 315, kButtonHeight));
    connect(btnKeysSmaller_, &QToolButton::clicked, this, &frmPianoRoll::OnKeysSmaller);
    btnKeysLarger_ = new QToolButton(this);
    btnKeysLarger_->setObjectName("btnKeysLarger");
    btnKeysLarger_->setText("+");
    btnKeysLarger_->setToolTip("Taller rows: fewer keys");
    btnKeysLarger_->setGeometry(TwipRect(8520, kToolRow, 315, kButtonHeight));
    connect(btnKeysLarger_, &QToolButton::clicked, this, &frmPianoRoll::OnKeysLarger);

    // These widgets also move down with the grid.
    for (QWidget* w : std::initializer_list<QWidget*>{snapCaption, snap_, btnQuantize_,
                                                      strengthCaption, strength_, lengths_,
                                                      keysCaption, btnKeysSmaller_, btnKeysLarger_})
        below_grid_.push_back({w, w->pos()});
}

// --- Size ---

// The grid takes all the room the window gains; what lies under it and right of it moves.
void frmPianoRoll::LayOut() {
    // Nothing is laid out before the constructor has set base_size_.
    if (base_size_.isEmpty()) return;
    // dw and dh are in pixels, but the grid's size is in twips, so they are multiplied by 15. For
    // example, a window 30 pixels wider gives a grid 450 twips wider.
    const int dw = std::max(0, width() - base_size_.width());
    const int dh = std::max(0, height() - base_size_.height());
    grid_->SetGridSize(pianoroll::kGridWidth + time_field_extra_ + dw * kTwipsPerPixel,
                       pianoroll::kGridHeight + dh * kTwipsPerPixel);
    // The pitch bar moves right by dw and grows down by dh.
    scroll_pitch_->setGeometry(
        TwipRect(9480 + time_field_extra_, 720, 255, 6420).adjusted(dw, 0, dw, dh));
    for (const auto& [w, place] : below_grid_)
        w->move(place + QPoint(0, dh));
    const int right = time_field_extra_;
    // The time bar moves down by dh and grows by dw; the zoom buttons after it move by both.
    scroll_time_->setGeometry(
        TwipRect(480, kScrollTimeTop, 8500 + right, 255).adjusted(0, dh, dw, dh));
    btnSmaller_->setGeometry(TwipRect(8985 + right, kScrollTimeTop, 240, 255).translated(dw, dh));
    btnLarger_->setGeometry(TwipRect(9225 + right, kScrollTimeTop, 240, 255).translated(dw, dh));
    // The note, the scroll ranges and the picture then follow the new size.
    note_->FitParent();
    SyncScrollBars();
    Refresh();
    update();
}

void frmPianoRoll::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void frmPianoRoll::RestoreSize() {
    // This window's size file holds a single line.
    const std::optional<WindowSize> size =
        ReadWindowSizeFile(size_file_, WindowSizeLayout::kOneLine);
    if (!size) return;
    // The size is made no smaller than the first layout, then shrunk to the free area of the
    // screen the window is on. Only the size is used; the position stays.
    const QSize wanted = QSize(size->width, size->height).expandedTo(base_size_);
    resize(FitInside(QRect(QPoint(), wanted), AvailableAreaFor(*this, geometry())).size());
    // Maximised after the resize, so the fitted size is the one the window returns to when it is
    // restored.
    if (size->maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void frmPianoRoll::KeepSize() {
    if (size_file_.empty()) return;
    const bool maximised = isMaximized();
    // While maximised the normal geometry is kept, so the file holds the size to restore to.
    const QSize normal = maximised ? normalGeometry().size() : size();
    // A size that is not kept costs the next opening its size, nothing more.
    static_cast<void>(WriteWindowSizeFile(size_file_, {normal.width(), normal.height(), maximised},
                                          WindowSizeLayout::kOneLine));
}

// --- Opening ---

void frmPianoRoll::ShowChain(int chain) {
    // If the same chain is already showing, the window is only brought forward, and unminimised if
    // need be.
    if (isVisible() && Chain() == chain) {
        if (isMinimized()) showNormal();
        raise();
        activateWindow();
        return;
    }
    OpenChain(chain);
    activateWindow();
}

void frmPianoRoll::OpenChain(int chain) {
    // Read before Activate(chain) loads a chain, so that only the first opening centres the
    // window.
    const bool first = !logic_.Loaded();
    logic_.Activate(chain);
    Activate(first);
    show();
    // The hidden button takes the focus, so no list or scroll bar starts with it.
    btnDummyFocus_->setFocus();
}

void frmPianoRoll::ShowTitle() {
    if (!logic_.Loaded() || read_only_) return;
    const bool changed = store_.Header(Chain()).Changed;
    // A star marks unsaved changes, e.g. "Piano roll - chain 3*".
    setWindowTitle(QString("Piano roll - chain %1%2").arg(Chain()).arg(changed ? "*" : ""));
}

void frmPianoRoll::SetReadOnly(const QString& why) {
    const bool readOnly = !why.isEmpty();
    // The note is set even when the state does not change, so a new reason replaces the old one.
    note_->Say(why);
    if (readOnly == read_only_) return;
    if (readOnly) {
        // Held keys and any edit in progress end before freezing. Refresh runs while read_only_ is
        // still false, so the title and chainShown are updated one last time.
        logic_.KeyUp();
        logic_.Editor().Cancel();
        Refresh();
        grid_->Freeze(true);
        read_only_ = true;
        // Everything but the note, Exit and Help is frozen.
        frozen_.Freeze(*this, {note_, btnExit_, btnHelp_});
        return;
    }
    read_only_ = false;
    // Thaw is given base_size_; FollowChain then reads the chain afresh.
    frozen_.Thaw(*this, base_size_);
    grid_->Freeze(false);
    FollowChain();
}

void frmPianoRoll::FollowChain() {
    if (read_only_ || !logic_.Loaded()) return;
    // The same chain is activated again so the view takes up its current content.
    logic_.Activate(Chain());
    // Blocked so that adding items does not select a track; the list only ever grows.
    const QSignalBlocker blockTrack(track_);
    for (int t = track_->count() + 1; t <= TrackListLength(store_, Chain()); ++t)
        track_->addItem(QString::number(t));
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::Activate(bool first) {
    // Centred only on the first opening; later openings keep wherever the window was.
    if (first) CentreOverMainWindow();
    ShowPlayCaption();
    SyncScrollBars();
    FillPortList();
    // With the lists blocked, setting their indexes does not call SetSelectedChannel or
    // SetSelectedTrack back.
    const QSignalBlocker blockChannel(channel_);
    const QSignalBlocker blockTrack(track_);
    // The list reaches as far as the chain's tracks.
    for (int t = track_->count() + 1; t <= TrackListLength(store_, logic_.View().chain); ++t)
        track_->addItem(QString::number(t));
    channel_->setCurrentIndex(SelectedChannel());
    track_->setCurrentIndex(SelectedTrack() - 1);
    Refresh();
}

void frmPianoRoll::CentreOverMainWindow() {
    if (main_window_ == nullptr || isMaximized()) return;
    const QRect main = main_window_->frameGeometry();
    // Centres this frame on the main window's frame, halving with integer division.
    move(main.left() + main.width() / 2 - frameGeometry().width() / 2,
         main.top() + main.height() / 2 - frameGeometry().height() / 2);
}

void frmPianoRoll::FillPortList() {
    const OutPortListing listing = ListOutPorts(ports_);
    // Blocked so that clearing and filling the list does not change the current port.
    const QSignalBlocker block(portout_);
    portout_->clear();
    for (const std::string& item : listing.items)
        portout_->addItem(QString::fromStdString(item));
    // With no port selected, the list is disabled and index -1 shows no item.
    portout_->setEnabled(listing.selected >= 0);
    portout_->setCurrentIndex(listing.selected);
}

void frmPianoRoll::SyncScrollBars() {
    const pianoroll::ScrollState& s = logic_.Scroll();
    // Blocked so that setting values does not run OnScrollTime or OnScrollPitch, which would stop
    // playback.
    const QSignalBlocker blockTime(scroll_time_);
    const QSignalBlocker blockPitch(scroll_pitch_);
    // Each range is set before its value, so the value is not clamped to the old range.
    scroll_time_->setRange(0, s.timeMaximum);
    scroll_time_->setPageStep(s.timePageStep);
    scroll_time_->setValue(s.timeValue);
    scroll_pitch_->setRange(0, pianoroll::LastScrollPitch(logic_.View()));
    scroll_pitch_->setValue(s.pitchValue);
}

// --- Showing ---

void frmPianoRoll::FillNotes() {
    logic_.FillNotes();
    Refresh();
}

void frmPianoRoll::DisplayTime(int64_t ticks) {
    // Only the time field changes, for the frequent calls during playback.
    logic_.DisplayTime(ticks);
    lblMouseTime_->setText(QString::fromStdString(logic_.Editor().Fields().time));
}

void frmPianoRoll::ShowFields() {
    const pianoroll::MouseFields& f = logic_.Editor().Fields();
    lblMouseTime_->setText(QString::fromStdString(f.time));
    lblMousePitch_->setText(QString::fromStdString(f.pitch));
    lblMouseVelocity_->setText(QString::fromStdString(f.velocity));
    lblChannel_->setText(QString::fromStdString(f.channel));
    lblTrack_->setText(QString::fromStdString(f.track));
}

void frmPianoRoll::Refresh() {
    ShowFields();
    grid_->RepaintChanged();
    // The fields and the repaint always happen; the title and chainShown only for an editable,
    // loaded chain.
    if (read_only_ || !logic_.Loaded()) return;
    ShowTitle();
    emit chainShown(Chain());
}

void frmPianoRoll::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    // The lines are given in twips and drawn at fractional pixels. They move right by the time
    // field's extra width plus dw, and down by dh.
    const double px = 1.0 / kTwipsPerPixel;
    const double dw = std::max(0, width() - base_size_.width());
    const double dh = std::max(0, height() - base_size_.height());
    const double right = time_field_extra_ * px + dw;
    const double line4 = (7400 + kLaneSpace) * px + dh;
    painter.drawLine(QPointF(9730 * px + right, 720 * px),
                     QPointF(9730 * px + right, 7130 * px + dh));                   // Line3
    painter.drawLine(QPointF(480 * px, line4), QPointF(9450 * px + right, line4));  // Line4
}

// --- Commands ---

void frmPianoRoll::SetSelectedChannel(int channel) {
    logic_.SelectChannel(channel);
    const QSignalBlocker block(channel_);
    // Blocked so that setting the index from code does not run this method again through the
    // list's signal.
    channel_->setCurrentIndex(channel);
    Refresh();
}

void frmPianoRoll::SetSelectedTrack(int track) {
    logic_.SelectTrack(track);
    const QSignalBlocker block(track_);
    // The list index is the track number less one.
    track_->setCurrentIndex(track - 1);
    Refresh();
}

void frmPianoRoll::StopPlayback() {
    player_.StopAndWait();
}

// Scrolling while a chain plays asks it to stop; the notes are drawn afresh once it has.
void frmPianoRoll::OnScrollPitch(int value) {
    // Stop returns without waiting, unlike StopPlayback.
    player_.Stop();
    logic_.ScrollPitchTo(value);
    Refresh();
    // The focus goes back to the hidden button, away from the scroll bar.
    btnDummyFocus_->setFocus();
}

void frmPianoRoll::OnScrollTime(int value) {
    player_.Stop();
    logic_.ScrollTimeTo(value);
    // The bars are set again from logic_'s scroll state once it has taken the new value.
    SyncScrollBars();
    Refresh();
    // Only a shown window moves the focus.
    if (isVisible()) btnDummyFocus_->setFocus();
}

void frmPianoRoll::OnSmaller() {
    // Nothing more is done when logic_ reports no change; the three zoom handlers below work the
    // same way.
    if (!logic_.Smaller()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnLarger() {
    if (!logic_.Larger()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnKeysSmaller() {
    if (!logic_.KeysSmaller()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnKeysLarger() {
    if (!logic_.KeysLarger()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnQuantize() {
    // The strength and the lengths box go to logic_ along with the selection.
    AfterSelectionEdit(logic_.QuantizeSelection({strength_->value(), lengths_->isChecked()}));
}

void frmPianoRoll::AfterSelectionEdit(bool done) {
    // Refreshed only when the edit was made. A failure is shown either way, and the canvas
    // repaints in both cases.
    if (done) Refresh();
    if (const std::string failure = logic_.TakeFailure(); !failure.empty())
        QMessageBox::warning(this, QStringLiteral("Elqworks"), QString::fromStdString(failure));
    grid_->RepaintChanged();
}

// Ctrl with the wheel zooms: over the keys (or with Shift as well) the rows, else the time.
void frmPianoRoll::OnWheel(int steps, Qt::KeyboardModifiers modifiers, double gridX) {
    // gridX below 0 is the keys' side of the grid. A positive step makes the rows larger.
    if ((modifiers & Qt::ControlModifier) && (gridX < 0 || (modifiers & Qt::ShiftModifier))) {
        steps > 0 ? OnKeysLarger() : OnKeysSmaller();
    } else if (modifiers & Qt::ControlModifier) {
        // Time zooms around the pointer's grid position; nothing follows when logic_ declines.
        if (!logic_.ZoomAround(gridX, steps > 0)) return;
        SyncScrollBars();
        Refresh();
    } else if (modifiers & Qt::ShiftModifier) {
        // Setting the bar's value runs OnScrollTime: one unit per wheel step, backwards for a
        // positive step.
        scroll_time_->setValue(scroll_time_->value() - steps);
    } else {
        // The pitch bar moves three units per wheel step, and OnScrollPitch does the scrolling.
        scroll_pitch_->setValue(scroll_pitch_->value() - steps * 3);
    }
}

// Playing goes on after the click; the view puts the caption back when it stops.
void frmPianoRoll::OnPlay() {
    // A pressed Play button makes this click a stop request, and Stop does not wait.
    if (logic_.PlayPressed()) {
        logic_.AskStop();
        ShowPlayCaption();
        player_.Stop();
        return;
    }
    if (Playing()) return;  // still stopping
    const QString silent = SilenceReason();
    // An empty reason clears the note; a non-empty reason leaves playing off.
    note_->Say(silent);
    if (!silent.isEmpty()) return;
    // Playing is set before Play so the button reads Stop; a failed start sets it back.
    logic_.SetPlaying(true);
    ShowPlayCaption();
    if (player_.Play(logic_.View().chain, *play_view_)) {
        emit playingChanged(Chain(), true);
        return;
    }
    logic_.SetPlaying(false);
    ShowPlayCaption();
}

QString frmPianoRoll::SilenceReason() const {
    return QString::fromStdString(ui::SilenceReason(ports_));
}

void frmPianoRoll::ShowPlayCaption() {
    // Both captions use Alt+P.
    btnPlay_->setText(logic_.PlayPressed() ? "Sto&p" : "&Play");
}

void frmPianoRoll::OnExit() {
    // Waits for the player before closing.
    StopPlayback();
    done(QDialog::Rejected);
}

void frmPianoRoll::reject() {
    // Escape and the close box come through reject, so they stop playback as Exit does.
    OnExit();
}

void frmPianoRoll::ShowEditFailure() {
    // Failures from the editor, unlike those AfterSelectionEdit takes from logic_.
    if (const std::string failure = logic_.Editor().TakeFailure(); !failure.empty())
        QMessageBox::warning(this, QStringLiteral("Elqworks"), QString::fromStdString(failure));
}

void frmPianoRoll::OnUndo() {
    // The failure is shown whether or not anything was undone.
    if (logic_.Undo()) Refresh();
    ShowEditFailure();
}

void frmPianoRoll::OnRedo() {
    if (logic_.Redo()) Refresh();
    ShowEditFailure();
}

void frmPianoRoll::hideEvent(QHideEvent* event) {
    // The size is kept first, while the window still has it. Then held keys, playback and any edit
    // in progress end.
    KeepSize();
    logic_.KeyUp();
    StopPlayback();
    logic_.Editor().Cancel();
    Refresh();
    QDialog::hideEvent(event);
}

// Insert or Delete released in another window would stay held here.
void frmPianoRoll::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        logic_.Editor().State().InsertHeld = false;
        logic_.Editor().State().DeleteHeld = false;
    }
    QDialog::changeEvent(event);
}

// --- Keys: the window sees Insert, Delete and the Ctrl keys before its controls ---

// Ctrl+Z undoes; Ctrl+Shift+Z and Ctrl+Y redo; Ctrl+A, C, X, V and Q select all, copy, cut,
// paste and quantize.
bool frmPianoRoll::HandleEditKey(QKeyEvent* event) {
    // Reached only with Ctrl held; returning false lets any other Ctrl key go on to the controls.
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Z:
            shift ? OnRedo() : OnUndo();
            return true;
        case Qt::Key_Y:
            OnRedo();
            return true;
        case Qt::Key_A:
            logic_.SelectAllNotes();
            grid_->RepaintChanged();
            return true;
        case Qt::Key_C:
            logic_.CopySelection();
            return true;
        case Qt::Key_X:
            AfterSelectionEdit(logic_.CutSelection());
            return true;
        case Qt::Key_V:
            AfterSelectionEdit(logic_.Paste(logic_.PasteTime()));
            return true;
        case Qt::Key_Q:
            OnQuantize();
            return true;
        case Qt::Key_S:
            // Saving is left to whatever handles saveRequested.
            emit saveRequested(Chain());
            return true;
        default:
            return false;
    }
}

// The arrows move the selected notes: Left and Right by the snap, Up and Down by a semitone
// (with Shift an octave).
bool frmPianoRoll::HandleArrowKey(QKeyEvent* event) {
    // With nothing selected, or with Ctrl held, the arrows are left to the focused control.
    if (logic_.Selection().Empty() || (event->modifiers() & Qt::ControlModifier)) return false;
    const int keys = event->modifiers() & Qt::ShiftModifier ? 12 : 1;
    switch (event->key()) {
        case Qt::Key_Left:
            // Left and Right pass -1 and 1 as the first argument; Up and Down pass the semitones
            // as the second.
            AfterSelectionEdit(logic_.MoveSelection(-1, 0));
            return true;
        case Qt::Key_Right:
            AfterSelectionEdit(logic_.MoveSelection(1, 0));
            return true;
        case Qt::Key_Up:
            AfterSelectionEdit(logic_.MoveSelection(0, keys));
            return true;
        case Qt::Key_Down:
            AfterSelectionEdit(logic_.MoveSelection(0, -keys));
            return true;
        default:
            return false;
    }
}

bool frmPianoRoll::HandleKey(QKeyEvent* event, bool down) {
    // While read-only, every key except Tab, Backtab and the press of Escape is swallowed, so the
    // focus can still move and Escape reaches reject.
    if (read_only_) {
        // Nothing reads or changes the chain; Escape still leaves.
        if (down && event->key() == Qt::Key_Escape) return false;
        return event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // The track and channel lists keep their own keys when they have the focus.
        if (!down) return false;
        // Ctrl presses go to HandleEditKey; Ctrl releases were passed on just above.
        return HandleEditKey(event);
    }
    // Auto-repeat sends a release before each repeated press. Swallowing those releases keeps
    // InsertHeld and DeleteHeld set while the key stays down.
    if (event->isAutoRepeat() && !down) return true;
    pianoroll::EditState& state = logic_.Editor().State();
    switch (event->key()) {
        case Qt::Key_Insert:
            // Insert only records whether it is held.
            state.InsertHeld = down;
            return true;
        case Qt::Key_Delete:
            // Delete removes the selected notes at once; held, a click removes the note clicked.
            if (down && !event->isAutoRepeat() && !logic_.Selection().Empty())
                AfterSelectionEdit(logic_.DeleteSelection());
            // Both press and release set DeleteHeld, but only the first press deletes.
            state.DeleteHeld = down;
            return true;
        default:
            return false;
    }
}

bool frmPianoRoll::eventFilter(QObject* watched, QEvent* event) {
    // The lists and the strength box keep their own arrow keys.
    const bool ownArrows =
        qobject_cast<QComboBox*>(watched) != nullptr || qobject_cast<QSpinBox*>(watched) != nullptr;
    if (event->type() == QEvent::KeyPress && !ownArrows && !read_only_ &&
        HandleArrowKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Returning true stops the key at the filter, before the child sees it.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (HandleKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPianoRoll::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the window itself take the same path as in eventFilter.
    if (!read_only_ && HandleArrowKey(event)) return;
    if (!HandleKey(event, true)) QDialog::keyPressEvent(event);
}

void frmPianoRoll::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKey(event, false)) QDialog::keyReleaseEvent(event);
}

void frmPianoRoll::SetMiddleC(MiddleC middle) {
    // The view keeps the new setting whether or not the window is read-only.
    logic_.View().middleC = middle;
    // A read-only roll shows a frozen picture; it is drawn afresh when the run ends.
    if (!read_only_) Refresh();
}

}  // namespace elq::ui
