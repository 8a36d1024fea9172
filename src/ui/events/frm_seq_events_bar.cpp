// The bottom bar of the event list window: jump, division, file type, output port, help,
// close, and play and stop with the bar being played.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "chains/chain_store.h"
#include "midi/output_ports.h"
#include "ui/events/button_pictures.h"
#include "ui/events/event_cell.h"
#include "ui/events/frm_seq_events.h"
#include "ui/events/in_place_editor.h"
#include "ui/main/note_banner.h"
#include "ui/main/out_port_listing.h"
#include "ui/main/qt_text.h"
#include "ui/main/twips.h"

namespace elq::ui {

namespace {

// Places a caption at a spot given in twips, converted to pixels, and sizes the label to its text.
// The parent widget owns the label, so callers need not keep it.
QLabel* BarCaption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(TwipsToPixels(x), TwipsToPixels(y));
    label->adjustSize();
    return label;
}

// Every box is 255 twips high. The white goes on the Window role of a copy of the cell's palette,
// which is then set back, so the other roles keep their values.
EventCell* Box(QWidget* parent, const char* name, int x, int y, int width) {
    auto* box = new EventCell(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(width), TwipsToPixels(255));
    QPalette white = box->palette();
    white.setColor(QPalette::Window, Qt::white);
    box->setPalette(white);
    return box;
}

// Every picture button gets the same 735 by 375 twip size and the shared picture size. Auto-raise
// leaves the button flat until the pointer is over it.
QToolButton* ImageButton(QWidget* parent, const char* name, const QPixmap& picture, int x, int y,
                         const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(kButtonPictureSize);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setGeometry(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(735), TwipsToPixels(375));
    return button;
}

}  // namespace

// Positions are in twips and describe the window at its starting size. The jump and division boxes
// share one text editor with the cells.
void frmSeqEvents::CreateBottomBar() {
    BarCaption(this, QStringLiteral("Jump to:"), 120, 7700);
    jump_time_ = Box(this, "lblJumpTime", 960, 7680, 1215);
    jump_time_->setToolTip(QStringLiteral(
        "Type the starttime in bars:beats:ticks to jump to (or just the barnumber)."));
    connect(jump_time_, &EventCell::pressed, this, [this] {
        // Only the kind differs from a cell target. The row and column keep their defaults, since
        // the jump box belongs to no row.
        TextEdit(jump_time_, {EditTarget::Kind::Jump, 0, Column::StartTime});
    });

    auto* help = ImageButton(this, "btnHelp", HelpPicture(), 2280, 7560, QStringLiteral("Help"));
    connect(help, &QToolButton::clicked, this, &frmSeqEvents::HelpPressed);
    auto* close = ImageButton(this, "Image1", ClosePicture(), 3120, 7560, QStringLiteral("Close"));
    connect(close, &QToolButton::clicked, this, &frmSeqEvents::ClosePressed);
    // Play has no tooltip. Its "tag" property, not its picture, decides whether a click plays or
    // stops.
    play_ = ImageButton(this, "btnPlay", PlayPicture(), 3960, 7560, QString());
    connect(play_, &QToolButton::clicked, this, &frmSeqEvents::PlayClicked);
    // These two labels stay hidden. They only hold the pictures that SetPlayTag copies onto the
    // play button.
    image_play_ = new QLabel(this);
    image_play_->setObjectName(QStringLiteral("imagePLay"));
    image_play_->setPixmap(PlayPicture());
    image_play_->hide();
    image_stop_ = new QLabel(this);
    image_stop_->setObjectName(QStringLiteral("imageStop"));
    image_stop_->setPixmap(StopPicture());
    image_stop_->hide();

    BarCaption(this, QStringLiteral("Bar playing"), 4920, 7655);
    bar_ = Box(this, "lblBar", 6000, 7635, 900);

    port_out_ = new QComboBox(this);
    port_out_->setObjectName(QStringLiteral("Portout"));
    port_out_->setGeometry(TwipsToPixels(3960), TwipsToPixels(8040), TwipsToPixels(4095), 22);
    // The index is the row in the list FillPortList filled, passed straight to the ports. Focus
    // then leaves the list for the controller type list.
    connect(port_out_, &QComboBox::activated, this, [this](int index) {
        ports_.SetCurrentOutPort(index);
        controller_type_->setFocus();
    });

    BarCaption(this, QStringLiteral("MIDI file type:"), 9120, 7700);
    file_type_ = new QComboBox(this);
    file_type_->setObjectName(QStringLiteral("FileType"));
    file_type_->addItems({QStringLiteral("0"), QStringLiteral("1")});
    file_type_->setGeometry(TwipsToPixels(10560), TwipsToPixels(7635), TwipsToPixels(735), 22);
    connect(file_type_, &QComboBox::activated, this,
            [this](int index) { page_.SetFileType(index); });

    BarCaption(this, QStringLiteral("Division:"), 9600, 8060);
    division_ = Box(this, "lblDivision", 10560, 8040, 735);
    connect(division_, &EventCell::pressed, this, [this] {
        TextEdit(division_, {EditTarget::Kind::Division, 0, Column::StartTime});
    });
    // Reaching these lists by keyboard ends an open edit, as a press elsewhere does.
    for (QComboBox* list : {port_out_, file_type_})
        list->setFocusPolicy(Qt::StrongFocus);
}

// The search box, under the jump box.
void frmSeqEvents::CreateSearch() {
    BarCaption(this, QStringLiteral("Find:"), 120, 8060);
    find_ = new QLineEdit(this);
    find_->setObjectName(QStringLiteral("txtFind"));
    find_->setGeometry(TwipsToPixels(960), TwipsToPixels(8040), TwipsToPixels(2900), 22);
    find_->setPlaceholderText(QStringLiteral("text, type or value"));
    find_->setToolTip(
        QStringLiteral("Enter finds the next event whose type or values show this text "
                       "(Shift+Enter the one before; Ctrl+F comes here, F3 finds again)."));
    find_->setClearButtonEnabled(true);
    connect(find_, &QLineEdit::textEdited, this, [this] { find_->setPalette(QPalette()); });
}

// Enter and F3 find, Escape goes back to the rows, and the list's movement keys move the rows;
// every other key is typed.
bool frmSeqEvents::SearchKey(QKeyEvent* event) {
    // Returning true means the key was handled here. False lets the line edit type it.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Shift turns Enter into a backward search.
        Find(event->modifiers() & Qt::ShiftModifier);
        return true;
    }
    if (key == Qt::Key_Escape) {
        setFocus();
        return true;
    }
    if (IsNavigationKey(key) || event->matches(QKeySequence::FindNext) ||
        event->matches(QKeySequence::FindPrevious)) {
        // F3, Shift+F3 and the movement keys reach the rows as if pressed there. PreviewKey's
        // answer then decides whether the box still sees the key.
        return PreviewKey(event);
    }
    return false;
}

void frmSeqEvents::Find(bool backward) {
    if (read_only_) return;  // the chain may be changing on another thread
    // Any open edit is left before the search moves the page.
    LeaveEditors();
    const bool found = page_.FindNext(ToUtf8(find_->text()), backward);
    // A default palette clears an earlier red. Typing in the box clears it too, so the red lasts
    // until the text next changes.
    QPalette colours;
    // A box that turns red says there is no such event (or nothing to look for).
    if (!found) colours.setColor(QPalette::Base, QColor(255, 204, 204));
    find_->setPalette(colours);
    ShowPage();
}

void frmSeqEvents::FillPortList() {
    const OutPortListing listing = ListOutPorts(ports_);
    // The list is rebuilt from the ports each time. When selected is negative, the first item
    // stays current, as a combo box makes it on filling.
    port_out_->clear();
    for (const std::string& item : listing.items)
        port_out_->addItem(QString::fromStdString(item));
    if (listing.selected >= 0) port_out_->setCurrentIndex(listing.selected);
}

void frmSeqEvents::SetPlayTag(const QString& tag) {
    play_->setProperty("tag", tag);
    // Any tag other than "Stop" shows the play picture.
    const QLabel* picture = tag == QStringLiteral("Stop") ? image_stop_ : image_play_;
    play_->setIcon(QIcon(picture->pixmap()));
}

// Playing goes on after the click; PlaybackStopped puts the button back.
void frmSeqEvents::PlayClicked() {
    LeaveEditors();
    // With "Play" showing: a player still stopping ignores the click. A silence reason is shown
    // and nothing plays. Otherwise the button turns to Stop and the page is marked as playing
    // before Play is asked.
    if (play_->property("tag").toString() == QStringLiteral("Play")) {
        if (player_.Playing()) return;  // still stopping
        const std::string silent = SilenceReason(ports_);
        // The banner is given the reason even when it is empty.
        note_->Say(ToQString(silent));
        if (!silent.empty()) return;
        SetPlayTag(QStringLiteral("Stop"));
        page_.SetPlaying(true);
        if (player_.Play(chain_, *this)) {
            emit playingChanged(chain_, true);
            return;
        }
        // When Play fails, the page is unmarked and control falls through to put the button back
        // to Play.
        page_.SetPlaying(false);
    }
    SetPlayTag(QStringLiteral("Play"));
    // A "Stop" tag, or a failed start, ends up here.
    player_.Stop();
}

void frmSeqEvents::ClosePressed() {
    LeaveEditors();
    // The window is accepted only after the player has been stopped and waited for.
    player_.StopAndWait();
    accept();
}

void frmSeqEvents::HelpPressed() {
    LeaveEditors();
    // An empty help callback makes the button do nothing beyond leaving the editors.
    if (open_help_) open_help_(kEventListHelpTopic);
}

int32_t frmSeqEvents::PlaybackStartTick() {
    // The player asks for its start tick through PlaybackView, and the page answers from its own
    // state.
    return page_.PlaybackStartTick();
}

void frmSeqEvents::ShowPlayingBar(int64_t measure) {
    // The measure is shown as a plain number, for example "12".
    bar_->setText(QString::number(measure));
}

void frmSeqEvents::PlaybackStopped() {
    // This undoes what PlayClicked set: the tag, the bar text and the page's playing mark. It then
    // redraws the page and signals false, pairing the true sent when playing began.
    SetPlayTag(QStringLiteral("Play"));
    bar_->clear();
    page_.PlaybackStopped();
    ShowPage();
    emit playingChanged(chain_, false);
}

}  // namespace elq::ui
