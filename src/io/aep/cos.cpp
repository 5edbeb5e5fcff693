/*
 * Reads COS text, a PDF-like notation, into a tree of values. The lexer cuts the bytes into
 * tokens, and the parser holds one current token and descends recursively through objects and
 * arrays. The cos_step functions then look up entries in the finished tree. Syntax errors and
 * missing entries are reported by exceptions, so a caller gets a complete tree or none.
 */
#include "io/aep/cos.hpp"

#include <QStringConverter>
#include <QStringDecoder>

namespace orvanth::io::aep {

namespace {

bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

bool is_alpha(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_hex(int c)
{
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A byte from this set ends a name even without a space before it.
bool is_delimiter(int c)
{
    return c == '(' || c == ')' || c == '[' || c == ']' || c == '<' || c == '>' || c == '/' || c == '%';
}

QString latin1(int c)
{
    return QString(QChar(char16_t(c & 0xFF)));
}

CosError error(const char* text)
{
    return CosError(QString::fromLatin1(text));
}

} // namespace

const CosValue& cos_step(const CosValue& value, int index)
{
    if ( value.type() == CosValue::Index::Object )
    {
        // Text payloads write their lists as objects keyed "0", "1", ...
        const auto& object = value.get<CosValue::Index::Object>();
        auto it = object.find(QString::number(index));
        if ( it == object.end() )
            throw CosPathError(QStringLiteral("Missing COS entry %1").arg(index));
        return it->second;
    }
    // Values that are not objects are taken as arrays. The negative test must come before the
    // cast, which would turn -1 into a huge index.
    const auto& array = value.get<CosValue::Index::Array>();
    if ( index < 0 || std::size_t(index) >= array.size() )
        throw CosPathError(QStringLiteral("Missing COS element %1").arg(index));
    return array[index];
}

const CosValue& cos_step(const CosValue& value, const QString& key)
{
    const auto& object = value.get<CosValue::Index::Object>();
    auto it = object.find(key);
    if ( it == object.end() )
        throw CosPathError(QStringLiteral("Missing COS entry %1").arg(key));
    return it->second;
}

// Throws on every path, so the branches of next_token that end in this call need no return.
void CosLexer::throw_lex(const QString& text, const QString& expected)
{
    QString message = QStringLiteral("Unknown COS token %1").arg(text);
    if ( !expected.isEmpty() )
        message += QStringLiteral(", expected ") + expected;
    throw CosError(message);
}

// Bytes come back as 0 to 255, so -1 can only mean the end of the data. At the end the position
// does not move.
int CosLexer::get_char()
{
    if ( pos >= data.size() )
        return -1;
    return quint8(data[pos++]);
}

// Only to be called after get_char has returned a byte. After -1 nothing was consumed, and a step
// back would deliver the last byte twice.
void CosLexer::unget()
{
    if ( pos == 0 )
        throw error("Buffer underflow");
    pos--;
}

// Skips spaces and comments, then chooses the token kind by its first byte. That byte is already
// consumed when a lex function is called, so those that need it get it as an argument.
CosToken CosLexer::next_token()
{
    while ( pos < data.size() )
    {
        const int c = quint8(data[pos]);
        if ( is_space(c) )
        {
            pos++;
        }
        else if ( c == '%' )
        {
            while ( pos < data.size() && data[pos] != '\n' )
                pos++;
            // Steps over the newline. If the comment ran to the end of the data, this leaves the
            // position one past the size, which the >= test below covers.
            pos++;
        }
        else
        {
            break;
        }
    }
    if ( pos >= data.size() )
        return {CosTokenType::Eof, {}};

    const int c = get_char();
    switch ( c )
    {
        case '(':
            return lex_string();
        case '/':
            return lex_identifier();
        case '<':
        {
            // A second byte is needed to tell "<<", which opens an object, from a hex string. If
            // it is a hex digit it already belongs to the string and is passed on.
            const int next = get_char();
            if ( next == '<' )
                return {CosTokenType::ObjectStart, {}};
            if ( next == -1 )
                throw_lex(QStringLiteral("<"));
            if ( is_hex(next) )
                return lex_hex_string(char(next));
            throw_lex(QStringLiteral("<") + latin1(next));
        }
        case '>':
        {
            const int next = get_char();
            if ( next == '>' )
                return {CosTokenType::ObjectEnd, {}};
            if ( next == -1 )
                throw_lex(QStringLiteral(">"), QStringLiteral(">>"));
            throw_lex(QStringLiteral(">") + latin1(next), QStringLiteral(">>"));
        }
        case '[':
            return {CosTokenType::ArrayStart, {}};
        case ']':
            return {CosTokenType::ArrayEnd, {}};
        default:
            break;
    }
    if ( is_alpha(c) )
        return lex_keyword(char(c));
    if ( c == '+' || c == '-' || c == '.' || is_digit(c) )
        return lex_number(c);
    throw_lex(latin1(c));
}

// The slash is not part of the name. A space, a delimiter or a byte outside printable ASCII ends
// it and is put back for the next token.
CosToken CosLexer::lex_identifier()
{
    QString name;
    while ( true )
    {
        const int c = get_char();
        if ( c == -1 )
        {
            pos = data.size();
            break;
        }
        if ( c < 0x21 || c > 0x7E || is_delimiter(c) )
        {
            unget();
            break;
        }
        if ( c == '#' )
        {
            // The length is tested first, so that both digits can be read. "A#20B" gives the name
            // "A B".
            if ( pos + 2 > data.size() || !is_hex(quint8(data[pos])) || !is_hex(quint8(data[pos + 1])) )
                throw error("Invalid Identifier");
            name += latin1(data.mid(pos, 2).toInt(nullptr, 16));
            pos += 2;
            continue;
        }
        name += latin1(c);
    }
    return {CosTokenType::Identifier, CosValue(name)};
}

// Collects the raw bytes up to the closing parenthesis and decodes them in one go, since a
// character may span several bytes.
CosToken CosLexer::lex_string()
{
    QByteArray bytes;
    bool line_breaks = false;
    while ( true )
    {
        const int c = lex_string_char(line_breaks);
        if ( c == -1 )
            break;
        bytes.push_back(char(c));
    }
    QString text = decode_string(bytes);
    // Line breaks are folded on the decoded text: on the raw bytes they would cut
    // through UTF-16 code units (U+300D is the bytes 30 0D).
    if ( line_breaks )
    {
        QString folded;
        folded.reserve(text.size());
        for ( int i = 0; i < text.size(); i++ )
        {
            const QChar ch = text[i];
            if ( ch == u'\r' || ch == u'\n' )
            {
                // A CR and LF pair, in either order, becomes one newline, while two CRs in a row
                // remain two newlines.
                const QChar partner = ch == u'\r' ? u'\n' : u'\r';
                if ( i + 1 < text.size() && text[i + 1] == partner )
                    i++;
                folded += u'\n';
            }
            else
            {
                folded += ch;
            }
        }
        text = folded;
    }
    return {CosTokenType::String, CosValue(text)};
}

// Returns -1 at the closing parenthesis, which no byte value can equal. The end of the data
// throws, so -1 always means a finished string.
int CosLexer::lex_string_char(bool& line_break)
{
    const int c = get_char();
    if ( c == -1 )
        throw error("Unterminated String");
    if ( c == ')' )
        return -1;
    // This is only a hint that folding may be needed. A UTF-16 byte can set it by chance, and the
    // later pass over decoded text then changes nothing.
    if ( c == '\r' || c == '\n' )
        line_break = true;
    if ( c == '\\' )
        return lex_string_escape();
    return c;
}

int CosLexer::lex_string_escape()
{
    const int c = get_char();
    switch ( c )
    {
        case -1:
            throw error("Unterminated string");
        case '(':
        case ')':
        case '\\':
            return c;
        case 'b':
            return 8;
        case 'f':
            return 12;
        case 'n':
            return 10;
        case 'r':
            return 13;
        default:
            break;
    }
    // Up to three octal digits form one byte: \101 is 64 + 0 + 1 = 65, the letter A. A shorter
    // code ends at the first other byte, which is put back. The mask keeps the result to one byte,
    // so \777, which is 511, gives 255.
    if ( c >= '0' && c <= '7' )
    {
        int value = c - '0';
        for ( int i = 0; i < 2; i++ )
        {
            const int next = get_char();
            if ( next >= '0' && next <= '7' )
            {
                value = value * 8 + (next - '0');
            }
            else
            {
                if ( next != -1 )
                    unget();
                else
                    pos = data.size();
                break;
            }
        }
        return value & 0xFF;
    }
    throw error("Invalid escape sequence");
}

CosToken CosLexer::lex_hex_string(char first)
{
    QByteArray digits(1, first);
    while ( true )
    {
        const int c = get_char();
        if ( c == -1 )
            throw error("Unterminated hex string");
        if ( c == '>' )
            break;
        if ( is_space(c) )
            continue;
        if ( !is_hex(c) )
            throw CosError(QStringLiteral("Invalid character in hex string: ") + latin1(c));
        digits.push_back(char(c));
    }
    // A missing last digit counts as 0, so <ABC> gives the bytes AB C0.
    if ( digits.size() % 2 )
        digits.push_back('0');
    return {CosTokenType::HexString, CosValue(QByteArray::fromHex(digits))};
}

// Takes letters only, so "true1" is read as true followed by the number 1. The three words are
// matched with exact case.
CosToken CosLexer::lex_keyword(char first)
{
    QString word = QString(QChar(char16_t(quint8(first))));
    while ( true )
    {
        const int c = get_char();
        if ( c == -1 )
        {
            pos = data.size();
            break;
        }
        if ( !is_alpha(c) )
        {
            unget();
            break;
        }
        word += latin1(c);
    }
    if ( word == QLatin1String("true") )
        return {CosTokenType::Boolean, CosValue(true)};
    if ( word == QLatin1String("false") )
        return {CosTokenType::Boolean, CosValue(false)};
    if ( word == QLatin1String("null") )
        return {CosTokenType::Null, {}};
    throw CosError(QStringLiteral("Unknown keyword ") + word);
}

CosToken CosLexer::lex_number(int first)
{
    if ( first == '+' || first == '-' )
    {
        const int next = get_char();
        if ( next == -1 )
            pos = data.size();
        return lex_number_int(next, QLatin1Char(char(first)));
    }
    if ( is_digit(first) )
        return lex_number_int(first, QLatin1Char('+'));

    // The number began with its point, so ".5" is collected as ".5" and gives 0.5.
    QString text = QStringLiteral(".");
    lex_digits(text);
    return {CosTokenType::Number, CosValue(text.toDouble())};
}

void CosLexer::lex_digits(QString& text)
{
    int c;
    while ( is_digit(c = get_char()) )
        text += QLatin1Char(char(c));
    // The first byte that is no digit belongs to the next token.
    if ( c != -1 )
        unget();
}

// Here next is the first byte after the sign, or the first digit with a plus sign supplied by the
// caller. For "-12.5]" the text becomes "-12.5" and the bracket is put back. Exponents are not
// taken as part of the number.
CosToken CosLexer::lex_number_int(int next, QChar sign)
{
    QString text(sign);
    while ( is_digit(next) )
    {
        text += QLatin1Char(char(next));
        next = get_char();
    }
    if ( next == '.' )
    {
        text += QLatin1Char('.');
        lex_digits(text);
    }
    else if ( next != -1 )
    {
        unget();
    }
    else
    {
        pos = data.size();
    }
    return {CosTokenType::Number, CosValue(text.toDouble())};
}

// Replaces the current token, so whatever is still needed from the old one must be taken out
// first.
void CosParser::lex()
{
    token = lexer.next_token();
}

void CosParser::expect(CosTokenType type)
{
    if ( token.type != type )
        throw CosError(QStringLiteral("Expected token %1, got %2").arg(int(type)).arg(int(token.type)));
}

// The root may come without brackets. A leading name means object content, so "/0 5 /1 6" gives an
// object with two entries. Otherwise a single value is returned as it is, and several, as in "1 2
// 3", are gathered into an array. Empty data throws, because the end is not a value.
CosValue CosParser::parse()
{
    lex();
    if ( token.type == CosTokenType::Identifier )
        return CosValue(parse_object_content(1));
    CosValue first = parse_value(1);
    if ( token.type == CosTokenType::Eof )
        return first;
    CosArray rest = parse_array_content(1);
    auto array = std::make_unique<std::vector<CosValue>>();
    array->reserve(rest->size() + 1);
    array->push_back(std::move(first));
    for ( auto& value : *rest )
        array->push_back(std::move(value));
    return CosValue(std::move(array));
}

// On entry the current token must be the first of the value; on return it is the one after it. The
// depth limit bounds the recursion, so deeply nested input ends in an exception and not in a stack
// overflow.
CosValue CosParser::parse_value(int depth)
{
    if ( depth > max_cos_depth )
        throw CosError(QStringLiteral("COS values are nested too deeply"));
    CosValue result;
    switch ( token.type )
    {
        case CosTokenType::Identifier:
        case CosTokenType::Number:
        case CosTokenType::String:
        case CosTokenType::HexString:
        case CosTokenType::Boolean:
        case CosTokenType::Null:
            result = std::move(token.value);
            break;
        case CosTokenType::ObjectStart:
            lex();
            result = CosValue(parse_object_content(depth + 1));
            // The content loops also stop at the end of the data, so a missing closing bracket is
            // noticed only here.
            expect(CosTokenType::ObjectEnd);
            break;
        case CosTokenType::ArrayStart:
            lex();
            result = CosValue(parse_array_content(depth + 1));
            expect(CosTokenType::ArrayEnd);
            break;
        default:
            throw CosError(QStringLiteral("Expected token COS value, got %1").arg(int(token.type)));
    }
    lex();
    return result;
}

CosObject CosParser::parse_object_content(int depth)
{
    auto object = std::make_unique<std::unordered_map<QString, CosValue, QStringStdHash>>();
    while ( token.type != CosTokenType::ObjectEnd && token.type != CosTokenType::Eof )
    {
        expect(CosTokenType::Identifier);
        // The key is copied before the next lex call overwrites the token.
        QString key = std::get<QString>(token.value.value);
        lex();
        CosValue value = parse_value(depth);
        // When a key is repeated the first value stays: "/a 1 /a 2" keeps 1. The second value is
        // still parsed, so the tokens remain in step.
        object->try_emplace(std::move(key), std::move(value));
    }
    return object;
}

// Reads up to a closing bracket or the end of the data and leaves that token for the caller to
// check. Stopping at the end is what lets a root list go without brackets.
CosArray CosParser::parse_array_content(int depth)
{
    auto array = std::make_unique<std::vector<CosValue>>();
    while ( token.type != CosTokenType::ArrayEnd && token.type != CosTokenType::Eof )
        array->push_back(parse_value(depth));
    return array;
}

QString decode_string(const QByteArray& bytes)
{
    // The encoding is recognised by a byte order mark at the start, and without one the bytes are
    // taken as UTF-8. FE FF 00 41 is therefore decoded as big-endian UTF-16, giving "A".
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

// Here the caller names the byte order instead of having it detected: 00 41 is "A" as big-endian,
// but U+4100 as little-endian.
QString decode_utf16(const QByteArray& bytes, bool big_endian)
{
    QStringDecoder decoder(big_endian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return decoder.decode(bytes);
}

} // namespace orvanth::io::aep
