// The text payload syntax: values, lexical errors and path lookups.

#include <algorithm>

#include <gtest/gtest.h>

#include "io/aep/cos.hpp"

using namespace orvanth::io::aep;

namespace {

/// A canonical spelling of a value: objects with sorted keys, strings quoted.
QString print(const CosValue& value)
{
    switch ( value.type() )
    {
        case CosValue::Index::Null:
            return QStringLiteral("null");
        case CosValue::Index::Number:
            return QString::number(value.get<CosValue::Index::Number>());
        case CosValue::Index::String:
            // The text is not escaped, so expected strings in the table show the parsed characters
            // exactly, including line feeds and parentheses.
            return QLatin1Char('"') + value.get<CosValue::Index::String>() + QLatin1Char('"');
        case CosValue::Index::Boolean:
            return value.get<CosValue::Index::Boolean>() ? QStringLiteral("true") : QStringLiteral("false");
        case CosValue::Index::Bytes:
            // Bytes are printed as spaced lowercase hex in angle brackets, which keeps a hex
            // string distinct from text with the same content.
            return QLatin1Char('<') + QString::fromLatin1(std::get<QByteArray>(value.value).toHex(' ')) + QLatin1Char('>');
        case CosValue::Index::Object:
        {
            QStringList entries;
            for ( const auto& entry : value.get<CosValue::Index::Object>() )
                entries.push_back(entry.first + QLatin1Char(':') + print(entry.second));
            // Sorting makes the printed text independent of the order in which the object hands
            // out its entries.
            entries.sort();
            return QLatin1Char('{') + entries.join(QLatin1Char(',')) + QLatin1Char('}');
        }
        case CosValue::Index::Array:
        {
            QStringList items;
            for ( const auto& item : value.get<CosValue::Index::Array>() )
                items.push_back(print(item));
            return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
        }
    }
    // Reached only if type() matches none of the cases above; it gives the function a result on
    // that path too.
    return {};
}

/// The value, or "error: " and the message.
QString parse(const QByteArray& payload)
{
    // Turning errors into text lets one table hold both accepted and refused payloads. Only
    // CosError is caught, so any other exception fails the test.
    try
    {
        return print(CosParser(payload).parse());
    }
    catch ( const CosError& err )
    {
        return QStringLiteral("error: ") + err.message;
    }
}

struct CosCase
{
    const char* name;
    QByteArray payload;
    // The whole printed text, compared exactly, so a changed error message fails as well.
    const char* expected;
};

class CosSyntaxTest : public ::testing::TestWithParam<CosCase>
{
};

TEST_P(CosSyntaxTest, ParsesOrRefuses)
{
    EXPECT_EQ(parse(GetParam().payload).toStdString(), GetParam().expected);
}

// Token numbers in the messages are token kinds: 10 is the end of the payload, 8 is a closing
// bracket. At top level, names followed by values form an object, several plain values an array,
// and one value stands alone. In OddHexString the last digit is padded with a zero, so 6 becomes
// 60. In NoExponent the number ends before e, which is then read as a keyword. The million
// brackets must hit a depth limit before recursion can exhaust the stack.
INSTANTIATE_TEST_SUITE_P(Payloads, CosSyntaxTest, ::testing::Values(
    CosCase{"BareObjectContent", "/a 1 /b (x)", "{a:1,b:\"x\"}"},
    CosCase{"Object", "<< /a 1 >>", "{a:1}"},
    CosCase{"DuplicateKeyKeepsFirst", "<< /a 1 /a 2 >>", "{a:1}"},
    CosCase{"TopLevelValuesAreAnArray", "1 2 3", "[1,2,3]"},
    CosCase{"SingleNumber", "5", "5"},
    CosCase{"UnterminatedArray", "[1 2", "error: Expected token 8, got 10"},
    CosCase{"UnterminatedObject", "<< /a 1", "error: Expected token 6, got 10"},
    CosCase{"ObjectKeyNotAName", "<< 1 2 >>", "error: Expected token 0, got 1"},
    CosCase{"StrayArrayEnd", "]", "error: Expected token COS value, got 8"},
    CosCase{"Empty", "", "error: Expected token COS value, got 10"},
    CosCase{"OnlyComment", "% nothing here\n  ", "error: Expected token COS value, got 10"},
    CosCase{"CommentBeforeValue", "% note\n5", "5"},
    CosCase{"NameHexEscape", "[/A#42]", "[\"AB\"]"},
    CosCase{"NameShortHexEscape", "[/A#4", "error: Invalid Identifier"},
    CosCase{"NameBadHexEscape", "[/A#4G", "error: Invalid Identifier"},
    CosCase{"EmptyName", "[/ ]", "[\"\"]"},
    CosCase{"TwoNames", "[/a/b]", "[\"a\",\"b\"]"},
    CosCase{"EscapedParenthesis", "(a\\)b)", "\"a)b\""},
    CosCase{"ParenthesesDoNotNest", "(a(b)", "\"a(b\""},
    CosCase{"OctalEscape", "(\\101)", "\"A\""},
    CosCase{"UnknownEscape", "(\\t)", "error: Invalid escape sequence"},
    CosCase{"UnterminatedString", "(abc", "error: Unterminated String"},
    CosCase{"BackslashAtEnd", "(abc\\", "error: Unterminated string"},
    CosCase{"CrLfIsOneLineFeed", "(a\r\nb)", "\"a\nb\""},
    CosCase{"LineFeedAtEndOfUnterminated", "(abc\n", "error: Unterminated String"},
    CosCase{"OddHexString", "<48 65 6C6>", "<48 65 6c 60>"},
    CosCase{"BadHexCharacter", "<4x>", "error: Invalid character in hex string: x"},
    CosCase{"UnterminatedHex", "<48", "error: Unterminated hex string"},
    CosCase{"EmptyHexIsUnknown", "<>", "error: Unknown COS token <>"},
    CosCase{"LoneAngle", "<", "error: Unknown COS token <"},
    CosCase{"LoneClosingAngle", ">x", "error: Unknown COS token >x, expected >>"},
    CosCase{"Keywords", "[true false null]", "[true,false,null]"},
    CosCase{"KeywordWithSuffix", "truex", "error: Unknown keyword truex"},
    CosCase{"KeywordCaseMatters", "TRUE", "error: Unknown keyword TRUE"},
    CosCase{"LoneSignIsZero", "-", "0"},
    CosCase{"SignedFraction", "-.5", "-0.5"},
    CosCase{"Fraction", ".5", "0.5"},
    CosCase{"PlusSign", "+7", "7"},
    CosCase{"NoExponent", "1e3", "error: Unknown keyword e"},
    CosCase{"SecondPointStartsANumber", "1.5.5", "[1.5,0.5]"},
    CosCase{"Brace", "{", "error: Unknown COS token {"},
    CosCase{"DeepNestingIsRefused", QByteArray(1000000, '['), "error: COS values are nested too deeply"}
), [](const auto& info) { return std::string(info.param.name); });

TEST(CosStringTest, Utf16TextKeepsCodeUnitsThatLookLikeLineBreaks)
{
    // U+300D is the bytes 30 0D: folding line breaks on the raw bytes would corrupt it.
    const QByteArray payload = QByteArray("(") + QByteArray::fromHex("feff300d0041") + ")";
    // The leading FE FF marks big-endian UTF-16, so 30 0D 00 41 is two code units. Replacing the
    // byte 0D with 0A would turn U+300D into U+300A.
    const CosValue value = CosParser(payload).parse();
    EXPECT_EQ(value.get<CosValue::Index::String>(), QString::fromUtf16(u"\u300DA"));
}

TEST(CosStringTest, OctalEscapeAddsAByteWithoutEndingTheString)
{
    const CosValue value = CosParser("(\\377x)").parse();
    // Octal 377 is the single byte 255, and the x after it is a second character. A size of 1
    // would mean the string stopped at the escape or lost what follows.
    EXPECT_EQ(value.get<CosValue::Index::String>().size(), 2);
}

TEST(CosPathTest, StepsReachIntoArraysAndDecimalKeyedObjects)
{
    // An integer step is an index in an array and a decimal key in an object. The path 0, 1, 1
    // goes through key "0", then key "1", then to the second array element, 8.
    const CosValue value = CosParser("<< /0 << /1 [ 7 8 ] >> /name (x) >>").parse();
    EXPECT_EQ(get(value, 0, 1, 1).get<CosValue::Index::Number>(), 8);
    EXPECT_EQ(get(value, "name").get<CosValue::Index::String>(), QStringLiteral("x"));
}

TEST(CosPathTest, MissingStepsAreCosErrors)
{
    // Callers recover from COS errors only: a missing step must be one.
    const CosValue value = CosParser("[1]").parse();
    // Index 1 is one past the end of the single-element array, the nearest index that must fail.
    EXPECT_THROW(get(value, 1), CosPathError);
    // A name step cannot apply to an array, and below, asking an array for its string is refused
    // in the same way.
    EXPECT_THROW(get(value, "a"), CosError);
    EXPECT_THROW(value.get<CosValue::Index::String>(), CosError);
    const CosValue object = CosParser("/a 1").parse();
    EXPECT_THROW(get(object, "b"), CosPathError);
    // On an object the 3 is looked up as the key "3", so it fails as a missing key and not as an
    // index out of range.
    EXPECT_THROW(get(object, 3), CosPathError);
}

} // namespace
