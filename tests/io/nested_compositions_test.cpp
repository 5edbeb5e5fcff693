#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "io/lottie/lottie_format.hpp"
#include "io/lottie/tgs_format.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/svg/svg_renderer.hpp"
#include "lottie/lottie_import_helpers.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/document.hpp"

// Files whose compositions each show the one before twice, in every format that can hold
// them: a file of a few kilobytes asks for 2^n copies of the innermost. Drawing them draws
// the first copies up to the bound, opening them says so once, and saving keeps them all.

using namespace orvanth;

namespace {

constexpr int most = model::NestedDraws::max_draws;

QString overfull_warning(const QString& name)
{
    return QStringLiteral("The composition %1 shows more than %2 nested compositions; only the first %2 are drawn")
        .arg(name, QString::number(most));
}

/// Lottie text of precompositions 0 to @p depth, each showing the one before twice, the
/// first a red square over the whole canvas; the animation "Chain" shows the last.
QByteArray lottie_chain(int depth)
{
    auto precomp_layer = [](int index, int shown) {
        return QJsonObject{{"ty", 0}, {"ind", index}, {"refId", QStringLiteral("c%1").arg(shown)}, {"w", 64}, {"h", 64},
                           {"ip", 0}, {"op", 60}, {"st", 0}, {"ks", QJsonObject{}}};
    };
    auto still = [](double value) { return QJsonObject{{"a", 0}, {"k", value}}; };
    auto still_list = [](QJsonArray value) { return QJsonObject{{"a", 0}, {"k", value}}; };

    const QJsonObject square{
        {"ty", 4}, {"ind", 1}, {"ip", 0}, {"op", 60}, {"st", 0}, {"ks", QJsonObject{}},
        {"shapes", QJsonArray{
            QJsonObject{{"ty", "rc"}, {"p", still_list({32, 32})}, {"s", still_list({64, 64})}, {"r", still(0)}},
            QJsonObject{{"ty", "fl"}, {"c", still_list({1, 0, 0, 1})}, {"o", still(100)}},
        }},
    };
    QJsonArray assets{QJsonObject{{"id", "c0"}, {"w", 64}, {"h", 64}, {"layers", QJsonArray{square}}}};
    for ( int i = 1; i <= depth; i++ )
        assets.push_back(QJsonObject{{"id", QStringLiteral("c%1").arg(i)}, {"w", 64}, {"h", 64},
                                     {"layers", QJsonArray{precomp_layer(1, i - 1), precomp_layer(2, i - 1)}}});
    const QJsonObject animation{{"v", "5.7.1"}, {"nm", "Chain"}, {"w", 64}, {"h", 64}, {"fr", 60}, {"ip", 0},
                                {"op", 60}, {"assets", assets}, {"layers", QJsonArray{precomp_layer(1, depth)}}};
    return QJsonDocument(animation).toJson(QJsonDocument::Compact);
}

QByteArray saved(io::ImportExport& format, model::Document& document)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(format.save(buffer, QStringLiteral("chain"), &document, {}));
    return data;
}

/// The native text of the same chain, as the editor saves it.
QByteArray native_chain(int depth)
{
    model::Document document;
    EXPECT_TRUE(io::lottie::LottieFormat().load_json(lottie_chain(depth), &document));
    io::orvanth::OrvanthFormat native;
    return saved(native, document);
}

struct Opened
{
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    bool ok = false;
    QStringList warnings;

    Opened(io::ImportExport& format, const QByteArray& data)
    {
        const auto messages = test::record_messages(format, [&] { ok = format.load(document.get(), data); });
        for ( const auto& [text, severity] : messages )
            if ( severity == app::log::Warning )
                warnings.push_back(text);
    }

    model::Composition* main() const { return document->assets()->compositions->values[0]; }

    int precomp_layers() const
    {
        int count = 0;
        for ( const auto& composition : document->assets()->compositions->values )
            count += int(document->comp_graph().layers(composition.get()).size());
        return count;
    }

    /// The precomposition layers the SVG export writes, one clip each.
    int clips_in_svg() const
    {
        io::svg::SvgRenderer renderer(io::svg::AnimationType::NotAnimated, io::svg::CssFontType::None);
        renderer.write_main(main());
        return renderer.dom().elementsByTagName(QStringLiteral("clipPath")).size();
    }
};

struct FormatCase
{
    const char* name;
    std::function<std::unique_ptr<io::ImportExport>()> format;
    /// The file of a chain of the given depth.
    std::function<QByteArray(int depth)> file;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class NestedCompositionFile : public ::testing::TestWithParam<FormatCase> {};

} // namespace

TEST_P(NestedCompositionFile, DrawsUpToTheBoundSaysSoOnceAndKeepsEveryLayer)
{
    const auto format = GetParam().format();

    // 2^13 - 2 copies: all of them drawn and written, without a word.
    Opened small(*format, GetParam().file(12));
    ASSERT_TRUE(small.ok);
    EXPECT_EQ(small.warnings, QStringList{});
    EXPECT_EQ(small.clips_in_svg(), 1 + 8190);

    // 2^31 - 1 copies.
    const QByteArray file = GetParam().file(30);
    Opened chain(*format, file);
    ASSERT_TRUE(chain.ok);
    EXPECT_EQ(chain.warnings, QStringList{overfull_warning(QStringLiteral("Chain"))});
    EXPECT_EQ(chain.clips_in_svg(), most);
    EXPECT_EQ(chain.main()->render_image(0).pixelColor(32, 32), QColor(Qt::red));

    // Nothing is left out of the document: saved again, it holds every layer.
    EXPECT_EQ(chain.precomp_layers(), 1 + 2 * 30);
    Opened reopened(*format, saved(*format, *chain.document));
    ASSERT_TRUE(reopened.ok);
    EXPECT_EQ(reopened.precomp_layers(), 1 + 2 * 30);
    EXPECT_EQ(reopened.document->assets()->compositions->values.size(), 1 + 31);
}

INSTANTIATE_TEST_SUITE_P(Formats, NestedCompositionFile, ::testing::Values(
    FormatCase{"Lottie", [] { return std::make_unique<io::lottie::LottieFormat>(); }, lottie_chain},
    FormatCase{"Sticker", [] { return std::make_unique<io::lottie::TgsFormat>(); },
               [](int depth) { return test::gzipped(lottie_chain(depth)); }},
    FormatCase{"Native", [] { return std::make_unique<io::orvanth::OrvanthFormat>(); }, native_chain}
), [](const auto& info) { return std::string(info.param.name); });

TEST(NestedCompositionWarning, ACompositionWithoutANameIsToldAsSuch)
{
    model::Document document;
    ASSERT_TRUE(io::lottie::LottieFormat().load_json(lottie_chain(20), &document));
    document.assets()->compositions->values[0]->name.set(QString());
    io::orvanth::OrvanthFormat native;
    Opened chain(native, saved(native, document));
    ASSERT_TRUE(chain.ok);
    EXPECT_EQ(chain.warnings, QStringList{QStringLiteral("A composition without a name shows more than %1 nested "
                                                         "compositions; only the first %1 are drawn").arg(most)});
}
