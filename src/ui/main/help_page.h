// A help page as the viewer shows it: Markdown read into a document, then given what Markdown
// leaves out: anchor names on the headings, so that links such as "language.md#the-console"
// reach their place, and a shade behind code blocks.
#pragma once

#include <QString>

class QColor;
class QTextDocument;

namespace elq::ui {

// The anchor a heading is linked by: lower case, letters, digits, "-" and "_" kept, blanks
// become "-", everything else dropped ("Lines, words and quoting" gives
// "lines-words-and-quoting").
QString HeadingAnchor(const QString& heading);

// Gives every heading block of document its anchor name. Running it again changes nothing.
void AddHeadingAnchors(QTextDocument& document);

// Shades the blocks of code (program examples) so that they stand apart from the text.
void ShadeCodeBlocks(QTextDocument& document, const QColor& shade);

// The text of the first heading, or the empty text.
QString FirstHeading(const QTextDocument& document);

}  // namespace elq::ui
