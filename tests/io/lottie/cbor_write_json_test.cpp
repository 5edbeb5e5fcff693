/*
 * Pins the exact text that cbor_write_json makes of a CBOR map, both compact and indented. Single
 * values go through write_value, which wraps them in a map of one key and cuts the wrapper off
 * again, because the writer takes a whole map. Numbers and strings are tables of cases run by
 * parameterised tests, and a seeded random sweep holds compact numbers against Qt's own
 * formatting. The layout tests compare whole documents, and the last one parses the output back
 * with QJsonDocument.
 */
#include "io/lottie/cbor_write_json.hpp"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <random>
#include <vector>
#include <ostream>

using orvanth::io::lottie::cbor_write_json;

namespace {

// For 0.5 the compact text is {"v":0.500}; removing the five characters in front and the brace
// behind leaves 0.500. A wrong wrapper is recorded as a failure without stopping, so the caller's
// comparison still runs on whatever is cut out.
QByteArray write_value(const QCborValue& value, bool compact)
{
    QCborMap map;
    map[QStringLiteral("v")] = value;
    QByteArray text = cbor_write_json(map, compact);
    // Strip the surrounding object to leave the value's text.
    QByteArray prefix = compact ? "{\"v\":" : "{\n\"v\": ";
    // The indented form ends with a line break after the closing brace, the compact one at the
    // brace.
    QByteArray suffix = compact ? "}" : "\n}\n";
    EXPECT_TRUE(text.startsWith(prefix) && text.endsWith(suffix)) << text.toStdString();
    return text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
}

struct NumberCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    double value;
    const char* compact;
    const char* indented;
};

// Googletest finds this through the argument's namespace; otherwise it would print the struct as
// raw bytes in its messages.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

} // namespace

class JsonNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, Text)
{
    EXPECT_EQ(write_value(GetParam().value, true), QByteArray(GetParam().compact)) << "compact";
    EXPECT_EQ(write_value(GetParam().value, false), QByteArray(GetParam().indented)) << "indented";
}

// The compact form changes notation around 100000. Below it, 99999.9 is padded to 99999.900; above
// it, -654321.5 gets no padding. 99999.9999 is under the limit but reaches it once rounded to
// three decimals, so it is written as 1e+05.
INSTANTIATE_TEST_SUITE_P(Doubles, JsonNumber, ::testing::Values(
    NumberCase{"Whole", 1.0, "1", "1"},
    NumberCase{"Half", 0.5, "0.500", "0.5"},
    NumberCase{"RoundedToThreeDecimals", 12.3456, "12.346", "12.3456"},
    NumberCase{"Negative", -2.25, "-2.250", "-2.25"},
    NumberCase{"BelowTheFixedLimit", 99999.9, "99999.900", "99999.9"},
    NumberCase{"TinyBecomesZero", 0.0001, "0", "1e-04"},
    // Exactly halfway between two thousandths rounds away from zero, not to the even digit.
    NumberCase{"HalfwayRoundsUp", 6033.3125, "6033.313", "6033.3125"},
    NumberCase{"HalfwayNegativeRoundsDown", -7407.3125, "-7407.313", "-7407.3125"},
    NumberCase{"HalfwayToEvenDigit", 0.1875, "0.188", "0.1875"},
    NumberCase{"NegativeZero", -0.0, "0", "0"},
    NumberCase{"TinyNegativeKeepsItsSign", -0.0004, "-0", "-4e-04"},
    // Large values keep every digit down to three decimals instead of four significant ones.
    NumberCase{"LargeKeepsItsDigits", 123456.0, "123456", "123456"},
    NumberCase{"LargeRoundsToThreeDecimals", 123456.78949, "123456.789", "123456.78949"},
    NumberCase{"LargeNegative", -654321.5, "-654321.5", "-654321.5"},
    NumberCase{"RoundsUpToTheLimit", 99999.9999, "1e+05", "99999.9999"},
    NumberCase{"Huge", 1e21, "1e+21", "1e+21"}
), [](const auto& info) { return std::string(info.param.name); });

// The tolerance is half a thousandth, the most that rounding to three decimals may move a value.
// Near 7.5e15 neighbouring doubles are 1 apart, so there only the exact value passes.
TEST(JsonNumber, LargeValuesReadBackToThreeDecimals)
{
    for ( double value : {100000.0, 123456.0, 987654.321, 1234567.5, 3.0e9 + 0.125, 7.5e15} )
    {
        double back = write_value(value, true).toDouble();
        EXPECT_NEAR(back, value, 0.0005) << QByteArray::number(value, 'f', 3).toStdString();
    }
}

TEST(JsonNumber, CompactTextIsQtsThreeDecimals)
{
    // Qt's fixed text with the whole numbers' ".000" dropped, over every magnitude the
    // compact form writes in fixed notation, and right beside the halfway points where a
    // product by 1000 could round the other way.
    auto expected = [](double value) {
        QByteArray text = QByteArray::number(value, 'f', 3);
        // Only a fraction of exactly three zeros goes: 12.000 becomes 12 and -0.000 becomes -0,
        // while 0.500 keeps its zeros.
        if ( text.endsWith(".000") )
            text.chop(4);
        return text;
    };
    // The fixed seed gives the same values on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937_64 random(19);
    std::vector<double> values;
    // The largest scale stays below 100000, where the compact form would leave fixed notation and
    // no longer match the expected text.
    for ( double scale : {1e-3, 1.0, 1e3, 9e4} )
    {
        std::uniform_real_distribution<double> any(-scale, scale);
        for ( int i = 0; i < 20000; i++ )
            values.push_back(any(random));
    }
    std::uniform_int_distribution<long long> thousandths(-99999000, 99999000);
    for ( int i = 0; i < 20000; i++ )
    {
        // 187 thousandths give 187.5 / 1000 = 0.1875, which a double holds exactly. Most other
        // halfway points are not exact and fall slightly to one side, so the adjacent doubles are
        // tried as well.
        const double halfway = (double(thousandths(random)) + 0.5) / 1000;
        values.push_back(halfway);
        values.push_back(std::nextafter(halfway, 0.0));
        values.push_back(std::nextafter(halfway, 1e9));
        values.push_back(halfway + 1e-10);
    }
    // Seventeen significant digits identify a double exactly, so the message is enough to
    // reproduce a failing value.
    for ( double value : values )
        ASSERT_EQ(write_value(value, true), expected(value)) << QByteArray::number(value, 'g', 17).toStdString();
}

// JSON has no notation for NaN or the infinities.
TEST(JsonNumber, NotFiniteIsNull)
{
    for ( bool compact : {true, false} )
    {
        EXPECT_EQ(write_value(std::numeric_limits<double>::quiet_NaN(), compact), QByteArray("null"));
        EXPECT_EQ(write_value(std::numeric_limits<double>::infinity(), compact), QByteArray("null"));
        EXPECT_EQ(write_value(-std::numeric_limits<double>::infinity(), compact), QByteArray("null"));
    }
}

TEST(JsonValue, OtherTypes)
{
    for ( bool compact : {true, false} )
    {
        // An integer keeps all its digits, unlike the double 99999.9999, which comes out as 1e+05.
        EXPECT_EQ(write_value(qint64(100000), compact), QByteArray("100000"));
        // The smallest qint64 has no positive counterpart, so code that negated it before printing
        // its digits would overflow.
        EXPECT_EQ(write_value(std::numeric_limits<qint64>::min(), compact), QByteArray("-9223372036854775808"));
        EXPECT_EQ(write_value(true, compact), QByteArray("true"));
        EXPECT_EQ(write_value(false, compact), QByteArray("false"));
        EXPECT_EQ(write_value(QCborValue(nullptr), compact), QByteArray("null"));
        // Byte strings and undefined have no JSON counterpart and become null, which keeps the
        // document parseable.
        EXPECT_EQ(write_value(QCborValue(QByteArray("bytes")), compact), QByteArray("null"));
        EXPECT_EQ(write_value(QCborValue(QCborValue::Undefined), compact), QByteArray("null"));
    }
}

struct StringCase
{
    const char* name;
    QString text;
    // The expected UTF-8 bytes without the surrounding quotes, which the tests add themselves.
    QByteArray json;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, Escaped)
{
    EXPECT_EQ(write_value(GetParam().text, true), '"' + GetParam().json + '"');
}

// The key under test comes second, so the comma and line break before it are covered too. No case
// may use the text "first", as the assignment would then replace that entry instead of adding one.
TEST_P(JsonString, EscapedAsAKey)
{
    QCborMap map;
    map[QStringLiteral("first")] = 1;
    map[GetParam().text] = 2;
    EXPECT_EQ(cbor_write_json(map, true), "{\"first\":1,\"" + GetParam().json + "\":2}");
    EXPECT_EQ(cbor_write_json(map, false), "{\n\"first\": 1,\n\"" + GetParam().json + "\": 2\n}\n");
}

// Characters beyond ASCII are written as UTF-8 bytes, not as escapes: the accented e is c3 a9. A
// surrogate without its partner has no UTF-8 form, so it is escaped by its code, and the character
// after it must survive, as the x does.
INSTANTIATE_TEST_SUITE_P(Escapes, JsonString, ::testing::Values(
    StringCase{"Plain", QStringLiteral("a/b"), "a/b"},
    StringCase{"LongPlain", QStringLiteral("a_name_longer_than_most_keys_of_a_file"), "a_name_longer_than_most_keys_of_a_file"},
    StringCase{"QuoteAtTheEnd", QStringLiteral("ab\""), "ab\\\""},
    StringCase{"TabQuoteAndAccent", QStringLiteral("\t\"\u00e9"), "\\t\\\"\xc3\xa9"},
    StringCase{"Backslash", QStringLiteral("a\\b"), "a\\\\b"},
    StringCase{"ShortEscapes", QStringLiteral("\b\f\n\r"), "\\b\\f\\n\\r"},
    StringCase{"OtherControls", QString(QChar(0x1f)) + QChar(0x01), "\\u001f\\u0001"},
    StringCase{"Delete", QString(QChar(0x7f)), "\x7f"},
    StringCase{"Euro", QStringLiteral("\u20ac"), "\xe2\x82\xac"},
    StringCase{"SurrogatePair", QString::fromUtf8("\xf0\x9f\x98\x80"), "\xf0\x9f\x98\x80"},
    StringCase{"LoneHighSurrogate", QString(QChar(0xd800)) + 'x', "\\ud800x"},
    StringCase{"LoneLowSurrogate", QString(QChar(0xdc01)), "\\udc01"},
    StringCase{"ReversedPair", QString(QChar(0xde00)) + QChar(0xd83d), "\\ude00\\ud83d"}
), [](const auto& info) { return std::string(info.param.name); });

namespace {

QCborMap sample()
{
    QCborMap layer;
    layer[QStringLiteral("ty")] = 4;
    QCborMap object;
    object[QStringLiteral("v")] = QStringLiteral("5.7.1");
    object[QStringLiteral("layers")] = QCborArray{layer};
    return object;
}

} // namespace

TEST(JsonLayout, Compact)
{
    EXPECT_EQ(cbor_write_json(sample(), true), QByteArray(R"({"v":"5.7.1","layers":[{"ty":4}]})"));
    EXPECT_EQ(cbor_write_json({}, true), QByteArray("{}"));
}

// Each container below the top one adds four spaces: "ty" sits in a map inside an array inside the
// top map, so it is indented by eight. A closing bracket returns to the indent of the line that
// opened it.
TEST(JsonLayout, IndentedLeavesTheTopLevelAtTheFirstColumn)
{
    EXPECT_EQ(cbor_write_json(sample(), false), QByteArray(
        "{\n"
        "\"v\": \"5.7.1\",\n"
        "\"layers\": [\n"
        "    {\n"
        "        \"ty\": 4\n"
        "    }\n"
        "]\n"
        "}\n"));
    EXPECT_EQ(cbor_write_json({}, false), QByteArray("{\n}\n"));
}

// An empty container is closed at once in compact text, but takes two lines in the indented form.
TEST(JsonLayout, EmptyContainersAndNesting)
{
    QCborMap inner;
    inner[QStringLiteral("a")] = QCborArray{};
    inner[QStringLiteral("b")] = QCborMap{};
    QCborMap object;
    object[QStringLiteral("o")] = inner;
    object[QStringLiteral("l")] = QCborArray{1, QCborArray{2, 3}};

    EXPECT_EQ(cbor_write_json(object, true), QByteArray(R"({"o":{"a":[],"b":{}},"l":[1,[2,3]]})"));
    EXPECT_EQ(cbor_write_json(object, false), QByteArray(
        "{\n"
        "\"o\": {\n"
        "    \"a\": [\n"
        "    ],\n"
        "    \"b\": {\n"
        "    }\n"
        "},\n"
        "\"l\": [\n"
        "    1,\n"
        "    [\n"
        "        2,\n"
        "        3\n"
        "    ]\n"
        "]\n"
        "}\n"));
}

TEST(JsonLayout, KeysKeepInsertionOrderAndNonStringKeysAreEmpty)
{
    QCborMap object;
    object[QStringLiteral("z")] = 1;
    object[QStringLiteral("a")] = 2;
    // The integer key is not converted to "7": the name is left empty and the value is still
    // written.
    object[7] = 3;
    EXPECT_EQ(cbor_write_json(object, true), QByteArray(R"({"z":1,"a":2,"":3})"));
}

TEST(JsonLayout, ReadsBackAsTheSameDocument)
{
    QCborMap object = sample();
    object[QStringLiteral("text")] = QStringLiteral("q\"\\\n\u00e9");
    object[QStringLiteral("list")] = QCborArray{1.5, -3, true, nullptr};
    for ( bool compact : {true, false} )
    {
        QJsonParseError error;
        QJsonDocument doc = QJsonDocument::fromJson(cbor_write_json(object, compact), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        // QJsonObject does not keep insertion order, so this compares keys and values only. The
        // number 1.5 survives the compact form's three decimals, which the comparison relies on.
        EXPECT_EQ(doc.object(), object.toJsonObject());
    }
}
