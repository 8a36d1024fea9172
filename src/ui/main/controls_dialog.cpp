/*
 * Builds the fixed-size settings dialog of one on-screen control: four text boxes at twip places,
 * each with a caption to its left, then Cancel and OK. Every AddRow must run before AlignCaptions,
 * which lines the captions up by the widest. After OK, Setting parses the four texts through
 * SettingFromTexts; showEvent centres the dialog over its owner's window each time it appears.
 */
#include "ui/main/controls_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/main/onscreen_controls.h"
#include "ui/main/qt_text.h"
#include "ui/main/twips.h"

namespace elq::ui {

namespace {
constexpr int kCaptionGap = 4;  // pixels between a caption and its box
}  // namespace

ControlsDialog::ControlsDialog(int control, const lang::ControlSetting& setting, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmControls");
    setWindowTitle(tr("Control %1").arg(control));
    setFixedSize(TwipsToPixels(3810), TwipsToPixels(2850));
    // The light blue under a light theme; under a dark one the same hue, dark, so that the
    // theme's light captions read on it.
    QPalette colours = palette();
    QColor background(0xCF, 0xDF, 0xEF);
    // A window colour with lightness below 0.5 counts as a dark theme; the blue keeps its hue and
    // saturation at lightness 0.22.
    if (colours.color(QPalette::Window).lightnessF() < 0.5)
        background = QColor::fromHslF(background.hslHueF(), background.hslSaturationF(), 0.22f);
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont bold = font();
    bold.setBold(true);
    // Set on the dialog, the bold font reaches its child widgets too.
    setFont(bold);

    // Rows sit 360 twips apart, from 240 to 1320.
    label_ = AddRow(240, tr("Label:"), "ControlLabel");
    initial_ = AddRow(600, tr("Initial value:"), "ControlInitValue");
    minimum_ = AddRow(960, tr("Minimum value:"), "ControlMinValue");
    maximum_ = AddRow(1320, tr("Maximum value:"), "ControlMaxValue");
    // Runs after all rows exist, since it needs every caption's width.
    AlignCaptions();
    label_->setText(ToQString(setting.Label));
    initial_->setText(QString::number(setting.Initial));
    minimum_->setText(QString::number(setting.Minimum));
    maximum_->setText(QString::number(setting.Maximum));

    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName("btnCancel");
    cancel->setGeometry(TwipRect(720, 2280, 975, 375));
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName("btnOK");
    ok->setGeometry(TwipRect(2040, 2280, 975, 375));
    // As the default button, OK takes Enter pressed in a box.
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit* ControlsDialog::AddRow(int top, const QString& caption, const char* name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setGeometry(TwipRect(2040, top, 830, 285));
    box->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(caption, this);
    // The caption starts at 600 twips with its box's top and height, and its hinted width so
    // AlignCaptions can measure it.
    text->setGeometry(TwipsToPixels(600), box->y(), text->sizeHint().width(), box->height());
    captions_.push_back(text);
    return box;
}

void ControlsDialog::AlignCaptions() {
    // The captions start at their place unless the font is too wide for them to end before
    // the boxes; then they move left together as far as they must.
    int widest = 0;
    for (const QLabel* caption : captions_)
        widest = std::max(widest, caption->width());
    // With 600 twips at 40 px, boxes at x 136 and the widest caption 100 px, left is min(40, 136 -
    // 4 - 100 = 32) = 32; the outer max keeps it at least 4 px from the edge.
    const int left =
        std::max(kCaptionGap, std::min(TwipsToPixels(600), label_->x() - kCaptionGap - widest));
    for (QLabel* caption : captions_)
        caption->move(left, caption->y());
}

lang::ControlSetting ControlsDialog::Setting() const {
    return SettingFromTexts(ToUtf8(label_->text()), ToUtf8(initial_->text()),
                            ToUtf8(minimum_->text()), ToUtf8(maximum_->text()));
}

void ControlsDialog::showEvent(QShowEvent* event) {
    if (QWidget* owner = parentWidget()) {
        // Owner at x 100 and 800 wide with a 300 wide dialog gives x = 100 + (800 - 300) / 2 =
        // 350; the same for y.
        const QRect over = owner->window()->frameGeometry();
        const QSize own = frameGeometry().size();
        move(over.x() + (over.width() - own.width()) / 2,
             over.y() + (over.height() - own.height()) / 2);
    }
    QDialog::showEvent(event);
}

}  // namespace elq::ui
