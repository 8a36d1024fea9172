// The bar under a text that finds (and, in the editor, replaces): the text to find, Previous
// and Next, match case and whole word, and on its second row the replacement with Replace and
// Replace all. Enter finds the next match, Shift+Enter the previous one, Escape closes the bar.
#pragma once

#include <QWidget>
#include <functional>

#include "ui/main/find_replace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextDocument;

namespace elq::ui {

class FindReplaceBar : public QWidget {
    Q_OBJECT
  public:
    explicit FindReplaceBar(QWidget* parent = nullptr);

    // The text the bar works on, how to read its selection and how to select a match.
    void SetTarget(QTextDocument* document, std::function<QTextCursor()> cursor,
                   std::function<void(const QTextCursor&)> select);
    // False for a text that cannot be changed: the replace row stays hidden.
    void SetReplaceAllowed(bool allowed);

    // Shows the bar with the focus in the find field (or the replace field), which takes the
    // selected text when it is on one line.
    void ShowFind();
    void ShowReplace();

    // Each selects the match it reaches; false when there is none.
    bool FindNext();
    bool FindPrevious();
    // Replaces the selected match and goes on to the next one.
    void ReplaceOne();
    int ReplaceEvery();

    SearchQuery Query() const;
    QLineEdit* FindField() const { return find_; }
    QLineEdit* ReplaceField() const { return replace_; }
    QLabel* Note() const { return note_; }

  signals:
    // Escape or the close button: the bar hid itself; the focus goes back to the text.
    void closed();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void CreateRows();
    void TakeSelection();
    bool find(bool backward);
    void ShowNote(const QString& note);

    QTextDocument* document_ = nullptr;
    std::function<QTextCursor()> cursor_;
    std::function<void(const QTextCursor&)> select_;
    bool replace_allowed_ = true;
    QLineEdit* find_ = nullptr;
    QLineEdit* replace_ = nullptr;
    QCheckBox* match_case_ = nullptr;
    QCheckBox* whole_word_ = nullptr;
    QWidget* replace_row_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace elq::ui
