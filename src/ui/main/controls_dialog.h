// frmControls: the settings of one on-screen control (caption, initial value, range).
#pragma once

#include <QDialog>
#include <vector>

#include "lang/documents/program_document.h"

class QLabel;
class QLineEdit;

namespace elq::ui {

class ControlsDialog : public QDialog {
    Q_OBJECT
  public:
    // Shows setting of control number control, centred over parent's window.
    ControlsDialog(int control, const lang::ControlSetting& setting, QWidget* parent = nullptr);

    // The texts as they stand, read as a setting (see SettingFromTexts).
    lang::ControlSetting Setting() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* AddRow(int top, const QString& caption, const char* name);
    void AlignCaptions();

    QLineEdit* label_;
    QLineEdit* initial_;
    QLineEdit* minimum_;
    QLineEdit* maximum_;
    std::vector<QLabel*> captions_;
};

}  // namespace elq::ui
