#include <set>

#include <gtest/gtest.h>

#include "io/binary_stream.hpp"
#include "io/rive/rive_loader.hpp"
#include "model/shapes/layer.hpp"
#include "rive_support.hpp"
#include "rive_writer_support.hpp"

using namespace orvanth;
using io::rive::PropertyType;
using io::rive::TypeId;

namespace {

QByteArray leb(quint64 value)
{
    QByteArray out;
    do
    {
        quint8 byte = value & 0x7f;
        value >>= 7;
        if ( value )
            byte |= 0x80;
        out.push_back(char(byte));
    } while ( value );
    return out;
}

QByteArray word(quint32 value)
{
    QByteArray out;
    for ( int i = 0; i < 4; i++ )
        out.push_back(char((value >> (8 * i)) & 0xff));
    return out;
}

/// Reads records after a property table, with the messages of the reading.
struct Reading
{
    explicit Reading(const QByteArray& table_and_records) : stream(table_and_records)
    {
        test::collect_messages(format, warnings, errors);
        loader = std::make_unique<io::rive::RiveLoader>(stream, &format);
    }

    io::rive::RiveFormat format;
    QStringList warnings;
    QStringList errors;
    io::BinaryInputStream stream;
    std::unique_ptr<io::rive::RiveLoader> loader;
};

} // namespace

TEST(RiveReader, PropertyTablePacksFourCodesAWord)
{
    // Keys 100..104; the first word gives codes 3, 2, 1, 0; the fifth key is in the second word.
    Reading reading(leb(100) + leb(101) + leb(102) + leb(103) + leb(104) + leb(0) + word(0xFFFFFF1B) + word(0x2));
    const auto& table = reading.loader->extra_properties();
    EXPECT_EQ(table.value(100), PropertyType::Color);
    EXPECT_EQ(table.value(101), PropertyType::Float);
    EXPECT_EQ(table.value(102), PropertyType::String);
    EXPECT_EQ(table.value(103), PropertyType::VarUint);
    EXPECT_EQ(table.value(104), PropertyType::Float);
    EXPECT_TRUE(reading.stream.eof());
    EXPECT_TRUE(reading.errors.isEmpty());
}

TEST(RiveReader, KeyListedTwiceTakesItsLastCode)
{
    Reading reading(leb(300) + leb(300) + leb(0) + word(0x1 | (0x2 << 2)));
    EXPECT_EQ(reading.loader->extra_properties().value(300), PropertyType::Float);
}

TEST(RiveReader, TypeDecidesOverTheTableAndTableKeysAreSkipped)
{
    // The table says key 4 ("name") is a float and lists an unknown key 300 as a string.
    const QByteArray table = leb(4) + leb(300) + leb(0) + word(0x2 | (0x1 << 2));
    const QByteArray record = leb(2) + leb(4) + leb(2) + "ab" + leb(300) + leb(3) + "xyz" + leb(13) + word(0x41200000) +
                              leb(13) + word(0x41a00000) + leb(0);
    Reading reading(table + record);
    io::rive::Object object = reading.loader->read_object();
    ASSERT_TRUE(object.has_type());
    EXPECT_EQ(object.get<QString>("name"), QStringLiteral("ab"));
    // The same key twice: the second value stays.
    EXPECT_EQ(object.get<float>("x"), 20.f);
    EXPECT_EQ(reading.warnings, QStringList({"Skipping unknown property 300 of 2 (Node)"}));
    EXPECT_TRUE(reading.errors.isEmpty());
    EXPECT_TRUE(reading.stream.eof());
}

struct ValueCase
{
    const char* name;
    PropertyType type;
    QByteArray bytes;
    QVariant expected;
};

void PrintTo(const ValueCase& value, std::ostream* out)
{
    *out << value.name;
}

class RiveReaderValues : public ::testing::TestWithParam<ValueCase>
{};

TEST_P(RiveReaderValues, DecodesTheValue)
{
    Reading reading(leb(0) + GetParam().bytes);
    EXPECT_EQ(reading.loader->read_property_value(GetParam().type), GetParam().expected);
    EXPECT_FALSE(reading.stream.has_error());
    EXPECT_TRUE(reading.stream.eof());
}

INSTANTIATE_TEST_SUITE_P(
    Values, RiveReaderValues,
    ::testing::Values(
        ValueCase{"bool_two_is_true", PropertyType::Bool, QByteArray("\x02", 1), QVariant(true)},
        ValueCase{"bad_utf8_is_replaced", PropertyType::String, QByteArray("\x02\xC3\x28", 3), QVariant(QStringLiteral("\uFFFD("))},
        ValueCase{"colour_is_bgra_in_file_order", PropertyType::Color, QByteArray("\x00\x00\xFF\x80", 4),
                  QVariant(QColor(255, 0, 0, 128))},
        ValueCase{"uint_is_leb128", PropertyType::VarUint, QByteArray("\xAC\x02", 2), QVariant::fromValue(quint64(300))}
    ),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RiveReader, LengthPastTheEndFailsTheRecord)
{
    // A name of 2^63 bytes.
    Reading reading(leb(0) + leb(2) + leb(4) + leb(quint64(1) << 63) + "abc");
    EXPECT_FALSE(reading.loader->read_object().has_type());
    EXPECT_TRUE(reading.stream.has_error());
    EXPECT_EQ(reading.errors, QStringList({"Error loading property 4 (name) of 2 (Node)"}));
}

// A record of a type we do not know is read to its end through the file's table and
// the kinds of the keys we know, so the next record starts where it should.
TEST(RiveReader, UnknownTypeIsSkippedWhole)
{
    const QByteArray table = leb(500) + leb(0) + word(0x1);
    const QByteArray unknown = leb(200) + leb(500) + leb(3) + "abc" + leb(13) + word(0) + leb(0);
    const QByteArray node = leb(2) + leb(4) + leb(1) + "n" + leb(0);
    Reading reading(table + unknown + node);
    const std::vector<io::rive::Object> objects = reading.loader->load_object_list();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_FALSE(objects[0].has_type());
    ASSERT_TRUE(objects[1].has_type());
    EXPECT_EQ(objects[1].get<QString>("name"), QStringLiteral("n"));
    EXPECT_EQ(reading.errors, QStringList({"Unknown object of type 200"}));
}

// Types met again are reported again, each with its own id, and never taken for a
// known one: records of types the table lacks come by the thousand in newer files.
TEST(RiveReader, EveryRecordOfAnUnknownTypeIsReported)
{
    const QByteArray table = leb(500) + leb(0) + word(0x1);
    auto unknown = [](quint64 type) { return leb(type) + leb(500) + leb(1) + "u" + leb(0); };
    const QByteArray node = leb(2) + leb(4) + leb(1) + "n" + leb(0);
    Reading reading(table + unknown(200) + node + unknown(201) + unknown(200) + node + unknown(200));
    const std::vector<io::rive::Object> objects = reading.loader->load_object_list();
    ASSERT_EQ(objects.size(), 6u);
    std::vector<bool> typed;
    for ( const io::rive::Object& object : objects )
        typed.push_back(object.has_type());
    EXPECT_EQ(typed, std::vector<bool>({false, true, false, false, true, false}));
    EXPECT_EQ(reading.errors, QStringList({"Unknown object of type 200", "Unknown object of type 201",
                                           "Unknown object of type 200", "Unknown object of type 200"}));
}

TEST(RiveReader, KeyKnownNowhereStopsTheReading)
{
    const QByteArray node = leb(2) + leb(4) + leb(1) + "n" + leb(0);
    Reading reading(leb(0) + leb(2) + leb(9999) + leb(2) + leb(0) + node);
    const std::vector<io::rive::Object> objects = reading.loader->load_object_list();
    // The bytes after a value of unknown length are no record: nothing more is read.
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_FALSE(objects[0].has_type());
    EXPECT_EQ(reading.errors, QStringList({"Unknown property 9999 of 2 (Node)"}));
}

TEST(RiveReader, DataEndingInsideAKeyKeepsWhatWasRead)
{
    const QByteArray artboard = leb(1) + leb(4) + leb(1) + "a" + leb(0);
    auto imported = test::import_rive(test::rive_header() + artboard + leb(2) + QByteArray("\x84", 1));
    EXPECT_FALSE(imported->ok);
    EXPECT_EQ(imported->errors, QStringList({"Could not load property ID in 2 (Node)",
                                             "The file ends inside a record: it is truncated or damaged"}));
    ASSERT_EQ(imported->composition_count(), 2);
    EXPECT_EQ(imported->artboard()->name.get(), QStringLiteral("a"));
}

// A file cut anywhere but between two records fails to open, and says why.
TEST(RiveReader, TruncatedFileFails)
{
    test::ModelDocument doc;
    doc.add_box(doc.comp->shapes, QRectF(10, 10, 30, 20), Qt::red);
    const QByteArray full = test::export_rive(doc.comp).bytes;
    ASSERT_TRUE(test::import_rive(full)->ok);

    // Where the records end, found by reading them one by one.
    io::BinaryInputStream stream(full);
    stream.read(4);
    for ( int header_number = 0; header_number < 3; header_number++ )
        stream.read_uint_leb128();
    io::rive::RiveLoader loader(stream, nullptr);
    std::set<qint64> record_ends = {full.size() - stream.remaining()};
    while ( !stream.eof() )
    {
        ASSERT_TRUE(loader.read_object().has_type());
        record_ends.insert(full.size() - stream.remaining());
    }
    ASSERT_GT(record_ends.size(), 3u);

    for ( qint64 size = *record_ends.begin(); size < full.size(); size++ )
    {
        SCOPED_TRACE(size);
        auto imported = test::import_rive(full.left(size));
        if ( record_ends.count(size) )
        {
            EXPECT_TRUE(imported->ok);
            EXPECT_TRUE(imported->errors.isEmpty());
        }
        else
        {
            EXPECT_FALSE(imported->ok);
            EXPECT_TRUE(imported->errors.contains("The file ends inside a record: it is truncated or damaged"))
                << imported->errors.join('\n').toStdString();
        }
    }
}

// Files of current editors give artboards the position keys of nodes, which our table
// puts on nodes only: they are skipped by the key's kind, and the artboard stays.
TEST(RiveReader, NodeKeysOnAnArtboardAreSkipped)
{
    const QByteArray artboard = leb(1) + leb(4) + leb(1) + "a" + leb(13) + word(0x41200000) + leb(14) + word(0) +
                                leb(7) + word(0x42c80000) + leb(0);
    auto imported = test::import_rive(test::rive_header() + artboard);
    EXPECT_TRUE(imported->ok);
    EXPECT_TRUE(imported->errors.isEmpty()) << imported->errors.join("; ").toStdString();
    ASSERT_EQ(imported->composition_count(), 2);
    EXPECT_EQ(imported->artboard()->width.get(), 100) << imported->warnings.join("; ").toStdString();
}

struct IdCase
{
    const char* name;
    /// A record of an unknown type, between the artboard and the shape.
    QByteArray unknown;
    /// The id the shape then has.
    quint64 shape_id;
};

void PrintTo(const IdCase& value, std::ostream* out)
{
    *out << value.name;
}

class RiveReaderIds : public ::testing::TestWithParam<IdCase>
{};

// Ids inside an artboard count components: one that could not be read still takes its
// id, while records that are no component (bindings, animations) take none.
TEST_P(RiveReaderIds, ChildFindsItsParent)
{
    const QByteArray bytes = test::rive_header() +
        leb(1) + leb(0) +                                                   // artboard, id 0
        GetParam().unknown +
        leb(3) + leb(4) + leb(5) + "shape" + leb(5) + leb(0) + leb(0) +     // the shape
        leb(3) + leb(4) + leb(5) + "inner" + leb(5) + leb(GetParam().shape_id) + leb(0);
    auto imported = test::import_rive(bytes);
    ASSERT_TRUE(imported->ok);
    auto* shape = qobject_cast<model::Layer*>(imported->artboard()->shapes[0]);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->name.get(), QStringLiteral("shape"));
    ASSERT_EQ(shape->shapes.size(), 1);
    EXPECT_EQ(shape->shapes[0]->name.get(), QStringLiteral("inner"));
}

INSTANTIATE_TEST_SUITE_P(
    Records, RiveReaderIds,
    ::testing::Values(
        IdCase{"unknown_component_takes_an_id", leb(200) + leb(5) + leb(0) + leb(0), 2},
        IdCase{"unknown_record_without_parent_takes_none", leb(200) + leb(0), 1},
        IdCase{"animation_takes_none", leb(31) + leb(0), 1}
    ),
    [](const auto& info) { return std::string(info.param.name); });
