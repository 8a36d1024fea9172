/*
 * A Qt dialog that shows a chain's events as a grid of label cells, one grid row per row of the
 * EventPage it owns, beside a filter panel, a vertical scroll bar, a search box and a bottom bar.
 * Keys reach PreviewKey through eventFilter or keyPressEvent, then EditKey or NavigationKey; mouse
 * presses reach CellPressed, and scroll bar actions reach ScrollAction. Each of these commits open
 * editors with LeaveEditors, calls one page_ method and then ShowPage, which copies every row, the
 * scroll bar, jump time, division and title from the page. LayOut sizes rows and columns from the
 * window size. While read-only, the controls are frozen and the page is left alone.
 */
#include "ui/events/frm_seq_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "base/prompts.h"
#include "chains/chain_store.h"
#include "chains/musical_time.h"
#include "chains/smf_writer.h"
#include "midi/output_ports.h"
#include "ui/events/event_cell.h"
#include "ui/events/in_place_editor.h"
#include "ui/main/key_bindings.h"
#include "ui/main/note_banner.h"
#include "ui/main/qt_text.h"
#include "ui/main/screen_fit.h"
#include "ui/main/twips.h"
#include "ui/main/window_size_setting.h"

namespace elq::ui {

namespace {

const QColor kBackground(207, 223, 239);
// ShowRow picks white, kCursorRow, kSelectedRow or kCursorInSelection according to whether the row
// is the cursor row and whether it is selected.
const QColor kCursorRow(221, 221, 221);
const QColor kSelectedRow(184, 208, 236);
const QColor kCursorInSelection(158, 186, 222);

// The window's starting size, which is also its smallest.
constexpr int kWidth = 11430;
constexpr int kHeight = 8550;
// Widgets at or right of this x (in twips) keep their distance from the right edge; see
// AnchorControls.
constexpr int kFilterPanelLeft = 8040;
// Widgets at or below this y move with the bottom edge as the window grows.
constexpr int kBottomBarTop = 7500;

// One entry per Column, in column order. A null heading means the column has no heading of its
// own: the second value column sits under the first's heading, which LayOut widens to span both.
struct ColumnLayout {
    const char* heading;
    const char* name;
    int width;  // twips
    const char* tooltip;
};

// Indexed by the Column value, so the order of entries must follow the Column enum.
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
// Each whole row height of extra window height adds one visible row in LayOut.
constexpr int kRowHeight = 255;

// A pointer to an EventFilter bool, so DisplayFilterValues and FilterEvents copy every switch with
// one loop in each direction.
struct FilterSwitch {
    const char* name;
    const char* caption;
    bool EventFilter::*setting;
};

// Index 1 (Controllers) is special in CreateFilterPanel: its box is narrower and the
// controller-type list sits beside it.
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

// Item 0 is "All", followed by first..last.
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
    // count() - 1 numbers are already present. Example: first 1 and 128 items (All, 1..127),
    // extended to 130, adds 128, 129 and 130. Nothing is added when last is smaller, and items are
    // never removed.
    for (int n = first + list->count() - 1; n <= last; ++n)
        list->addItem(QString::number(n));
}

// "All" is item 0; item i stands for first + i - 1.
int ListFilter(const QComboBox* list, int first) {
    const int index = list->currentIndex();
    // Index -1 (no current item) also reads as all. Example: channel list with first 0, index 3,
    // gives channel 2.
    return index <= 0 ? EventFilter::kAll : first + index - 1;
}

void SelectFilter(QComboBox* list, int value, int first) {
    // The inverse of ListFilter: channel 2 with first 0 selects index 3.
    list->setCurrentIndex(value == EventFilter::kAll ? 0 : value - first + 1);
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

}  // namespace

// clipboard_ refers to the shared clipboard when the context gives one, otherwise to this window's
// own_clipboard_.
frmSeqEvents::frmSeqEvents(const EventListContext& c, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      store_(c.store),
      chain_(c.chain),
      last_filter_(c.filter),
      filter_(c.filter),
      ports_(c.ports),
      patch_names_(c.patchNames),
      prompts_(c.prompts),
      open_help_(c.openHelp),
      page_(c.store, c.chain, filter_, c.patchNames, c.history, c.middleC),
      player_(c.player),
      clipboard_(c.clipboard != nullptr ? *c.clipboard : own_clipboard_),
      config_folder_(c.configFolder) {
    setObjectName(QStringLiteral("frmSeqEvents"));
    setWindowTitle(QStringLiteral("Edit events"));
    setMinimumSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight));
    resize(minimumSize());
    setSizeGripEnabled(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette background = palette();
    background.setColor(QPalette::Window, kBackground);
    setPalette(background);
    setAutoFillBackground(true);
    // Order matters: AnchorControls records the positions of the controls made before it, so the
    // scroll bar and in-place editors created after it are not anchored. PreviewKeysOfChildren
    // hooks every control made up to then.
    CreateRows();
    CreateFilterPanel();
    CreateBottomBar();
    CreateSearch();
    AnchorControls();
    CreateScrollBar();
    CreateInPlaceEditors();
    PreviewKeysOfChildren();
    // Made after PreviewKeysOfChildren, so the banner gets no key hook.
    note_ = new NoteBanner(this);
    RestoreSize();
    // Runs last because it reads scroll_, jump_time_, find_, port_out_ and note_.
    LayOut();
}

frmSeqEvents::~frmSeqEvents() {
    // Playback is stopped and waited for before the window is torn down.
    player_.StopAndWait();
}

EventCell* frmSeqEvents::Cell(int row, Column column) const {
    // row must be below cells_.size(); there is no range check.
    return cells_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// The headings; the cells are made by EnsureCellRows and placed by LayOut.
void frmSeqEvents::CreateRows() {
    // The narrow columns' headings fit only in a plain face.
    QFont headingFont = font();
    // Half a point smaller than the window's font.
    headingFont.setPointSizeF(headingFont.pointSizeF() - 0.5);
    for (int c = 0; c < kColumns; ++c) {
        const ColumnLayout& layout = kColumnLayout[static_cast<size_t>(c)];
        if (layout.heading == nullptr) continue;
        auto* heading = new QLabel(QString::fromLatin1(layout.heading), this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setFont(headingFont);
        headings_[static_cast<size_t>(c)] = heading;
    }
    // The first kRows rows of cells; LayOut adds more as the window grows taller.
    EnsureCellRows(kRows);
}

void frmSeqEvents::EnsureCellRows(int rows) {
    // Starts at the current row count and only adds. Cells are never removed, so a shrinking
    // window merely hides the extra rows.
    for (int row = static_cast<int>(cells_.size()); row < rows; ++row) {
        std::array<EventCell*, kColumns>& cells = cells_.emplace_back();
        for (int c = 0; c < kColumns; ++c) {
            const ColumnLayout& layout = kColumnLayout[static_cast<size_t>(c)];
            auto* cell = new EventCell(this);
            cell->setObjectName(QString::fromLatin1(layout.name));
            // The "index" property marks a widget as a cell: eventFilter uses it to route the
            // wheel, and AnchorControls uses it to skip cells.
            cell->setProperty("index", row);
            if (layout.tooltip != nullptr) cell->setToolTip(QString::fromLatin1(layout.tooltip));
            const auto column = static_cast<Column>(c);
            connect(cell, &EventCell::pressed, this,
                    [this, row](Qt::KeyboardModifiers modifiers) { CellPressed(row, modifiers); });
            connect(cell, &EventCell::doubleClicked, this,
                    [this, row, column] { CellDoubleClicked(row, column); });
            // Routes this cell's wheel and key events through eventFilter.
            cell->installEventFilter(this);
            // Below the in-place editors, which are laid over the cells.
            cell->lower();
            cells[static_cast<size_t>(c)] = cell;
        }
    }
}

// Wide enough for any bar up to 32767 in the cells' bold face.
int frmSeqEvents::TimeTextWidth() const {
    QFont bold = font();
    bold.setBold(true);
    // The widest time text in bold plus an 8 px margin.
    return QFontMetrics(bold).horizontalAdvance(QStringLiteral("32767:12:0000")) + 8;
}

// The starting widths, the time columns widened to show every bar; the first value column
// takes what is left over, more as the window grows.
std::array<int, kColumns> frmSeqEvents::ColumnWidths(int available) const {
    std::array<int, kColumns> widths{};
    int others = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        widths[c] = TwipsToPixels(kColumnLayout[c].width);
        const auto column = static_cast<Column>(c);
        if (column == Column::StartTime || column == Column::Length)
            widths[c] = std::max(widths[c], TimeTextWidth());
        if (column != Column::Value1) others += widths[c];
    }
    const size_t value1 = static_cast<size_t>(Column::Value1);
    // Value1 gets what remains, never less than half its starting width. Example: available 600
    // and others 450 gives 150; with others 700 it stays at half.
    widths[value1] = std::max(available - others, widths[value1] / 2);
    return widths;
}

void frmSeqEvents::LayOut() {
    // Growth beyond the starting size; the minimum size keeps it from going negative, and dy is
    // clamped below anyway.
    const int dx = width() - TwipsToPixels(kWidth);
    const int dy = height() - TwipsToPixels(kHeight);
    const int rowHeight = TwipsToPixels(kRowHeight);
    // One extra row per whole row height of growth. Example: rowHeight 17 and dy 40 add two rows.
    const int rows = kRows + std::max(dy, 0) / rowHeight;
    EnsureCellRows(rows);
    const int left = TwipsToPixels(kRowsLeft);
    const int scrollWidth = scroll_->sizeHint().width();
    // Room for the columns runs from the rows' left edge to the filter panel, grown by dx, less
    // the scroll bar and a 2 px gap.
    const int available = TwipsToPixels(kFilterPanelLeft) + dx - left - scrollWidth - 2;
    const std::array<int, kColumns> widths = ColumnWidths(available);
    int x = left;
    for (int c = 0; c < kColumns; ++c) {
        const int w = widths[static_cast<size_t>(c)];
        if (QLabel* heading = headings_[static_cast<size_t>(c)]) {
            const bool spansValues = c == static_cast<int>(Column::Value1);
            // Index 5 is Value2 in kColumnLayout, so the Value1 heading covers both value columns.
            heading->setGeometry(x, TwipsToPixels(kHeadingTop), spansValues ? w + widths[5] : w,
                                 rowHeight);
        }
        for (int row = 0; row < static_cast<int>(cells_.size()); ++row) {
            EventCell* cell = Cell(row, static_cast<Column>(c));
            cell->setGeometry(x, TwipsToPixels(kRowsTop) + row * rowHeight, w, rowHeight);
            // Cells beyond the current row count remain but are hidden.
            cell->setVisible(row < rows);
        }
        x += w;
    }
    scroll_->setGeometry(x + 1, TwipsToPixels(kRowsTop), scrollWidth, rows * rowHeight);
    // The jump box shows any bar as well.
    const int jumpGrowth = std::max(0, TimeTextWidth() - TwipsToPixels(1215));
    jump_time_->resize(TwipsToPixels(1215) + jumpGrowth, jump_time_->height());
    for (const Anchored& a : anchored_) {
        const int moveX = (a.right ? dx : 0) + (a.afterJump ? jumpGrowth : 0);
        // Moves from the remembered starting place, not the current position, so repeated layouts
        // do not add up.
        a.widget->move(a.place +
                       QPoint(moveX, a.place.y() >= TwipsToPixels(kBottomBarTop) ? dy : 0));
    }
    // The search box stretches to 8 px short of the port list.
    find_->resize(port_out_->x() - find_->x() - 8, find_->height());
    note_->FitParent();
    // Read-only, the chain may be changing on another thread: the rows wait for its end.
    if (read_only_) return;
    // The page learns the new row count, and is shown again only once the window has been shown.
    page_.SetRowCount(rows);
    if (activated_) ShowPage();
}

// Everything below the rows keeps its distance from the bottom edge; the filter panel and the
// file type and division keep theirs from the right edge.
void frmSeqEvents::AnchorControls() {
    // Must run once, after the controls exist and before any resize, because it records their
    // positions at the starting size.
    const int panelLeft = TwipsToPixels(kFilterPanelLeft);
    const int barTop = TwipsToPixels(kBottomBarTop);
    const int jumpRight = jump_time_->geometry().right();
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->property("index").isValid()) continue;
        const QPoint place = widget->pos();
        const bool below = place.y() >= barTop;
        // Right-anchored: far right of the panel's left edge anywhere, or at or past it above the
        // bottom bar. afterJump: bottom-bar widgets not right-anchored that lie past the jump box.
        const bool right =
            place.x() >= panelLeft + TwipsToPixels(1000) || (!below && place.x() >= panelLeft);
        if (!below && !right) continue;
        anchored_.push_back({widget, place, right, below && !right && place.x() > jumpRight});
    }
}

void frmSeqEvents::CreateScrollBar() {
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("scrEvents"));
    scroll_->setFocusPolicy(Qt::NoFocus);
    // actionTriggered covers clicks, steps and drags. sliderReleased resyncs the thumb after a
    // drag, because ShowScrollBar does nothing while the slider is down.
    connect(scroll_, &QScrollBar::actionTriggered, this, &frmSeqEvents::ScrollAction);
    connect(scroll_, &QScrollBar::sliderReleased, this, &frmSeqEvents::ShowScrollBar);
}

void frmSeqEvents::RestoreSize() {
    const std::optional<WindowSize> kept = ReadWindowSize(config_folder_, kEventListSizeFileName);
    if (!kept) return;
    const QRect area = AvailableAreaFor(*this, geometry());
    // The kept size is fitted into the available screen area, so a size from a larger screen still
    // fits.
    resize(FitInside(QRect(0, 0, kept->width, kept->height), area).size());
    if (kept->maximised) setWindowState(windowState() | Qt::WindowMaximized);
}

void frmSeqEvents::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// Closing by any way keeps the size for the next opening.
void frmSeqEvents::done(int result) {
    // With no config folder, nothing is written.
    if (!config_folder_.empty()) {
        const bool maximised = isMaximized();
        // When maximised, the normal size is kept together with the flag, so the next opening can
        // restore both.
        QSize size = maximised ? normalGeometry().size() : this->size();
        if (size.isEmpty()) size = minimumSize();
        // A size that is not kept costs the next opening its size, nothing more.
        static_cast<void>(WriteWindowSize(config_folder_, kEventListSizeFileName,
                                          {size.width(), size.height(), maximised}));
    }
    QDialog::done(result);
}

void frmSeqEvents::CreateFilterPanel() {
    auto* panel = new QGroupBox(QStringLiteral("Include:"), this);
    // Its left edge equals kFilterPanelLeft, so AnchorControls anchors it to the right edge.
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
        // The Controllers box is narrower, leaving room for the controller-type list at kLeft +
        // 108.
        check->setGeometry(kLeft, y, i == 1 ? 100 : 190, 20);
        connect(check, &QCheckBox::clicked, this, &frmSeqEvents::FilterEvents);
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
    connect(meta, &QCheckBox::clicked, this, &frmSeqEvents::FilterEvents);
    auto* reset = new QPushButton(QStringLiteral("&Default"), panel);
    reset->setObjectName(QStringLiteral("btnDefault"));
    reset->setAutoDefault(false);
    reset->setGeometry(kLeft + 50, y + 36, 90, 26);
    connect(reset, &QPushButton::clicked, this, &frmSeqEvents::DefaultFilter);
    for (QComboBox* list : {track_, channel_, controller_type_})
        connect(list, &QComboBox::activated, this, &frmSeqEvents::FilterEvents);
}

// Every control but the text editor passes its key presses through the window first.
void frmSeqEvents::PreviewKeysOfChildren() {
    for (QWidget* child : findChildren<QWidget*>()) {
        // text_ gets no hook, so its keys reach the editor directly.
        if (child != text_) child->installEventFilter(this);
    }
}

void frmSeqEvents::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void frmSeqEvents::activate() {
    if (!activated_ && parentWidget() != nullptr && !isMaximized()) {
        // Only the first showing centres the window on its parent's window, and not when
        // maximised.
        move(parentWidget()->window()->geometry().center() - rect().center());
    }
    activated_ = true;
    // The track list grows to the chain's track count before the filter values are shown, so
    // SelectFilter finds the index.
    ExtendNumberList(track_, 1, TrackListLength(store_, chain_));
    DisplayFilterValues();
    SetPlayTag(Playing() ? QStringLiteral("Stop") : QStringLiteral("Play"));
    page_.Activate();
    FillPortList();
    // Index 1 for file type 1, index 0 for any other type.
    file_type_->setCurrentIndex(page_.FileType() == 1 ? 1 : 0);
    ShowPage();
}

void frmSeqEvents::ShowPage() {
    // Every row is repainted on each call.
    for (int row = 0; row < page_.RowCount(); ++row)
        ShowRow(row);
    ShowScrollBar();
    jump_time_->setText(ToQString(page_.JumpText()));
    division_->setText(ToQString(page_.DivisionText()));
    ShowTitle();
    emit chainShown(chain_);
    // TakeFailure hands over the page's failure text, which is then shown once.
    if (const std::string failure = page_.TakeFailure(); !failure.empty())
        prompts_.ShowMessage(failure, "");
}

void frmSeqEvents::ShowTitle() {
    // Read-only, the header is another thread's: the title stays as it was.
    if (read_only_) return;
    // A "*" after the chain number marks a changed chain.
    const bool changed = store_.Header(chain_).Changed;
    setWindowTitle(QStringLiteral("Edit events - chain %1%2").arg(chain_).arg(changed ? "*" : ""));
}

void frmSeqEvents::SetReadOnly(const QString& why) {
    const bool readOnly = !why.isEmpty();
    note_->Say(why);
    // The banner text is updated even when the mode stays the same.
    if (readOnly == read_only_) return;
    if (readOnly) {
        // Open edits are committed before the controls freeze. The banner, Image1 and the help
        // button are passed to Freeze with the other widgets.
        LeaveEditors();
        read_only_ = true;
        frozen_.Freeze(*this, {note_, findChild<QWidget*>(QStringLiteral("Image1")),
                               findChild<QWidget*>(QStringLiteral("btnHelp"))});
        return;
    }
    read_only_ = false;
    // After thawing, FollowChain reloads the page, since the chain may have changed meanwhile.
    frozen_.Thaw(*this, QSize(TwipsToPixels(kWidth), TwipsToPixels(kHeight)));
    FollowChain();
}

void frmSeqEvents::FollowChain() {
    // Does nothing before the first showing or while read-only.
    if (read_only_ || !activated_) return;
    FinishText(true);
    HideLists();
    ExtendNumberList(track_, 1, TrackListLength(store_, chain_));
    file_type_->setCurrentIndex(page_.FileType() == 1 ? 1 : 0);
    page_.Reload();
    ShowPage();
}

void frmSeqEvents::SetMiddleC(MiddleC middle) {
    page_.SetMiddleC(middle);
    FollowChain();
}

void frmSeqEvents::ShowRow(int row) {
    const EventRow& r = page_.Row(row);
    const Rgb rgb = ColorOf(r.color);
    QPalette colours = palette();
    const bool cursor = row == page_.CursorLine();
    QColor background = cursor ? kCursorRow : QColor(Qt::white);
    if (page_.Selected(row)) background = cursor ? kCursorInSelection : kSelectedRow;
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, QColor(rgb.r, rgb.g, rgb.b));
    for (int c = 0; c < kColumns; ++c) {
        EventCell* cell = Cell(row, static_cast<Column>(c));
        cell->setText(ToQString(r.cells[static_cast<size_t>(c)]));
        // The palette is set only when it differs.
        if (cell->palette() != colours) cell->setPalette(colours);
    }
}

void frmSeqEvents::DisplayFilterValues() {
    // FilterEvents returns at once while the lock is held, so setting the controls here cannot
    // refilter.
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

void frmSeqEvents::FilterEvents() {
    if (filter_lock_) return;
    // The lock also stops FilterEvents from running again while this pass is still under way.
    filter_lock_ = true;
    LeaveEditors();
    EventFilter chosen;
    for (size_t i = 0; i < kSwitches.size(); ++i)
        chosen.*kSwitches[i].setting = checks_[i]->isChecked();
    chosen.ShowOtherMeta = findChild<QCheckBox*>(QStringLiteral("chkMeta"))->isChecked();
    // The track list starts at 1, the channel and controller lists at 0, matching how NumberList
    // filled them.
    chosen.TrackFilter = ListFilter(track_, 1);
    chosen.ChannelFilter = ListFilter(channel_, 0);
    chosen.ControllerFilter = ListFilter(controller_type_, 0);
    page_.FilterEvents(chosen);
    // Only the page's filter sets what is shown; last_filter_ keeps the latest choice.
    last_filter_ = chosen;
    ShowPage();
    filter_lock_ = false;
    controller_type_->setFocus();
}

void frmSeqEvents::DefaultFilter() {
    LeaveEditors();
    page_.DefaultFilter();
    last_filter_ = page_.Filter();
    DisplayFilterValues();
    ShowPage();
    controller_type_->setFocus();
}

bool frmSeqEvents::eventFilter(QObject* watched, QEvent* event) {
    // The wheel scrolls the rows wherever it turns over them, the scroll bar included.
    if (event->type() == QEvent::Wheel &&
        (watched == scroll_ || watched->property("index").isValid())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    // Keys typed in the search box go to SearchKey alone.
    if (watched == find_) return SearchKey(static_cast<QKeyEvent*>(event));
    if (PreviewKey(static_cast<QKeyEvent*>(event))) return true;
    // The filter and port lists change by mouse only.
    const bool mouseOnly = watched == track_ || watched == channel_ ||
                           watched == controller_type_ || watched == port_out_;
    // For the filter and port lists, keys are consumed, so the lists change only by mouse.
    return mouseOnly || QDialog::eventFilter(watched, event);
}

void frmSeqEvents::keyPressEvent(QKeyEvent* event) {
    // Escape reaches QDialog, which closes the window as the close button does.
    if (!PreviewKey(event)) QDialog::keyPressEvent(event);
}

bool frmSeqEvents::PreviewKey(QKeyEvent* event) {
    const int key = event->key();
    // Only a bare Escape closes the window.
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ClosePressed();
        return true;
    }
    if (event->matches(QKeySequence::Save)) {
        LeaveEditors();
        if (!read_only_) emit saveRequested(chain_);
        return true;
    }
    // Read-only, nothing reads or changes the chain; the keys of the window itself still work.
    if (read_only_) return IsNavigationKey(key) || key == Qt::Key_Insert || key == Qt::Key_Delete;
    if (EditKey(event)) return true;
    const bool homeOrEnd = key == Qt::Key_Home || key == Qt::Key_End;
    // Keys the window does not handle go on to the focused control.
    if (!IsNavigationKey(key) && !homeOrEnd && key != Qt::Key_Insert && key != Qt::Key_Delete)
        return false;
    LeaveEditors();
    NavigationKey(key, event->modifiers());
    return true;
}

// Undo, redo and the keys of the selection and the clipboard.
bool frmSeqEvents::EditKey(QKeyEvent* event) {
    const UndoKey undo = UndoKeyOf(*event);
    if (undo != UndoKey::None) {
        LeaveEditors();
        // The page is redrawn only when something was undone or redone.
        if (undo == UndoKey::Undo ? page_.UndoEdit() : page_.RedoEdit()) ShowPage();
        return true;
    }
    if (event->matches(QKeySequence::Find)) {
        find_->setFocus();
        find_->selectAll();
        return true;
    }
    if (event->matches(QKeySequence::FindNext) || event->matches(QKeySequence::FindPrevious)) {
        Find(event->matches(QKeySequence::FindPrevious));
        return true;
    }
    const bool copy = event->matches(QKeySequence::Copy);
    const bool cut = event->matches(QKeySequence::Cut);
    if (copy || cut) {
        LeaveEditors();
        // A copy replaces the clipboard only when it is not empty, so copying with nothing
        // selected keeps the old contents.
        if (const EventClipboard copied = page_.CopySelection(); !copied.Empty())
            clipboard_ = copied;
        // Cut is copy followed by delete.
        if (cut) page_.DeleteSelection();
    } else if (event->matches(QKeySequence::Paste)) {
        LeaveEditors();
        page_.Paste(clipboard_);
    } else if (event->matches(QKeySequence::SelectAll)) {
        LeaveEditors();
        page_.SelectAll();
    } else {
        return false;
    }
    ShowPage();
    return true;
}

void frmSeqEvents::NavigationKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    // The cursor's event before the move, so Shift can extend from it.
    const Pointer from = page_.Row(page_.CursorLine()).pointer;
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
        case Qt::Key_Home:
            page_.KeyHome(ctrl);
            break;
        case Qt::Key_End:
            page_.KeyEnd(ctrl);
            break;
        case Qt::Key_Insert:
            // Insert and Delete change the chain and skip the selection step below.
            page_.KeyInsert();
            ShowPage();
            return;
        case Qt::Key_Delete:
            page_.DeleteSelection();
            ShowPage();
            return;
        default:
            return;
    }
    // Moving with Shift selects from the anchor to the cursor; moving without it, the cursor
    // row alone.
    if (!page_.Playing()) {
        page_.SelectRow(
            page_.CursorLine(),
            modifiers & Qt::ShiftModifier ? SelectGesture::Extend : SelectGesture::Plain, from);
    }
    ShowPage();
}

void frmSeqEvents::CellPressed(int row, Qt::KeyboardModifiers modifiers) {
    LeaveEditors();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    SelectGesture gesture = SelectGesture::Plain;
    if (shift) {
        // Ctrl+Shift together adds the range to what Ctrl had selected.
        gesture = ctrl ? SelectGesture::ExtendAdd : SelectGesture::Extend;
    } else if (ctrl) {
        gesture = SelectGesture::Toggle;
    }
    page_.SelectRow(row, gesture);
    ShowPage();
}

void frmSeqEvents::wheelEvent(QWheelEvent* event) {
    if (read_only_) return;
    // Angles are summed so a fine-grained wheel scrolls once per 120 units; the remainder carries
    // over. Example: 90 then 60 gives 150, one notch, 30 left.
    wheel_angle_ += event->angleDelta().y();
    constexpr int kNotch = 120;
    const int notches = wheel_angle_ / kNotch;
    wheel_angle_ -= notches * kNotch;
    event->accept();
    // The event is accepted even when no whole notch has built up.
    if (notches == 0) return;
    LeaveEditors();
    // A positive angle (turning away from the user) gives negative rows, scrolling up.
    page_.ScrollRows(-notches * QApplication::wheelScrollLines());
    ShowPage();
}

void frmSeqEvents::ShowScrollBar() {
    // Skipped while dragging, so the thumb follows the mouse.
    if (scroll_->isSliderDown()) return;
    const ScrollPosition at = page_.Scroll();
    // Signals are blocked so setting the range and value does not fire ScrollAction.
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(at.minimum, at.maximum);
    scroll_->setPageStep(at.pageStep);
    // A single step is roughly the time per row. Example: page step 960 ticks over 20 rows gives
    // 48.
    scroll_->setSingleStep(std::max(1, at.pageStep / page_.RowCount()));
    scroll_->setValue(at.value);
}

void frmSeqEvents::ScrollAction(int action) {
    LeaveEditors();
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderSingleStepSub:
            page_.ScrollRows(action == QAbstractSlider::SliderSingleStepAdd ? 1 : -1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderPageStepSub:
            // A page step moves LastRow rows, so the old last row becomes the new top row, or the
            // reverse.
            page_.ScrollRows(action == QAbstractSlider::SliderPageStepAdd ? page_.LastRow()
                                                                          : -page_.LastRow());
            break;
        case QAbstractSlider::SliderToMaximum:
            page_.ScrollToEnd();
            break;
        case QAbstractSlider::SliderToMinimum:
        // SliderToMinimum is handled like a move to the minimum position.
        case QAbstractSlider::SliderMove: {
            const int position = scroll_->sliderPosition();
            // At the maximum, the last full page is shown; otherwise the position is taken as a
            // time in ticks.
            if (position >= scroll_->maximum()) {
                page_.ScrollToEnd();
            } else {
                page_.ScrollToTicks(position);
            }
            break;
        }
        default:
            return;
    }
    // The thumb follows the mouse while it is dragged, and the page otherwise.
    ShowPage();
}

void frmSeqEvents::mousePressEvent(QMouseEvent* event) {
    // A press on the window's own background also commits open edits.
    LeaveEditors();
    QDialog::mousePressEvent(event);
}

// Every press and navigation key first commits an open text edit and hides the lists.
void frmSeqEvents::LeaveEditors() {
    FinishText();
    HideLists();
}

void frmSeqEvents::closeEvent(QCloseEvent* event) {
    // Closing by any way stops playback first.
    player_.StopAndWait();
    QDialog::closeEvent(event);
}

void frmSeqEvents::reject() {
    // Escape closes through here, so playback is stopped here too.
    player_.StopAndWait();
    QDialog::reject();
}

}  // namespace elq::ui

#include "moc_frm_seq_events.cpp"
