#include "ui/main/elq_highlighter.h"

#include <QSet>
#include <QString>
#include <optional>

#include "lang/compiler/expression.h"
#include "lang/compiler/functions.h"
#include "lang/compiler/opcodes.h"
#include "lang/compiler/variables.h"
#include "lang/compiler/words.h"
#include "lang/documents/program_text.h"
#include "ui/main/qt_text.h"
#include "ui/main/syntax_colours.h"

namespace elq::ui {

namespace {

QString Upper(std::string_view word) {
    return ToQString(word).toUpper();
}

// The words of the language in upper case, gathered once from the compiler's tables.
struct Vocabulary {
    QSet<QString> instructions;
    QSet<QString> functions;
    QSet<QString> systemVariables;
};

Vocabulary Gather() {
    Vocabulary words;
    words.instructions.insert(Upper(lang::kDeclareKeyword));
    // kSectionEnd has no keyword: the compiler appends it.
    for (int op = 1; op < lang::kOpcodeCount; ++op) {
        if (op != static_cast<int>(lang::Op::kSectionEnd))
            words.instructions.insert(Upper(lang::OpcodeName(static_cast<lang::Op>(op))));
    }
    for (int code = 1; code < lang::kFunctionCount; ++code)
        words.functions.insert(Upper(lang::FunctionName(static_cast<lang::FunctionCode>(code))));
    for (int32_t slot = 1; slot <= lang::kSystemVariableCount; ++slot)
        words.systemVariables.insert(Upper(lang::SystemVariableName(slot)));
    return words;
}

const Vocabulary& Words() {
    static const Vocabulary words = Gather();
    return words;
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Outside quotes a tab separates words as a space does.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Decimal numbers with an optional sign, and &H / &O numbers, as the language reads them.
bool IsNumber(QStringView word) {
    if (word.startsWith(u"&H", Qt::CaseInsensitive) || word.startsWith(u"&O", Qt::CaseInsensitive))
        return word.size() > 2;
    if (!word.isEmpty() && (word.front() == u'-' || word.front() == u'+')) word = word.mid(1);
    return !word.isEmpty() && (IsDigit(word.front()) || word.front() == u'.');
}

// What the previous words of the line make of the word at position index (1-based).
struct LineContext {
    QString keyword;  // word 1 in upper case
    int index = 0;
    bool wordFollows = false;  // another word comes after this one
    bool letCall = false;      // LET target = CALL: word 5 names the SUB
};

std::optional<ElqTokenKind> ClassifyWord(QStringView word, const LineContext& line) {
    const Vocabulary& words = Words();
    const QString upper = word.toString().toUpper();
    if (line.index == 1) {
        if (words.instructions.contains(upper)) return ElqTokenKind::kKeyword;
        return std::nullopt;
    }
    if (line.index == 2 && (line.keyword == Upper(lang::OpcodeName(lang::Op::kLabel)) ||
                            line.keyword == Upper(lang::OpcodeName(lang::Op::kGoto)) ||
                            line.keyword == Upper(lang::OpcodeName(lang::Op::kSub)) ||
                            line.keyword == Upper(lang::OpcodeName(lang::Op::kCall))))
        return ElqTokenKind::kLabel;
    // AND, OR, NOT, MOD and the THEN after a condition.
    if (lang::IsReservedWord(ToUtf8(upper)) || upper == u"THEN") return ElqTokenKind::kKeyword;
    // The type word follows one or more names.
    if (line.index >= 3 && line.keyword == Upper(lang::kDeclareKeyword) &&
        (upper == Upper(lang::kStringTypeWord) || upper == Upper(lang::kNumericTypeWord)))
        return ElqTokenKind::kKeyword;
    // The type words among a SUB's parameters.
    if (line.index >= 3 && line.keyword == Upper(lang::OpcodeName(lang::Op::kSub)) &&
        (upper == Upper(lang::kStringTypeWord) || upper == Upper(lang::kNumericTypeWord)))
        return ElqTokenKind::kKeyword;
    if (line.index == 4 && line.keyword == Upper(lang::OpcodeName(lang::Op::kLet)) &&
        upper == Upper(lang::OpcodeName(lang::Op::kCall)))
        return ElqTokenKind::kKeyword;
    if (line.index == 5 && line.letCall) return ElqTokenKind::kLabel;
    // LET S = TEXT N is the function; LET S = Text alone is the system variable.
    if (line.index == 4 && line.keyword == Upper(lang::OpcodeName(lang::Op::kLet)) &&
        words.functions.contains(upper) && (upper != u"TEXT" || line.wordFollows))
        return ElqTokenKind::kFunction;
    if (IsNumber(word)) return ElqTokenKind::kNumber;
    return std::nullopt;
}

// Appends the tokens of one word that starts at start; the word holds no ";" outside quotes.
void AddWordTokens(QStringView line, int start, int end, const LineContext& context,
                   std::vector<ElqToken>& tokens) {
    // Parentheses and a unary minus that touch a word are not part of it.
    while (end - start > 1 &&
           (line[start] == u'(' || (line[start] == u'-' && !IsDigit(line[start + 1]))))
        ++start;
    while (end - start > 1 && line[end - 1] == u')' && line[start] != u'\'')
        --end;
    const QStringView word = line.mid(start, end - start);
    const qsizetype quote = word.indexOf(u'\'');
    if (quote >= 0) {
        tokens.push_back({start + static_cast<int>(quote), end - start - static_cast<int>(quote),
                          ElqTokenKind::kString});
        return;
    }
    if (std::optional<ElqTokenKind> kind = ClassifyWord(word, context)) {
        tokens.push_back({start, end - start, *kind});
        return;
    }
    // A system variable, also as Name@index: the name is coloured, the index is not.
    const qsizetype at = word.indexOf(u'@');
    const QStringView name = at < 0 ? word : word.first(at);
    if (Words().systemVariables.contains(name.toString().toUpper()))
        tokens.push_back({start, static_cast<int>(name.size()), ElqTokenKind::kSystemVariable});
}

}  // namespace

std::vector<ElqToken> ElqTokens(QStringView line) {
    const int size = static_cast<int>(line.size());
    if (lang::IsHeaderLine(ToUtf8(line.toString()))) return {{0, size, ElqTokenKind::kSection}};
    std::vector<ElqToken> tokens;
    LineContext context;
    int i = 0;
    while (true) {
        while (i < size && IsBlank(line[i]))
            ++i;
        if (i >= size) break;
        if (line[i] == u';') {
            tokens.push_back({i, size - i, ElqTokenKind::kComment});
            break;
        }
        const int start = i;
        bool quoted = false;
        while (i < size && (quoted || (!IsBlank(line[i]) && line[i] != u';'))) {
            if (line[i] == u'\'') quoted = !quoted;
            ++i;
        }
        ++context.index;
        int next = i;
        while (next < size && IsBlank(line[next]))
            ++next;
        context.wordFollows = next < size && line[next] != u';';
        if (context.index == 1) context.keyword = line.mid(start, i - start).toString().toUpper();
        if (context.index == 4 && context.keyword == Upper(lang::OpcodeName(lang::Op::kLet)))
            context.letCall = line.mid(start, i - start).compare(u"CALL", Qt::CaseInsensitive) == 0;
        AddWordTokens(line, start, i, context, tokens);
    }
    return tokens;
}

ElqHighlighter::ElqHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
    formats_[static_cast<size_t>(ElqTokenKind::kComment)].setFontItalic(true);
    SetPalette(QPalette());
}

void ElqHighlighter::SetPalette(const QPalette& palette) {
    for (int k = 0; k < kElqTokenKindCount; ++k) {
        const SyntaxColour colour = SyntaxColourFor(static_cast<ElqTokenKind>(k), palette);
        QTextCharFormat& format = formats_[static_cast<size_t>(k)];
        format.setForeground(colour.foreground);
        if (colour.background.isValid()) format.setBackground(colour.background);
    }
    rehighlight();
}

const QTextCharFormat& ElqHighlighter::TokenFormat(ElqTokenKind kind) const {
    return formats_[static_cast<size_t>(kind)];
}

void ElqHighlighter::highlightBlock(const QString& text) {
    for (const ElqToken& token : ElqTokens(text))
        setFormat(token.start, token.length, TokenFormat(token.kind));
}

}  // namespace elq::ui
