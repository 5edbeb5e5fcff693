#pragma once

#include <QMap>
#include <QString>

#include <utility>
#include <vector>

#include "io/svg/detail/css_style_block.hpp"

namespace orvanth::io::svg::detail {

/**
 * A small CSS reader for style sheets and @font-face rules: each rule yields one
 * CssStyleBlock per simple selector of its selector list, in the order of the text.
 *
 * Selectors with anything beyond a tag, an id, classes or an at-keyword (combinators,
 * pseudo-classes, attribute selectors) are dropped without affecting the rest of their
 * list. Malformed parts are skipped; nothing is reported.
 */
class CssParser
{
public:
    enum class TokenType
    {
        SelectorName = 0,       ///< a tag name or "*"
        SelectorClass = 1,      ///< "." and a name; the text holds the name
        SelectorId = 2,         ///< "#" and a name; the text holds the name
        SelectorOther = 3,      ///< anything else, or white space not followed by "{" or ","
        SelectorComma = 4,
        SelectorAtKeyword = 5,  ///< "@" and what follows up to "," or "{", trimmed
        SelectorBlockStart = 6, ///< "{"
        RuleBlockEnd = 7,       ///< "}"
        RuleName = 8,           ///< a property name or a word
        RuleColon = 9,
        RuleOther = 10,
        RuleSemicolon = 11,
        End = 12,
    };
    using Token = std::pair<TokenType, QString>;

    /// Appends to @p output, which the caller owns.
    explicit CssParser(std::vector<CssStyleBlock>& output);

    /// Reads every rule of @p css, appending its records; may be called again for more texts.
    void parse(const QString& css);

private:
    QChar next_ch();
    QChar peek_ch();
    /// The next character without treating "/*" as a comment (inside quoted strings).
    QChar next_raw();
    void skip_space();
    QString lex_identifier();
    Token lex_selector();
    Token lex_at_selector();
    Token lex_rule();
    TokenType lex_rule_value(QString& value);
    void lex_quoted(QChar quote, QString& value);
    void ignore_block();
    TokenType ignore_rule();
    void parse_selector();
    void parse_block();

    QString text;
    /// Index of the last character read.
    int pos = -1;
    std::vector<CssStyleBlock>& output;
    std::vector<CssSelector> selectors;
    QMap<QString, QString> rules;
};

} // namespace orvanth::io::svg::detail
