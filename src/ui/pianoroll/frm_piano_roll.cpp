#include "ui/pianoroll/frm_piano_roll.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "chains/chain_store.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "ui/main/twips.h"
#include "ui/pianoroll/out_port_listing.h"
#include "ui/pianoroll/roll_canvas.h"
#include "ui/pianoroll/zoom_icons.h"

namespace elq::ui {

namespace {

constexpr int kClientWidth = 10140;  // twips
constexpr int kClientHeight = 8100;
constexpr int kFieldHeight = 255;
constexpr int kButtonHeight = 315;
constexpr int kTopRow = 120;
constexpr int kBottomRow = 7680;
constexpr int kTracks = 127;
constexpr int kChannels = 16;
constexpr int kPitchPageStep = 12;

QLabel* Caption(QWidget* parent, const char* text, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->adjustSize();
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    return label;
}

}  // namespace

// What playback shows in this window: the playing time and the sounding notes.
class frmPianoRoll::PlayView : public PlaybackView {
  public:
    explicit PlayView(frmPianoRoll& form) : form_(form) {}
    int32_t PlaybackStartTick() override {
        form_.logic_.PlaybackStarting();
        form_.ShowFields();
        return form_.logic_.View().nTicksOffset;
    }
    void ShowPlayingTime(int32_t tick) override { form_.DisplayTime(tick); }
    void EventPlayed(Pointer event) override {
        const int k = form_.logic_.LightNote(event);
        if (k == 0) return;
        const pianoroll::NoteLabel& l = form_.logic_.Layout().Label(k);
        form_.grid_->update(
            pianoroll::RollCanvas::PixelRect({l.left, l.top, l.width, pianoroll::kLabelHeight}));
    }
    void PlaybackStopped() override {
        form_.logic_.SetPlaying(false);
        form_.ShowPlayCaption();
        form_.FillNotes();
    }

  private:
    frmPianoRoll& form_;
};

frmPianoRoll::frmPianoRoll(ChainStore& store, OutputPorts& ports, ChainHistory& history,
                           ChainPlayer& player, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      store_(store),
      ports_(ports),
      main_window_(mainWindow),
      player_(player),
      logic_(store, ports, history),
      play_view_(std::make_unique<PlayView>(*this)) {
    setObjectName("frmPianoRoll");
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(pianoroll::kWindowColour));
    setPalette(palette);
    setAutoFillBackground(true);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(8);
    font.setBold(true);
    setFont(font);

    createFieldRow();
    createButtons();
    createGrid();
    createScrollBars();
    createBottomRow();
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

frmPianoRoll::~frmPianoRoll() {
    player_.StopAndWait();
}

void frmPianoRoll::createFieldRow() {
    struct Field {
        const char* caption;
        int captionLeft;
        int left;
        int width;
        const char* name;
        QLabel** label;
    };
    const Field fields[] = {
        {"time:", 120, 600, 975, "lblMouseTime", &lblMouseTime_},
        {"pitch:", 1680, 2160, 1095, "lblMousePitch", &lblMousePitch_},
        {"velocity:", 3240, 4080, 495, "lblMouseVelocity", &lblMouseVelocity_},
        {"channel:", 4680, 5520, 375, "lblChannel", &lblChannel_},
        {"track:", 6000, 6840, 375, "lblTrack", &lblTrack_},
    };
    for (const Field& f : fields) {
        // The system font is wider than the captions' twip boxes: each caption ends just
        // before its field, so that it never runs into it.
        QLabel* caption = Caption(this, f.caption, f.captionLeft, kTopRow + 30);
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

void frmPianoRoll::createButtons() {
    struct Button {
        const char* caption;
        int left;
        const char* name;
        QPushButton** button;
        void (frmPianoRoll::*slot)();
    };
    const Button buttons[] = {
        {"Help", 7320, "btnHelp", &btnHelp_, nullptr},
        {"Play", 8280, "btnPlay", &btnPlay_, &frmPianoRoll::OnPlay},
        {"Exit", 9240, "btnExit", &btnExit_, &frmPianoRoll::OnExit},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(b.name);
        button->setGeometry(TwipRect(b.left, kTopRow, 855, kButtonHeight));
        button->setAutoDefault(false);
        if (b.slot != nullptr) connect(button, &QPushButton::clicked, this, b.slot);
        *b.button = button;
    }
    connect(btnHelp_, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    btnDummyFocus_ = new QPushButton(this);
    btnDummyFocus_->setObjectName("btnDummyFocus");
    btnDummyFocus_->setGeometry(TwipRect(4200, -4500, 855, kButtonHeight));
    btnDummyFocus_->setAutoDefault(false);
}

void frmPianoRoll::createGrid() {
    grid_ = new pianoroll::RollCanvas(logic_, this);
    connect(grid_, &pianoroll::RollCanvas::fieldsChanged, this, &frmPianoRoll::ShowFields);
    connect(grid_, &pianoroll::RollCanvas::wheelTurned, this, &frmPianoRoll::OnWheel);
    logic_.Layout().SetTextWidth([this](const std::string& text) {
        return grid_->fontMetrics().horizontalAdvance(QString::fromStdString(text)) *
               kTwipsPerPixel;
    });
}

void frmPianoRoll::createScrollBars() {
    scrollPitch_ = new QScrollBar(Qt::Vertical, this);
    scrollPitch_->setObjectName("ScrollPitch");
    scrollPitch_->setGeometry(TwipRect(9480, 720, 255, 6420));
    scrollPitch_->setRange(0, pianoroll::kLastScrollPitch);
    scrollPitch_->setPageStep(kPitchPageStep);
    scrollPitch_->setValue(logic_.Scroll().pitchValue);
    connect(scrollPitch_, &QScrollBar::valueChanged, this, &frmPianoRoll::OnScrollPitch);

    scrollTime_ = new QScrollBar(Qt::Horizontal, this);
    scrollTime_->setObjectName("ScrollTime");
    scrollTime_->setGeometry(TwipRect(480, 7140, 8500, 255));
    connect(scrollTime_, &QScrollBar::valueChanged, this, &frmPianoRoll::OnScrollTime);

    btnSmaller_ = new QToolButton(this);
    btnSmaller_->setObjectName("btnSmaller");
    btnSmaller_->setGeometry(TwipRect(8985, 7140, 240, 255));
    btnSmaller_->setIcon(pianoroll::SmallerScaleIcon());
    btnSmaller_->setToolTip("Smaller scale.");
    connect(btnSmaller_, &QToolButton::clicked, this, &frmPianoRoll::OnSmaller);

    btnLarger_ = new QToolButton(this);
    btnLarger_->setObjectName("btnLarger");
    btnLarger_->setGeometry(TwipRect(9225, 7140, 240, 255));
    btnLarger_->setIcon(pianoroll::LargerScaleIcon());
    btnLarger_->setToolTip("Larger scale");
    connect(btnLarger_, &QToolButton::clicked, this, &frmPianoRoll::OnLarger);
}

void frmPianoRoll::createBottomRow() {
    Caption(this, "selected track:", 360, kBottomRow + 45);
    track_ = new QComboBox(this);
    track_->setObjectName("Track");
    track_->setGeometry(TwipRect(1920, kBottomRow, 735, kButtonHeight));
    for (int t = 1; t <= kTracks; ++t)
        track_->addItem(QString::number(t));
    connect(track_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSelectedTrack(index + 1); });

    Caption(this, "selected channel:", 2760, kBottomRow + 45);
    channel_ = new QComboBox(this);
    channel_->setObjectName("Channel");
    channel_->setGeometry(TwipRect(4440, kBottomRow, 735, kButtonHeight));
    for (int c = 1; c <= kChannels; ++c)
        channel_->addItem(QString::number(c));
    connect(channel_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetSelectedChannel(index); });

    portout_ = new QComboBox(this);
    portout_->setObjectName("Portout");
    portout_->setGeometry(TwipRect(5640, kBottomRow, 4095, kButtonHeight));
    connect(portout_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) ports_.SetCurrentOutPort(index);
    });
}

// --- Opening ---

void frmPianoRoll::ShowChain(int chain) {
    OpenChain(chain);
    exec();
}

void frmPianoRoll::OpenChain(int chain) {
    logic_.Activate(chain);
    setWindowTitle(QString("Piano roll - chain %1").arg(chain));
    Activate();
    show();
    btnDummyFocus_->setFocus();
}

void frmPianoRoll::Activate() {
    CentreOverMainWindow();
    ShowPlayCaption();
    SyncScrollBars();
    FillPortList();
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
    if (main_window_ == nullptr) return;
    const QRect main = main_window_->frameGeometry();
    move(main.left() + main.width() / 2 - frameGeometry().width() / 2,
         main.top() + main.height() / 2 - frameGeometry().height() / 2);
}

void frmPianoRoll::FillPortList() {
    const pianoroll::OutPortListing listing = pianoroll::ListOutPorts(ports_);
    const QSignalBlocker block(portout_);
    portout_->clear();
    for (const std::string& item : listing.items)
        portout_->addItem(QString::fromStdString(item));
    portout_->setEnabled(listing.selected >= 0);
    portout_->setCurrentIndex(listing.selected);
}

void frmPianoRoll::SyncScrollBars() {
    const pianoroll::ScrollState& s = logic_.Scroll();
    const QSignalBlocker blockTime(scrollTime_);
    const QSignalBlocker blockPitch(scrollPitch_);
    scrollTime_->setRange(0, s.timeMaximum);
    scrollTime_->setPageStep(s.timePageStep);
    scrollTime_->setValue(s.timeValue);
    scrollPitch_->setValue(s.pitchValue);
}

// --- Showing ---

void frmPianoRoll::FillNotes() {
    logic_.FillNotes();
    Refresh();
}

void frmPianoRoll::DisplayTime(int64_t ticks) {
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
}

void frmPianoRoll::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    const double px = 1.0 / kTwipsPerPixel;
    painter.drawLine(QPointF(9730 * px, 720 * px), QPointF(9730 * px, 7130 * px));  // Line3
    painter.drawLine(QPointF(480 * px, 7400 * px), QPointF(9450 * px, 7400 * px));  // Line4
}

// --- Commands ---

void frmPianoRoll::SetSelectedChannel(int channel) {
    logic_.SelectChannel(channel);
    const QSignalBlocker block(channel_);
    channel_->setCurrentIndex(channel);
    Refresh();
}

void frmPianoRoll::SetSelectedTrack(int track) {
    logic_.SelectTrack(track);
    const QSignalBlocker block(track_);
    track_->setCurrentIndex(track - 1);
    Refresh();
}

void frmPianoRoll::StopPlayback() {
    player_.StopAndWait();
}

// Scrolling while a chain plays asks it to stop; the notes are drawn afresh once it has.
void frmPianoRoll::OnScrollPitch(int value) {
    player_.Stop();
    logic_.ScrollPitchTo(value);
    Refresh();
    btnDummyFocus_->setFocus();
}

void frmPianoRoll::OnScrollTime(int value) {
    player_.Stop();
    logic_.ScrollTimeTo(value);
    SyncScrollBars();
    Refresh();
    if (isVisible()) btnDummyFocus_->setFocus();
}

void frmPianoRoll::OnSmaller() {
    if (!logic_.Smaller()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnLarger() {
    if (!logic_.Larger()) return;
    SyncScrollBars();
    Refresh();
}

void frmPianoRoll::OnWheel(int steps, Qt::KeyboardModifiers modifiers, double gridX) {
    if (modifiers & Qt::ControlModifier) {
        if (!logic_.ZoomAround(gridX, steps > 0)) return;
        SyncScrollBars();
        Refresh();
    } else if (modifiers & Qt::ShiftModifier) {
        scrollTime_->setValue(scrollTime_->value() - steps);
    } else {
        scrollPitch_->setValue(scrollPitch_->value() - steps * 3);
    }
}

// Playing goes on after the click; the view puts the caption back when it stops.
void frmPianoRoll::OnPlay() {
    if (logic_.PlayPressed()) {
        logic_.AskStop();
        ShowPlayCaption();
        player_.Stop();
        return;
    }
    if (Playing()) return;  // still stopping
    logic_.SetPlaying(true);
    ShowPlayCaption();
    if (player_.Play(logic_.View().chain, *play_view_)) return;
    logic_.SetPlaying(false);
    ShowPlayCaption();
}

void frmPianoRoll::ShowPlayCaption() {
    btnPlay_->setText(logic_.PlayPressed() ? "Stop" : "Play");
}

void frmPianoRoll::OnExit() {
    StopPlayback();
    done(QDialog::Rejected);
}

void frmPianoRoll::reject() {
    OnExit();
}

void frmPianoRoll::OnUndo() {
    if (logic_.Undo()) Refresh();
}

void frmPianoRoll::OnRedo() {
    if (logic_.Redo()) Refresh();
}

void frmPianoRoll::hideEvent(QHideEvent* event) {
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

// --- Keys: the window sees Insert, Delete and Ctrl+Z before its controls ---

bool frmPianoRoll::HandleKey(QKeyEvent* event, bool down) {
    if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        if (!down) return true;
        (event->modifiers() & Qt::ShiftModifier) ? OnRedo() : OnUndo();
        return true;
    }
    if (event->isAutoRepeat() && !down) return true;
    pianoroll::EditState& state = logic_.Editor().State();
    switch (event->key()) {
        case Qt::Key_Insert:
            state.InsertHeld = down;
            return true;
        case Qt::Key_Delete:
            state.DeleteHeld = down;
            return true;
        default:
            return false;
    }
}

bool frmPianoRoll::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (HandleKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPianoRoll::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event, true)) QDialog::keyPressEvent(event);
}

void frmPianoRoll::keyReleaseEvent(QKeyEvent* event) {
    if (!HandleKey(event, false)) QDialog::keyReleaseEvent(event);
}

}  // namespace elq::ui
