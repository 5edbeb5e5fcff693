// A saved Lottie file is written as it is converted: it must hold exactly the text of
// the whole tree written at once, in every layout, and fail when the device refuses it.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include "every_feature.hpp"
#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/lottie_format.hpp"

using namespace orvanth;

namespace {

/// The text with identifiers left out: a text's outline is made anew, with new identifiers, each time it is written.
std::string without_ids(const QByteArray& text)
{
    static const QRegularExpression uuid(QStringLiteral("\\{[0-9a-f-]{36}\\}"));
    return QString::fromUtf8(text).replace(uuid, QStringLiteral("{id}")).toStdString();
}

struct LayoutCase
{
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    bool pretty;
    bool strip;
    bool old_kf;
};

class LottieStreamedSave : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LottieStreamedSave, MatchesTheWholeTreeWrittenAtOnce)
{
    test::EveryFeature scene;
    const LayoutCase& c = GetParam();
    const QVariantMap options{{QStringLiteral("pretty"), c.pretty}, {QStringLiteral("strip"), c.strip},
                              {QStringLiteral("old_kf"), c.old_kf}};
    io::lottie::LottieFormat format;
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(format.save(buffer, QStringLiteral("scene.json"), scene.main, options));

    const QByteArray whole = io::lottie::cbor_write_json(format.to_json(scene.main, c.strip, false, options), !c.pretty);
    // The fixture's shapes must be in it, or the comparison would prove little.
    ASSERT_TRUE(whole.contains("\"it\"")) << whole.toStdString();
    EXPECT_EQ(without_ids(buffer.data()), without_ids(whole));
}

INSTANTIATE_TEST_SUITE_P(Layouts, LottieStreamedSave, ::testing::Values(
    LayoutCase{"Compact", false, false, false},
    LayoutCase{"Indented", true, false, false},
    LayoutCase{"CompactStripped", false, true, false},
    LayoutCase{"IndentedLegacyKeyframes", true, false, true}
), [](const auto& info) { return std::string(info.param.name); });

/// Takes the first @p room bytes, then refuses everything.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 room) : room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        if ( size > room )
            return -1;
        room -= size;
        return size;
    }

private:
    qint64 room;
};

/// A scene whose text goes out in several blocks.
void add_many_shapes(test::EveryFeature& scene)
{
    auto layer = scene.add<model::Layer>(scene.main->shapes);
    for ( int i = 0; i < 2000; i++ )
        scene.add<model::Rect>(layer->shapes)->size.set(QSizeF(i, i));
}

/// Long lists of varied shapes, long enough to be written in parts: animated groups
/// with gradient and plain styles, hidden groups, paths, modifiers; a list with a text
/// among them (written in one piece) and one with a nested list that is long itself.
void add_long_lists(test::EveryFeature& scene)
{
    using namespace model;
    auto varied = scene.add<Layer>(scene.main->shapes);
    for ( int i = 0; i < 1500; i++ )
    {
        auto group = scene.add<Group>(varied->shapes);
        group->visible.set(i % 7 != 3);
        if ( i % 5 == 0 )
        {
            group->opacity.set_keyframe(0, 1.f);
            group->opacity.set_keyframe(10, 0.25f);
        }
        scene.add<Rect>(group->shapes)->size.set(QSizeF(i, 2));
        if ( i % 3 == 0 )
            scene.add<Fill>(group->shapes)->use.set_ref(scene.gradient);
        else
            scene.add<Stroke>(group->shapes)->width.set(float(i) / 8);
        if ( i % 11 == 0 )
            scene.add<Trim>(group->shapes)->offset.set(0.5f);
        scene.add<Ellipse>(varied->shapes)->size.set(QSizeF(1, i));
    }

    auto with_text = scene.add<Layer>(scene.main->shapes);
    for ( int i = 0; i < 1100; i++ )
        scene.add<Rect>(with_text->shapes)->size.set(QSizeF(i, 3));
    scene.add<TextShape>(with_text->shapes)->text.set(QStringLiteral("in one piece"));

    auto nesting = scene.add<Layer>(scene.main->shapes);
    auto inner = scene.add<Group>(nesting->shapes);
    for ( int i = 0; i < 1100; i++ )
        scene.add<Ellipse>(inner->shapes)->size.set(QSizeF(i, 4));
}

} // namespace

TEST_P(LottieStreamedSave, LongListsMatchTheWholeTree)
{
    test::EveryFeature scene;
    add_long_lists(scene);
    const LayoutCase& c = GetParam();
    const QVariantMap options{{QStringLiteral("pretty"), c.pretty}, {QStringLiteral("strip"), c.strip},
                              {QStringLiteral("old_kf"), c.old_kf}};
    io::lottie::LottieFormat format;
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(format.save(buffer, QStringLiteral("scene.json"), scene.main, options));
    const QByteArray whole = io::lottie::cbor_write_json(format.to_json(scene.main, c.strip, false, options), !c.pretty);
    EXPECT_TRUE(without_ids(buffer.data()) == without_ids(whole));
}

TEST(LottieStreamedSaveErrors, ALargeFileGoesOutWhole)
{
    test::EveryFeature scene;
    add_many_shapes(scene);
    io::lottie::LottieFormat format;
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(format.save(buffer, QStringLiteral("scene.json"), scene.main, {}));
    const QByteArray whole = io::lottie::cbor_write_json(format.to_json(scene.main, false, false, {}), true);
    ASSERT_GT(whole.size(), 1 << 17);
    EXPECT_TRUE(without_ids(buffer.data()) == without_ids(whole));
}

TEST(LottieStreamedSaveErrors, ADeviceThatFillsUpFailsTheSave)
{
    test::EveryFeature scene;
    add_many_shapes(scene);
    io::lottie::LottieFormat format;
    for ( qint64 room : {qint64(0), qint64(100000)} )
    {
        FillingDevice device(room);
        EXPECT_FALSE(format.save(device, QStringLiteral("scene.json"), scene.main, {})) << "room " << room;
    }
}
