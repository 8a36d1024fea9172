/*
 * Builds a two-row bar that drives the find_replace functions on whatever document SetTarget
 * names. The first row holds the text to find, Previous and Next, and the two options; the second
 * row holds the replacement. The bar reads and sets the selection only through the cursor_ and
 * select_ callables, so SetTarget must come before any find or replace. Each search reports
 * through the note label, which is cleared when the find text changes or a match is found. Escape
 * and Shift+Enter are handled by the event hooks at the end.
 */
#include "ui/main/find_replace_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace elq::ui {

namespace {

// Each button gets an object name, and auto-default is off so it is not taken as the Enter
// default.
QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// Both rows share these margins, so their fields line up.
QHBoxLayout* Row(QWidget* row) {
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    return layout;
}

}  // namespace

FindReplaceBar::FindReplaceBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("findBar"));
    CreateRows();
    // The bar starts hidden; ShowFind or ShowReplace brings it up.
    hide();
}

void FindReplaceBar::CreateRows() {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* findRow = new QWidget(this);
    QHBoxLayout* first = Row(findRow);
    auto* findLabel = new QLabel(tr("F&ind:"), findRow);
    find_ = new QLineEdit(findRow);
    find_->setObjectName(QStringLiteral("findText"));
    find_->setClearButtonEnabled(true);
    findLabel->setBuddy(find_);
    QPushButton* previous = Button(tr("Previo&us"), "findPrevious", findRow);
    QPushButton* next = Button(tr("&Next"), "findNext", findRow);
    match_case_ = new QCheckBox(tr("&Match case"), findRow);
    match_case_->setObjectName(QStringLiteral("findMatchCase"));
    whole_word_ = new QCheckBox(tr("Wh&ole word"), findRow);
    whole_word_->setObjectName(QStringLiteral("findWholeWord"));
    note_ = new QLabel(findRow);
    auto* close = new QToolButton(findRow);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(tr("Close (Escape)"));
    close->setAutoRaise(true);
    // The note label comes after the checkboxes. The stretch after it pushes the close button to
    // the right edge.
    for (QWidget* widget : std::initializer_list<QWidget*>{findLabel, find_, previous, next,
                                                           match_case_, whole_word_, note_})
        first->addWidget(widget);
    // Only the find field takes spare width, so the buttons keep their size.
    first->setStretchFactor(find_, 1);
    first->addStretch();
    first->addWidget(close);

    replace_row_ = new QWidget(this);
    QHBoxLayout* second = Row(replace_row_);
    auto* replaceLabel = new QLabel(tr("Replace &with:"), replace_row_);
    replace_ = new QLineEdit(replace_row_);
    replace_->setObjectName(QStringLiteral("replaceText"));
    replaceLabel->setBuddy(replace_);
    QPushButton* one = Button(tr("Re&place"), "replaceOne", replace_row_);
    QPushButton* every = Button(tr("Replace &all"), "replaceAll", replace_row_);
    second->addWidget(replaceLabel);
    second->addWidget(replace_, 1);
    second->addWidget(one);
    second->addWidget(every);
    second->addStretch();
    rows->addWidget(findRow);
    rows->addWidget(replace_row_);

    // The filter lets eventFilter catch Shift+Enter before the field turns it into returnPressed.
    find_->installEventFilter(this);
    connect(find_, &QLineEdit::returnPressed, this, &FindReplaceBar::FindNext);
    connect(replace_, &QLineEdit::returnPressed, this, &FindReplaceBar::ReplaceOne);
    connect(next, &QPushButton::clicked, this, &FindReplaceBar::FindNext);
    connect(previous, &QPushButton::clicked, this, &FindReplaceBar::FindPrevious);
    connect(one, &QPushButton::clicked, this, &FindReplaceBar::ReplaceOne);
    connect(every, &QPushButton::clicked, this, &FindReplaceBar::ReplaceEvery);
    // Clearing the note stops a stale "Not found" from standing beside text that has not been
    // searched yet.
    connect(find_, &QLineEdit::textChanged, this, [this] { ShowNote({}); });
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        emit closed();
    });
}

void FindReplaceBar::SetTarget(QTextDocument* document, std::function<QTextCursor()> cursor,
                               std::function<void(const QTextCursor&)> select) {
    document_ = document;
    cursor_ = std::move(cursor);
    select_ = std::move(select);
}

void FindReplaceBar::SetReplaceAllowed(bool allowed) {
    replace_allowed_ = allowed;
    // Allowing replace again does not show the row; only ShowReplace shows it.
    if (!allowed) replace_row_->hide();
}

void FindReplaceBar::ShowFind() {
    // Find always hides the replace row, even when replacing is allowed.
    replace_row_->setVisible(false);
    TakeSelection();
    show();
    find_->setFocus();
    find_->selectAll();
}

void FindReplaceBar::ShowReplace() {
    if (!replace_allowed_) {
        ShowFind();
        return;
    }
    // The selection is taken first, so a filled find field sends the focus to the replacement
    // below.
    TakeSelection();
    replace_row_->setVisible(true);
    show();
    // The focus goes to the find field while it is empty, else to the replacement.
    QLineEdit* field = find_->text().isEmpty() ? find_ : replace_;
    field->setFocus();
    field->selectAll();
}

void FindReplaceBar::TakeSelection() {
    // cursor_ is empty until SetTarget, and then the field keeps what it holds.
    if (!cursor_) return;
    const QString selected = cursor_().selectedText();
    // A selection over several lines holds paragraph separators: no text to look for.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        find_->setText(selected);
}

SearchQuery FindReplaceBar::Query() const {
    return {find_->text(), match_case_->isChecked(), whole_word_->isChecked()};
}

bool FindReplaceBar::FindNext() {
    return find(false);
}

bool FindReplaceBar::FindPrevious() {
    return find(true);
}

bool FindReplaceBar::find(bool backward) {
    // A bar with no target or no text finds nothing and leaves the note unchanged.
    if (document_ == nullptr || Query().text.isEmpty()) return false;
    // The search starts from the target's current selection, so the match after it is reached, or
    // the match before it when going backward.
    const QTextCursor match = FindMatch(*document_, cursor_(), Query(), backward);
    if (match.isNull()) {
        ShowNote(tr("Not found"));
        return false;
    }
    ShowNote({});
    select_(match);
    return true;
}

void FindReplaceBar::ReplaceOne() {
    if (document_ == nullptr || !replace_allowed_) return;
    // The replacement goes only over a selection that is exactly a match. Otherwise nothing
    // changes, and the FindNext below just selects the first match, so the next press replaces it.
    QTextCursor cursor = cursor_();
    if (IsMatch(*document_, cursor, Query())) {
        cursor.insertText(replace_->text());
        // After insertText the cursor has no selection and sits after the new text. Selecting it
        // makes FindNext search on from there.
        select_(cursor);
    }
    FindNext();
}

int FindReplaceBar::ReplaceEvery() {
    if (document_ == nullptr || !replace_allowed_) return 0;
    const int count = ReplaceAll(*document_, Query(), replace_->text());
    // "%n" takes count through Qt's plural handling; for example, 3 gives "3 replaced".
    ShowNote(count == 0 ? tr("Not found") : tr("%n replaced", nullptr, count));
    return count;
}

void FindReplaceBar::ShowNote(const QString& note) {
    note_->setText(note);
}

// Escape closes the bar before the window's own Escape (Stop, or closing the help) sees it.
bool FindReplaceBar::event(QEvent* event) {
    // Accepting ShortcutOverride makes Escape arrive as an ordinary key press, which keyPressEvent
    // turns into closing the bar.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// The field would take Shift+Enter as Enter.
bool FindReplaceBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ShiftModifier)) {
            FindPrevious();
            // Consuming the event keeps the field from also emitting returnPressed, which would
            // run FindNext.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FindReplaceBar::keyPressEvent(QKeyEvent* event) {
    // The close button does the same: it hides the bar and emits closed.
    if (event->key() == Qt::Key_Escape) {
        hide();
        emit closed();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace elq::ui
