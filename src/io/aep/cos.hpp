#pragma once

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "io/aep/aep_error.hpp"

namespace orvanth::io::aep {

/// Deepest nesting of objects and arrays in a text payload, so that the recursive
/// parser cannot be driven off the stack.
constexpr int max_cos_depth = 256;

/// A malformed text payload or a value of the wrong kind. Fixed English text.
class CosError : public ImportError
{
public:
    using ImportError::ImportError;
};

/// A path step that names no element or key: the payload lacks what the reader expects.
class CosPathError : public CosError
{
public:
    using CosError::CosError;
};

class CosValue;

struct QStringStdHash
{
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};

using CosObject = std::unique_ptr<std::unordered_map<QString, CosValue, QStringStdHash>>;
using CosArray = std::unique_ptr<std::vector<CosValue>>;

/// One value of a text payload (or of a gradient's property list).
class CosValue
{
public:
    enum class Index
    {
        Null = 0,
        Number = 1,
        String = 2,
        Boolean = 3,
        Bytes = 4,
        Object = 5,
        Array = 6,
    };

    using Variant = std::variant<std::nullptr_t, double, QString, bool, QByteArray, CosObject, CosArray>;

    CosValue() : value(nullptr) {}
    template<class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, CosValue>>>
    CosValue(T&& v) : value(std::forward<T>(v)) {}
    CosValue(CosValue&&) = default;
    CosValue& operator=(CosValue&&) = default;

    Index type() const { return Index(value.index()); }

    template<Index i>
    const auto& get() const
    {
        if ( value.index() != std::size_t(i) )
            throw CosError(QStringLiteral("Invalid COS value type"));
        if constexpr ( i == Index::Object || i == Index::Array )
            return *std::get<std::size_t(i)>(value);
        else
            return std::get<std::size_t(i)>(value);
    }

    Variant value;
};

/// Steps down one level: an integer selects an array element, or the object entry
/// whose key is that integer in decimal (text payloads key their lists so).
const CosValue& cos_step(const CosValue& value, int index);
const CosValue& cos_step(const CosValue& value, const QString& key);

inline const CosValue& get(const CosValue& value)
{
    return value;
}

template<class Step, class... Steps>
const CosValue& get(const CosValue& value, const Step& step, const Steps&... steps)
{
    if constexpr ( std::is_integral_v<Step> )
        return get(cos_step(value, int(step)), steps...);
    else
        return get(cos_step(value, QString::fromUtf8(step)), steps...);
}

enum class CosTokenType
{
    Identifier = 0,
    Number = 1,
    String = 2,
    HexString = 3,
    Boolean = 4,
    ObjectStart = 5,
    ObjectEnd = 6,
    ArrayStart = 7,
    ArrayEnd = 8,
    Null = 9,
    Eof = 10,
};

struct CosToken
{
    CosTokenType type = CosTokenType::Eof;
    CosValue value;
};

class CosLexer
{
public:
    explicit CosLexer(QByteArray data) : data(std::move(data)) {}
    CosToken next_token();

private:
    [[noreturn]] void throw_lex(const QString& text, const QString& expected = {});
    int get_char();
    void unget();
    CosToken lex_identifier();
    CosToken lex_string();
    int lex_string_char(bool& line_break);
    int lex_string_escape();
    CosToken lex_hex_string(char first);
    CosToken lex_keyword(char first);
    CosToken lex_number(int first);
    CosToken lex_number_int(int next, QChar sign);
    /// Appends the digits that follow to @p text.
    void lex_digits(QString& text);

    QByteArray data;
    int pos = 0;
};

class CosParser
{
public:
    explicit CosParser(QByteArray data) : lexer(std::move(data)) {}
    CosValue parse();

private:
    void lex();
    void expect(CosTokenType type);
    CosValue parse_value(int depth);
    CosObject parse_object_content(int depth);
    CosArray parse_array_content(int depth);

    CosToken token;
    CosLexer lexer;
};

/// Bytes to text by the byte-order mark they start with; UTF-8 without one.
QString decode_string(const QByteArray& bytes);
QString decode_utf16(const QByteArray& bytes, bool big_endian);

} // namespace orvanth::io::aep
