/*
 * Turns style sheet text into one output entry per selector, each with its own copy of the
 * declarations in its block. next_raw and next_ch supply characters, and separate lexers build
 * tokens for selectors and for declarations, because white space matters only in the former.
 * parse_selector gathers the selectors before a brace, then parse_block reads on through the
 * closing brace and appends the entries. All of them advance the shared pos, so each must consume
 * exactly its own part of the text.
 */
#include "io/svg/detail/css_parser.hpp"

namespace orvanth::io::svg::detail {

namespace {

// Character 0 is the end marker of next_raw, so it never counts as space and skip_space stops
// there.
bool is_space(QChar c)
{
    return c.unicode() != 0 && c.isSpace();
}

// A digit cannot start a name but may follow in one; a leading hyphen is accepted, as in "-x-y".
bool is_name_start(QChar c)
{
    ushort u = c.unicode();
    if ( u < 128 )
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '-' || u == '_';
    return c.isLetter();
}

bool is_name_char(QChar c)
{
    ushort u = c.unicode();
    if ( u < 128 )
        return is_name_start(c) || (u >= '0' && u <= '9');
    return c.isLetterOrNumber();
}

bool is_quote(QChar c)
{
    return c == '"' || c == '\'';
}

} // namespace

CssParser::CssParser(std::vector<CssStyleBlock>& output)
    : output(output)
{}

void CssParser::parse(const QString& css)
{
    text = css;
    // pos is the index of the last character read, and next_raw advances before reading, so the
    // start is one before the text.
    pos = -1;
    parse_selector();
}

// Past the end this returns 0 however often it is called, so the lexers need no bounds checks. A
// zero character within the text also reads as the end.
QChar CssParser::next_raw()
{
    pos++;
    if ( pos >= text.size() )
        return QChar(0);
    return text[pos];
}

QChar CssParser::next_ch()
{
    QChar c = next_raw();
    if ( c == '/' && pos + 1 < text.size() && text[pos + 1] == '*' )
    {
        int end = text.indexOf(QLatin1String("*/"), pos + 2);
        // An unterminated comment runs to the end of the text.
        pos = end == -1 ? text.size() : end + 1;
        return QChar(' ');
    }
    return c;
}

// next_ch changes nothing but pos, so restoring it undoes the read, even one that skipped a
// comment.
QChar CssParser::peek_ch()
{
    int saved = pos;
    QChar c = next_ch();
    pos = saved;
    return c;
}

void CssParser::skip_space()
{
    while ( is_space(peek_ch()) )
        next_ch();
}

QString CssParser::lex_identifier()
{
    QString name;
    while ( is_name_char(peek_ch()) )
        name += next_ch();
    return name;
}

// The "@" is already consumed. The rest up to a comma, brace or the end becomes one token, inner
// spaces included: "@media print {" gives "@media print". The stopping character is left for the
// next token.
CssParser::Token CssParser::lex_at_selector()
{
    QString keyword = QStringLiteral("@");
    while ( true )
    {
        QChar c = peek_ch();
        if ( c.unicode() == 0 || c == ',' || c == '{' )
            break;
        keyword += next_ch();
    }
    return {TokenType::SelectorAtKeyword, keyword.trimmed()};
}

// For "g.a {" the tokens are the name "g", the class "a" and the block start; the "." and "#"
// marks are not part of the token text.
CssParser::Token CssParser::lex_selector()
{
    QChar c = next_ch();
    if ( c.unicode() == 0 )
        return {TokenType::End, {}};
    if ( is_name_start(c) )
        return {TokenType::SelectorName, c + lex_identifier()};
    if ( c == '#' )
        return {TokenType::SelectorId, lex_identifier()};
    if ( c == '.' )
        return {TokenType::SelectorClass, lex_identifier()};
    if ( c == '*' )
        return {TokenType::SelectorName, QStringLiteral("*")};
    if ( c == ',' )
        return {TokenType::SelectorComma, c};
    if ( c == '@' )
        return lex_at_selector();
    if ( c == '{' )
        return {TokenType::SelectorBlockStart, c};
    if ( is_space(c) )
    {
        // Space before a brace or comma has no meaning, so "a {" and "a{" must give the same
        // tokens.
        skip_space();
        QChar after = peek_ch();
        if ( after == '{' )
            return {TokenType::SelectorBlockStart, next_ch()};
        if ( after == ',' )
            return {TokenType::SelectorComma, next_ch()};
        // White space between the parts of a selector is a descendant combinator.
        return {TokenType::SelectorOther, c};
    }
    return {TokenType::SelectorOther, c};
}

// RuleOther carries its single character because it may begin a value, like the "#" of "#f00", and
// parse_block needs it back.
CssParser::Token CssParser::lex_rule()
{
    skip_space();
    QChar c = next_ch();
    if ( c.unicode() == 0 )
        return {TokenType::End, {}};
    if ( is_name_start(c) )
        return {TokenType::RuleName, c + lex_identifier()};
    if ( c == ':' )
        return {TokenType::RuleColon, c};
    if ( c == ';' )
        return {TokenType::RuleSemicolon, c};
    if ( c == '}' )
        return {TokenType::RuleBlockEnd, c};
    return {TokenType::RuleOther, c};
}

void CssParser::lex_quoted(QChar quote, QString& value)
{
    while ( true )
    {
        QChar c = next_raw();
        if ( c.unicode() == 0 )
            return;
        value += c;
        if ( c == '\\' )
        {
            // The character after a backslash is copied without a look, so an escaped quote does
            // not end the string.
            QChar escaped = next_raw();
            if ( escaped.unicode() == 0 )
                return;
            value += escaped;
        }
        else if ( c == quote )
        {
            return;
        }
    }
}

// Appends to what value already holds and returns the token type that ended it, which tells
// parse_block whether the block goes on.
CssParser::TokenType CssParser::lex_rule_value(QString& value)
{
    // lex_rule has already consumed the opening quote as the first token, so the string is
    // finished here; otherwise a ";" inside it would end the value.
    if ( value.size() == 1 && is_quote(value[0]) )
        lex_quoted(value[0], value);

    while ( true )
    {
        QChar c = next_ch();
        if ( c.unicode() == 0 )
            return TokenType::End;
        if ( c == ';' )
            return TokenType::RuleSemicolon;
        if ( c == '}' )
            return TokenType::RuleBlockEnd;
        value += c;
        // Quoted strings may hold ";" and "}".
        if ( is_quote(c) )
            lex_quoted(c, value);
    }
}

void CssParser::ignore_block()
{
    while ( true )
    {
        QChar c = next_ch();
        if ( c.unicode() == 0 || c == '}' )
            return;
    }
}

// The returned type lets the caller tell a skipped declaration from the end of the block.
CssParser::TokenType CssParser::ignore_rule()
{
    while ( true )
    {
        TokenType type = lex_rule().first;
        if ( type == TokenType::RuleSemicolon || type == TokenType::RuleBlockEnd || type == TokenType::End )
            return type;
    }
}

void CssParser::parse_selector()
{
    while ( true )
    {
        // Leading space would be lexed as a descendant combinator and make the selector
        // unsupported.
        skip_space();
        selectors.clear();

        Token token = lex_selector();
        if ( token.first == TokenType::SelectorBlockStart )
        {
            // A block without selector applies to nothing; the rule after it starts afresh.
            ignore_block();
            skip_space();
            token = lex_selector();
        }

        bool rule_done = false;
        while ( !rule_done )
        {
            selectors.emplace_back();
            CssSelector& selector = selectors.back();

            // token is always one ahead: when this loop ends, it holds the first token that is not
            // part of the selector.
            for ( bool part = true; part; )
            {
                switch ( token.first )
                {
                    case TokenType::SelectorName:
                        // "*" adds no specificity, and a tag counts once. "g.a.b" thus sums one
                        // tag and two class weights.
                        if ( token.second != QLatin1String("*") && selector.tag.isEmpty() )
                            selector.specificity += CssSelector::tag_specificity;
                        selector.tag = token.second;
                        break;
                    case TokenType::SelectorClass:
                        selector.classes.push_back(token.second);
                        selector.specificity += CssSelector::class_specificity;
                        break;
                    case TokenType::SelectorId:
                        if ( selector.id.isEmpty() )
                            selector.specificity += CssSelector::id_specificity;
                        selector.id = token.second;
                        break;
                    case TokenType::SelectorAtKeyword:
                        selector.at_rule = token.second;
                        break;
                    default:
                        part = false;
                        // Skips the read below, so the token that ended the selector is still
                        // there for the next switch.
                        continue;
                }
                token = lex_selector();
            }

            switch ( token.first )
            {
                // The text ended before a block opened, so the gathered selectors produce no
                // output.
                case TokenType::End:
                    return;
                case TokenType::SelectorComma:
                    // A selector with no part (as in "a,,b") would match every element.
                    if ( selectors.back().empty() )
                        selectors.pop_back();
                    skip_space();
                    token = lex_selector();
                    break;
                case TokenType::SelectorBlockStart:
                    if ( selectors.back().empty() )
                        selectors.pop_back();
                    // Without a usable selector the block still has to be consumed, or its
                    // declarations would be read as selectors.
                    if ( selectors.empty() )
                        ignore_block();
                    else
                        parse_block();
                    rule_done = true;
                    break;
                default:
                    // An unsupported selector: drop it, keep the others of the list.
                    while ( token.first != TokenType::SelectorComma && token.first != TokenType::SelectorBlockStart
                            && token.first != TokenType::End )
                        token = lex_selector();
                    if ( token.first == TokenType::SelectorComma )
                    {
                        skip_space();
                        token = lex_selector();
                    }
                    // For "a b, c {" this drops "a b" and goes on with "c". If a block start
                    // follows instead, the next pass adds an empty selector, which that case
                    // removes before using the rest.
                    selectors.pop_back();
                    break;
            }
        }
    }
}

// Starts just after the opening brace; complete is set by the closing brace or the end of the
// text, wherever in a declaration it turns up.
void CssParser::parse_block()
{
    rules.clear();

    bool complete = false;
    while ( !complete )
    {
        Token token = lex_rule();
        switch ( token.first )
        {
            case TokenType::End:
            case TokenType::RuleBlockEnd:
                complete = true;
                break;
            case TokenType::RuleSemicolon:
                // An empty declaration.
                break;
            case TokenType::RuleName:
            {
                QString name = token.second;
                Token after = lex_rule();
                if ( after.first == TokenType::End || after.first == TokenType::RuleBlockEnd )
                {
                    complete = true;
                    break;
                }
                if ( after.first == TokenType::RuleSemicolon )
                    break;
                // A name without a colon, as in "fill red; x: 1", is skipped up to the semicolon,
                // and reading resumes at "x".
                if ( after.first != TokenType::RuleColon )
                {
                    TokenType end = ignore_rule();
                    complete = end != TokenType::RuleSemicolon;
                    break;
                }

                // Lexing the first piece of the value skips leading space and catches an empty
                // value such as "fill:;", which stores nothing.
                Token first = lex_rule();
                if ( first.first == TokenType::End || first.first == TokenType::RuleBlockEnd )
                {
                    complete = true;
                    break;
                }
                if ( first.first == TokenType::RuleSemicolon )
                    break;

                QString value = first.second;
                TokenType end = lex_rule_value(value);
                value = value.trimmed();
                // A later declaration of the same name replaces the earlier one: "x:1;x:2" leaves
                // 2.
                if ( !value.isEmpty() )
                    rules[name] = value;
                complete = end != TokenType::RuleSemicolon;
                break;
            }
            default:
            {
                TokenType end = ignore_rule();
                complete = end != TokenType::RuleSemicolon;
                break;
            }
        }
    }

    // "a, b { }" adds two entries, in source order and even with no declarations. A block cut off
    // by the end of the text is added too.
    for ( const CssSelector& selector : selectors )
        output.push_back({selector, rules});
    selectors.clear();
    rules.clear();
}

} // namespace orvanth::io::svg::detail
