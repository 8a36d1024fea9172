// Syntax colouring of ELQ program text. The words come from the language's own tables
// (opcode names, function names, system variable names), so a new instruction is coloured
// as soon as the compiler knows it.
#pragma once

#include <QPalette>
#include <QStringView>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <array>
#include <vector>

namespace elq::ui {

enum class ElqTokenKind {
    kKeyword,         // word 1 when it is an instruction; STRING and NUMERIC after DECLARE
    kFunction,        // word 4 of LET when it names a function
    kSystemVariable,  // FileName ... ControlValue, also before "@index"
    kNumber,          // a numeric constant
    kString,          // a quoted word, from its first quote
    kLabel,           // the name after LABEL and GOTO
    kComment,         // from a ";" outside quotes to the end of the line
    kSection,         // a whole [Main], [MIDI In] ... or [Control N] line
};
constexpr int kElqTokenKindCount = 8;

struct ElqToken {
    int start = 0;
    int length = 0;
    ElqTokenKind kind = ElqTokenKind::kKeyword;
    bool operator==(const ElqToken&) const = default;
};

// The coloured stretches of one line, left to right, read by the compiler's own rules for words,
// quotes and comments. Words that are none of the kinds above get no token.
std::vector<ElqToken> ElqTokens(QStringView line);

class ElqHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit ElqHighlighter(QTextDocument* document);
    const QTextCharFormat& TokenFormat(ElqTokenKind kind) const;
    // The colours follow the editor's palette (light or dark theme); colours the text anew.
    void SetPalette(const QPalette& palette);

  protected:
    void highlightBlock(const QString& text) override;

  private:
    std::array<QTextCharFormat, kElqTokenKindCount> formats_;
};

}  // namespace elq::ui
