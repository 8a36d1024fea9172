// The in-place editors of the event list window: the text editor and the three lists.
#include <QComboBox>

#include "base/hex_text_check.h"
#include "base/prompts.h"
#include "chains/musical_time.h"
#include "ui/events/event_cell.h"
#include "ui/events/frm_seq_events.h"
#include "ui/events/in_place_editor.h"
#include "ui/main/qt_text.h"

namespace elq::ui {

namespace {

// Background of the editor when it lies over a row cell; the jump and division boxes get white
// instead.
const QColor kEditedCell(221, 221, 221);

}  // namespace

void frmSeqEvents::CreateInPlaceEditors() {
    // One text editor serves every editable box, and objText_ records which box it is over.
    text_ = new InPlaceEditor(this);
    text_->setObjectName(QStringLiteral("Text"));
    connect(text_, &InPlaceEditor::finished, this, [this](bool cancelled) {
        FinishText(cancelled);
        // The window takes the keys again once the editor is closed.
        if (objText_.kind == EditTarget::Kind::None) setFocus();
    });
    connect(text_, &InPlaceEditor::navigationKey, this, [this](int key) {
        // The editor has already emitted finished(false) before this signal, so the edit is
        // committed before the cursor moves.
        HideLists();
        NavigationKey(key);
    });
    combo_type_ = new QComboBox(this);
    combo_type_->setObjectName(QStringLiteral("comboType"));
    for (const std::string& name : EventPage::TypeNames())
        combo_type_->addItem(QString::fromStdString(name));
    combo_pitch_ = new QComboBox(this);
    combo_pitch_->setObjectName(QStringLiteral("comboPitch"));
    // One item per MIDI key from 0 to 127, so an item's index is the key number that PitchChosen
    // passes on unchanged; the patch list below matches index to program number the same way.
    for (int key = 0; key < 128; ++key)
        combo_pitch_->addItem(QString::fromStdString(page_.KeyName(key)));
    combo_patch_ = new QComboBox(this);
    combo_patch_->setObjectName(QStringLiteral("comboPatch"));
    for (int program = 0; program < 128; ++program)
        combo_patch_->addItem(ToQString(page_.PatchName(program)));
    connect(combo_type_, &QComboBox::activated, this, &frmSeqEvents::TypeChosen);
    connect(combo_pitch_, &QComboBox::activated, this, &frmSeqEvents::PitchChosen);
    connect(combo_patch_, &QComboBox::activated, this, &frmSeqEvents::PatchChosen);
    HideLists();
}

void frmSeqEvents::HideLists() {
    for (QComboBox* list : {combo_type_, combo_pitch_, combo_patch_})
        list->hide();
}

void frmSeqEvents::CellDoubleClicked(int row, Column column) {
    // The page decides which editor a cell gets, and text cells return early, so list_row_ is set
    // only when a list opens.
    switch (page_.EditorFor(row, column)) {
        case EditorKind::None:
            return;
        case EditorKind::Text:
            TextEdit(Cell(row, column), {EditTarget::Kind::Cell, row, column});
            return;
        case EditorKind::TypeList:
            // The type list starts at the item whose text matches the cell; findText gives -1 when
            // none does, which leaves no item current.
            ShowList(combo_type_, column, combo_type_->findText(Cell(row, column)->text()), false);
            break;
        case EditorKind::PitchList:
            // The row's number is used directly as the starting item index, from 0 to 127.
            ShowList(combo_pitch_, column, page_.Row(row).number, true);
            break;
        case EditorKind::PatchList:
            ShowList(combo_patch_, column, page_.Row(row).number, false);
            break;
    }
    list_row_ = row;
}

void frmSeqEvents::ShowList(QComboBox* list, Column column, int index, bool centred) {
    const QRect cell = Cell(page_.CursorLine(), column)->geometry();
    list->adjustSize();
    const int width = centred ? list->width() : cell.width();
    // The list is centred on the cell: for a cell at x 100 that is 80 wide, a centred list 120
    // wide starts at x 80; otherwise the list takes the cell's width and starts at its left edge.
    list->setGeometry(cell.center().x() - width / 2, cell.y(), width, list->height());
    list->setCurrentIndex(index);
    list->show();
    list->raise();
    list->setFocus();
}

void frmSeqEvents::TypeChosen(int index) {
    // The chosen item's text, not its index, names the type for the page.
    page_.ChooseType(list_row_, combo_type_->itemText(index).toStdString());
    HideLists();
    ShowPage();
}

void frmSeqEvents::PitchChosen(int index) {
    page_.ChoosePitch(list_row_, index);
    HideLists();
    ShowPage();
}

void frmSeqEvents::PatchChosen(int index) {
    page_.ChoosePatch(list_row_, index);
    HideLists();
    ShowPage();
}

QLabel* frmSeqEvents::TargetBox(const EditTarget& target) const {
    switch (target.kind) {
        case EditTarget::Kind::Cell:
            return Cell(target.row, target.column);
        case EditTarget::Kind::Jump:
            return jump_time_;
        case EditTarget::Kind::Division:
            return division_;
        case EditTarget::Kind::None:
            break;
    }
    return nullptr;
}

void frmSeqEvents::TextEdit(QLabel* box, const EditTarget& target) {
    if (Playing()) return;
    LeaveEditors();
    const bool rowCell = target.kind == EditTarget::Kind::Cell;
    // Opening the jump box does not notify the page; row cells and the division box do.
    if (rowCell || target.kind == EditTarget::Kind::Division) page_.TextEditOpened();
    QPalette colours = text_->palette();
    colours.setColor(QPalette::Base, rowCell ? kEditedCell : QColor(Qt::white));
    text_->setPalette(colours);
    // 30 twips inside the box's left and top edges, 60 twips narrower and lower.
    text_->setGeometry(box->geometry().adjusted(2, 2, -2, -2));
    text_->setText(box->text());
    text_->selectAll();
    objText_ = target;
    text_->show();
    text_->raise();
    text_->setFocus();
}

void frmSeqEvents::FinishText(bool cancelled) {
    // Returns when no edit is open or a commit is already under way, since a prompt raised during
    // CommitText can take the focus and the editor's focus-out would bring control back here.
    if (objText_.kind == EditTarget::Kind::None || finishing_text_) return;
    finishing_text_ = true;
    // Escape skips the commit; otherwise CommitText returning false (OK on a hex-text prompt)
    // keeps the editor open and focused.
    const bool keepEditing = !cancelled && !CommitText();
    finishing_text_ = false;
    if (keepEditing) {
        text_->setFocus();
        return;
    }
    // The target is cleared before hide, so any finished signal that arrives later finds no open
    // edit.
    objText_ = {};
    text_->hide();
    ShowPage();
}

// False when the edit goes on (the hex text check's OK).
bool frmSeqEvents::CommitText() {
    const QString typed = text_->text();
    // Jump and division texts always go straight to the page and close the editor; only row cells
    // get checks.
    switch (objText_.kind) {
        case EditTarget::Kind::Jump:
            page_.CommitJump(ToUtf8(typed));
            return true;
        case EditTarget::Kind::Division:
            page_.CommitDivision(ToUtf8(typed));
            return true;
        case EditTarget::Kind::Cell:
            break;
        case EditTarget::Kind::None:
            return true;
    }
    const EventRow& row = page_.Row(objText_.row);
    const std::string& type = row.Cell(Column::Type);
    // The first value of SysEx and Meta rows is hex text and goes through the hex check.
    if (objText_.column == Column::Value1 && (type == "SysEx" || type == "Meta"))
        return CommitHexText(ToUtf8(typed));
    if (objText_.column == Column::StartTime || objText_.column == Column::Length) {
        // The cell keeps its value, and the user hears why.
        const std::string refusal = EventPage::TimeRefusal(objText_.column, ToUtf8(typed));
        if (!refusal.empty()) {
            prompts_.ShowMessage(refusal, "");
            page_.CommitCell(objText_.row, objText_.column, std::nullopt);
            return true;
        }
    }
    page_.CommitCell(objText_.row, objText_.column, ToUtf8(typed, row.Cell(objText_.column)));
    return true;
}

bool frmSeqEvents::CommitHexText(const std::string& typed) {
    // Accepted text is committed in the form the check returns it.
    const HexTextCheck check = HexTextOK(typed);
    if (check.outcome == HexTextCheck::Outcome::Accepted) {
        page_.CommitCell(objText_.row, objText_.column, check.text);
        return true;
    }
    // Otherwise the editor shows the check's text with the part it marks selected, so the user
    // sees where the check stopped.
    text_->setText(ToQString(check.text));
    if (check.selectionLength > 0) {
        text_->setSelection(check.selectionStart, check.selectionLength);
    } else {
        text_->deselect();
    }
    // OK keeps the edit going, and FinishText refocuses the editor; Cancel commits no value and
    // closes it.
    if (prompts_.AskOkCancel(check.Message())) return false;
    page_.CommitCell(objText_.row, objText_.column, std::nullopt);
    return true;
}

}  // namespace elq::ui
