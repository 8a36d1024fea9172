/*
 * Finishes a QTextDocument read from Markdown, block by block: heading blocks get an anchor name
 * made from their text, code-fence blocks get a background shade, and the first heading's text is
 * read back for a title. Each function walks the document on its own, sharing no state with the
 * others.
 */
#include "ui/main/help_page.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace elq::ui {

QString HeadingAnchor(const QString& heading) {
    QString anchor;
    for (const QChar c : heading.toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_') {
            anchor += c;
        } else if (c == u' ') {
            anchor += u'-';
        }
    }
    return anchor;
}

void AddHeadingAnchors(QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.text().isEmpty()) continue;
        const QString anchor = HeadingAnchor(block.text());
        const QTextFragment first = block.begin().fragment();
        // A heading whose first fragment already carries its name is skipped, which is what lets a
        // second run change nothing.
        if (first.isValid() && first.charFormat().anchorNames().contains(anchor)) continue;
        QTextCursor cursor(block);
        // Selects the whole block, so the anchor covers all of the heading; merging keeps the
        // heading's existing character format.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat named;
        named.setAnchor(true);
        named.setAnchorNames({anchor});
        cursor.mergeCharFormat(named);
    }
}

void ShadeCodeBlocks(QTextDocument& document, const QColor& shade) {
    QTextBlockFormat shaded;
    shaded.setBackground(shade);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) continue;
        QTextCursor(block).mergeBlockFormat(shaded);
    }
}

QString FirstHeading(const QTextDocument& document) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) return block.text();
    }
    return {};
}

}  // namespace elq::ui
