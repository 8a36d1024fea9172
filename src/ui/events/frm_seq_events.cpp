#include "ui/events/frm_seq_events.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "base/prompts.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "ui/events/event_cell.h"
#include "ui/events/in_place_editor.h"
#include "ui/main/qt_text.h"
#include "ui/main/twips.h"

namespace elq::ui {

namespace {

const QColor kBackground(207, 223, 239);
const QColor kCursorRow(221, 221, 221);

struct ColumnLayout {
    const char* heading;
    const char* name;
    int width;  // twips
    const char* tooltip;
};

constexpr std::array<ColumnLayout, kColumns> kColumnLayout = {{
    {"start time", "lblStartTime", 1335, "Start time in bars:beats:ticks"},
    {"track", "lblTrack", 495, nullptr},
    {"chan", "lblChannel", 495, nullptr},
    {"type", "lblType", 1095, nullptr},
    {"values", "lblValue1", 2535, nullptr},
    {nullptr, "lblValue2", 495, nullptr},
    {"length", "lblLength", 1335, "Length in beats:ticks"},
}};

constexpr int kRowsLeft = 120;
constexpr int kHeadingTop = 105;
constexpr int kRowsTop = 360;
constexpr int kRowHeight = 255;

struct FilterSwitch {
    const char* name;
    const char* caption;
    bool EventFilter::*setting;
};

constexpr std::array<FilterSwitch, 14> kSwitches = {{
    {"chkNote", "Notes", &EventFilter::ShowNotes},
    {"chkController", "Controllers", &EventFilter::ShowControllers},
    {"chkPatch", "Patches", &EventFilter::ShowPatches},
    {"chkPolyAft", "Poly aftertouch", &EventFilter::ShowPolyAftertouch},
    {"chkChanAft", "Channel aftertouch", &EventFilter::ShowChannelAftertouch},
    {"chkPitchBend", "Pitch bend", &EventFilter::ShowPitchBend},
    {"chkSysEx", "System Exclusive", &EventFilter::ShowSysEx},
    {"chkTrackName", "Track name", &EventFilter::ShowTrackName},
    {"chkTempo", "Tempo", &EventFilter::ShowTempo},
    {"chkTimeSig", "Time signature", &EventFilter::ShowTimeSignature},
    {"chkText", "Text", &EventFilter::ShowText},
    {"chkCopyright", "Copyright", &EventFilter::ShowCopyright},
    {"chkLyric", "Lyrics", &EventFilter::ShowLyrics},
    {"chkMarker", "Marker", &EventFilter::ShowMarker},
}};

QComboBox* NumberList(QWidget* parent, const char* name, int first, int last) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItem(QStringLiteral("All"));
    for (int n = first; n <= last; ++n)
        list->addItem(QString::number(n));
    return list;
}

// Adds the numbers up to last that the list does not hold yet.
void ExtendNumberList(QComboBox* list, int first, int last) {
    for (int n = first + list->count() - 1; n <= last; ++n)
        list->addItem(QString::number(n));
}

// "All" is item 0; item i stands for first + i - 1.
int ListFilter(const QComboBox* list, int first) {
    const int index = list->currentIndex();
    return index <= 0 ? EventFilter::kAll : first + index - 1;
}

void SelectFilter(QComboBox* list, int value, int first) {
    list->setCurrentIndex(value == EventFilter::kAll ? 0 : value - first + 1);
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

FrmSeqEvents::FrmSeqEvents(const EventListContext& c, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      store_(c.store),
      chain_(c.chain),
      ports_(c.ports),
      patch_names_(c.patchNames),
      prompts_(c.prompts),
      open_help_(c.openHelp),
      page_(c.store, c.chain, c.filter, c.patchNames, c.history),
      player_(c.player) {
    setObjectName(QStringLiteral("frmSeqEvents"));
    setWindowTitle(QStringLiteral("Edit events"));
    setFixedSize(TwipsToPixels(11430), TwipsToPixels(8550));
    setFocusPolicy(Qt::StrongFocus);
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    createRows();
    createFilterPanel();
    createBottomBar();
    createInPlaceEditors();
    previewKeysOfChildren();
}

FrmSeqEvents::~FrmSeqEvents() {
    player_.StopAndWait();
}

EventCell* FrmSeqEvents::Cell(int row, Column column) const {
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void FrmSeqEvents::createRows() {
    // The narrow columns' headings fit only in a plain face.
    QFont headingFont = font();
    headingFont.setPointSizeF(headingFont.pointSizeF() - 0.5);
    int x = TwipsToPixels(kRowsLeft);
    for (int c = 0; c < kColumns; ++c) {
        const ColumnLayout& layout = kColumnLayout[static_cast<size_t>(c)];
        const int width = TwipsToPixels(layout.width);
        if (layout.heading != nullptr) {
            const bool spansValues = c == static_cast<int>(Column::Value1);
            auto* heading = new QLabel(QString::fromLatin1(layout.heading), this);
            heading->setAlignment(Qt::AlignCenter);
            heading->setFont(headingFont);
            heading->setGeometry(
                x, TwipsToPixels(kHeadingTop),
                spansValues ? width + TwipsToPixels(kColumnLayout[5].width) : width,
                TwipsToPixels(kRowHeight));
        }
        for (int row = 0; row < kRows; ++row) {
            auto* cell = new EventCell(this);
            cell->setObjectName(QString::fromLatin1(layout.name));
            cell->setProperty("index", row);
            if (layout.tooltip != nullptr) cell->setToolTip(QString::fromLatin1(layout.tooltip));
            cell->setGeometry(x, TwipsToPixels(kRowsTop + row * kRowHeight), width,
                              TwipsToPixels(kRowHeight));
            const auto column = static_cast<Column>(c);
            connect(cell, &EventCell::pressed, this, [this, row] { CellPressed(row); });
            connect(cell, &EventCell::doubleClicked, this,
                    [this, row, column] { CellDoubleClicked(row, column); });
            cells_[static_cast<size_t>(row)][static_cast<size_t>(c)] = cell;
        }
        x += width;
    }
}

void FrmSeqEvents::createFilterPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Include:"), this);
    panel->setGeometry(TwipsToPixels(8040), TwipsToPixels(60), TwipsToPixels(3270),
                       TwipsToPixels(7350));
    constexpr int kLeft = 10;
    Caption(panel, QStringLiteral("Tracks"), kLeft, 22);
    track_ = NumberList(panel, "Track", 1, 127);
    track_->setGeometry(kLeft + 64, 18, 80, 22);
    Caption(panel, QStringLiteral("Channels"), kLeft, 50);
    channel_ = NumberList(panel, "Channel", 1, 16);
    channel_->setGeometry(kLeft + 64, 46, 80, 22);
    int y = 82;
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        auto* check = new QCheckBox(QString::fromLatin1(kSwitches[i].caption), panel);
        check->setObjectName(QString::fromLatin1(kSwitches[i].name));
        check->setGeometry(kLeft, y, i == 1 ? 100 : 190, 20);
        connect(check, &QCheckBox::clicked, this, &FrmSeqEvents::FilterEvents);
        checks_[i] = check;
        if (i == 1) {
            controller_type_ = NumberList(panel, "ControllerType", 0, 127);
            controller_type_->setGeometry(kLeft + 108, y - 1, 80, 22);
        }
        y += 22;
    }
    auto* meta = new QCheckBox(QStringLiteral("Other meta events"), panel);
    meta->setObjectName(QStringLiteral("chkMeta"));
    meta->setGeometry(kLeft, y, 190, 20);
    connect(meta, &QCheckBox::clicked, this, &FrmSeqEvents::FilterEvents);
    auto* reset = new QPushButton(QStringLiteral("Default"), panel);
    reset->setObjectName(QStringLiteral("btnDefault"));
    reset->setAutoDefault(false);
    reset->setGeometry(kLeft + 50, y + 36, 90, 26);
    connect(reset, &QPushButton::clicked, this, &FrmSeqEvents::DefaultFilter);
    for (QComboBox* list : {track_, channel_, controller_type_})
        connect(list, &QComboBox::activated, this, &FrmSeqEvents::FilterEvents);
}

// Every control but the text editor passes its key presses through the window first.
void FrmSeqEvents::previewKeysOfChildren() {
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child != text_) child->installEventFilter(this);
    }
}

void FrmSeqEvents::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void FrmSeqEvents::activate() {
    if (!activated_ && parentWidget() != nullptr) {
        move(parentWidget()->window()->geometry().center() - rect().center());
    }
    activated_ = true;
    ExtendNumberList(track_, 1, TrackListLength(store_, chain_));
    DisplayFilterValues();
    SetPlayTag(Playing() ? QStringLiteral("Stop") : QStringLiteral("Play"));
    page_.Activate();
    FillPortList();
    file_type_->setCurrentIndex(page_.FileType() == 1 ? 1 : 0);
    ShowPage();
    setWindowTitle(QStringLiteral("Edit events - chain %1").arg(chain_));
}

void FrmSeqEvents::ShowPage() {
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    jump_time_->setText(ToQString(page_.JumpText()));
    division_->setText(ToQString(page_.DivisionText()));
    if (const std::string failure = page_.TakeFailure(); !failure.empty())
        prompts_.ShowMessage(failure, "");
}

void FrmSeqEvents::ShowRow(int row) {
    const EventRow& r = page_.Row(row);
    const Rgb rgb = ColorOf(r.color);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, row == page_.CursorLine() ? kCursorRow : QColor(Qt::white));
    colours.setColor(QPalette::WindowText, QColor(rgb.r, rgb.g, rgb.b));
    for (int c = 0; c < kColumns; ++c) {
        EventCell* cell = Cell(row, static_cast<Column>(c));
        cell->setText(ToQString(r.cells[static_cast<size_t>(c)]));
        if (cell->palette() != colours) cell->setPalette(colours);
    }
}

void FrmSeqEvents::DisplayFilterValues() {
    filter_lock_ = true;
    const EventFilter& f = page_.Filter();
    for (size_t i = 0; i < kSwitches.size(); ++i)
        checks_[i]->setChecked(f.*kSwitches[i].setting);
    findChild<QCheckBox*>(QStringLiteral("chkMeta"))->setChecked(f.ShowOtherMeta);
    SelectFilter(track_, f.TrackFilter, 1);
    SelectFilter(channel_, f.ChannelFilter, 0);
    SelectFilter(controller_type_, f.ControllerFilter, 0);
    filter_lock_ = false;
}

void FrmSeqEvents::FilterEvents() {
    if (filter_lock_) return;
    filter_lock_ = true;
    LeaveEditors();
    EventFilter chosen;
    for (size_t i = 0; i < kSwitches.size(); ++i)
        chosen.*kSwitches[i].setting = checks_[i]->isChecked();
    chosen.ShowOtherMeta = findChild<QCheckBox*>(QStringLiteral("chkMeta"))->isChecked();
    chosen.TrackFilter = ListFilter(track_, 1);
    chosen.ChannelFilter = ListFilter(channel_, 0);
    chosen.ControllerFilter = ListFilter(controller_type_, 0);
    page_.FilterEvents(chosen);
    ShowPage();
    filter_lock_ = false;
    controller_type_->setFocus();
}

void FrmSeqEvents::DefaultFilter() {
    LeaveEditors();
    page_.DefaultFilter();
    DisplayFilterValues();
    ShowPage();
    controller_type_->setFocus();
}

bool FrmSeqEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    if (PreviewKey(static_cast<QKeyEvent*>(event))) return true;
    // The filter and port lists change by mouse only.
    const bool mouseOnly = watched == track_ || watched == channel_ ||
                           watched == controller_type_ || watched == port_out_;
    return mouseOnly || QDialog::eventFilter(watched, event);
}

void FrmSeqEvents::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the window: only its close button does, which stops playback.
    if (!PreviewKey(event) && event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}

bool FrmSeqEvents::PreviewKey(QKeyEvent* event) {
    const int key = event->key();
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        LeaveEditors();
        if (event->matches(QKeySequence::Undo) ? page_.UndoEdit() : page_.RedoEdit()) ShowPage();
        return true;
    }
    if (!IsNavigationKey(key) && key != Qt::Key_Insert && key != Qt::Key_Delete) return false;
    LeaveEditors();
    NavigationKey(key);
    return true;
}

void FrmSeqEvents::NavigationKey(int key) {
    switch (key) {
        case Qt::Key_Down:
            page_.KeyDown();
            break;
        case Qt::Key_Up:
            page_.KeyUp();
            break;
        case Qt::Key_PageDown:
            page_.KeyPageDown();
            break;
        case Qt::Key_PageUp:
            page_.KeyPageUp();
            break;
        case Qt::Key_Insert:
            page_.KeyInsert();
            break;
        case Qt::Key_Delete:
            page_.KeyDelete();
            break;
        default:
            return;
    }
    ShowPage();
}

void FrmSeqEvents::CellPressed(int row) {
    LeaveEditors();
    page_.SetCursor(row);
    ShowPage();
}

void FrmSeqEvents::mousePressEvent(QMouseEvent* event) {
    LeaveEditors();
    QDialog::mousePressEvent(event);
}

// Every press and navigation key first commits an open text edit and hides the lists.
void FrmSeqEvents::LeaveEditors() {
    FinishText();
    HideLists();
}

void FrmSeqEvents::closeEvent(QCloseEvent* event) {
    player_.StopAndWait();
    QDialog::closeEvent(event);
}

void FrmSeqEvents::reject() {
    player_.StopAndWait();
    QDialog::reject();
}

void ExecEventList(const EventListContext& context, QWidget* parent) {
    FrmSeqEvents window(context, parent);
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
}

}  // namespace elq::ui

#include "moc_frm_seq_events.cpp"
