#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "io/json_budget.hpp"
#include "lottie_import_helpers.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/shape_element.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

struct CountCase
{
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    QByteArray text;
    qint64 containers;
};

class JsonContainerCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(JsonContainerCount, CountsOnlyStructure)
{
    EXPECT_EQ(io::JsonBudget::count_containers(GetParam().text), GetParam().containers);
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonContainerCount, ::testing::Values(
    CountCase{"Nested", R"({"a": [1, {"b": []}]})", 4},
    CountCase{"BracketsInStrings", R"({"nm": "[{not}]", "x": "{"})", 1},
    CountCase{"EscapedQuoteKeepsTheString", R"(["a\"[{", {}])", 2},
    CountCase{"EscapedBackslashEndsTheString", R"(["a\\", {}])", 2},
    CountCase{"Scalars", R"(12)", 0}
), [](const auto& info) { return std::string(info.param.name); });

/// A valid animation with @p layers empty layers: small to send, costly to build.
/// With @p named, each layer is named after its place in the file ("0" first).
QByteArray many_layers(qint64 layers, bool named = false)
{
    QByteArray text = R"({"v": "5.7.1", "w": 100, "h": 100, "ip": 0, "op": 60, "fr": 60, "layers": [)";
    const QByteArray layer = R"({"ty": 3, "ks": {}, "ip": 0, "op": 60},)";
    text.reserve(text.size() + (layer.size() + 16) * layers + 4);
    for ( qint64 i = 0; i < layers; i++ )
    {
        if ( named )
            text += R"({"nm": ")" + QByteArray::number(i) + R"(", )" + layer.mid(1);
        else
            text += layer;
    }
    text.chop(1);
    text += "]}";
    return text;
}

} // namespace

TEST(LottieHostile, TooManyObjectsAreRefusedBeforeParsing)
{
    // Each layer holds two objects: this is one layer over the budget.
    LottieImport run = import_lottie(many_layers(io::JsonBudget::max_containers / 2 + 1));
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.errors().size(), 1);
    EXPECT_TRUE(run.errors()[0].contains(QLatin1String("more than 500000 objects")));
    EXPECT_EQ(run.document->assets()->compositions->values.size(), 0) << "nothing was built";
}

TEST(LottieHostile, ManyLayersWithinTheBudgetOpenInOrder)
{
    // Placing each layer at the front of the list renumbered all the others: this many took
    // minutes that way.
    constexpr int layers = 100'000;
    LottieImport run = import_lottie(many_layers(layers, true));
    ASSERT_TRUE(run.ok) << run.errors().join(", ").toStdString();
    const model::ShapeListProperty& shapes = run.main()->shapes;
    ASSERT_EQ(shapes.size(), layers);
    // The file lists the top layer first; the list draws its first element at the bottom.
    for ( int index : {0, 1, layers / 2, layers - 1} )
    {
        EXPECT_EQ(shapes[index]->name.get(), QString::number(layers - 1 - index));
        EXPECT_EQ(shapes[index]->position(), index);
    }
}

TEST(LottieHostile, HugeSidesAreClamped)
{
    LottieImport run = import_lottie(json_object(R"({"w": 40000, "h": 30000, "ip": 0, "op": 10})"));
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.main()->size(), QSize(16384, 16384));
    EXPECT_EQ(run.warnings().filter(QStringLiteral("reduced to 16384")).size(), 2) << run.warnings().join(", ").toStdString();
}

TEST(LottieHostile, EndlessFrameRangeIsRefused)
{
    LottieImport run = import_lottie(json_object(R"({"w": 10, "h": 10, "ip": 0, "op": 2e9})"));
    EXPECT_FALSE(run.ok);
    ASSERT_EQ(run.errors().size(), 1);
    EXPECT_TRUE(run.errors()[0].contains(QLatin1String("more than the 216000 allowed")));
}

namespace {

/// A text layer per entry: its text is @p characters letters at @p size pixels.
QByteArray text_layers(const std::vector<std::pair<qint64, double>>& texts)
{
    QByteArray layers;
    int index = 1;
    for ( const auto& [characters, size] : texts )
        layers += R"({"ty": 5, "ind": )" + QByteArray::number(index++) + R"(, "ip": 0, "op": 60, "st": 0, "ks": {}, "t": {"d": {"k": [
            {"t": 0, "s": {"t": ")" + QByteArray(characters, 'x') + R"(", "f": "Sans", "s": )" + QByteArray::number(size) +
                  R"(, "fc": [0, 0, 0]}}]}}},)";
    layers.chop(1);
    return R"({"v": "5.7.1", "w": 100, "h": 100, "ip": 0, "op": 60, "fr": 60, "layers": [)" + layers + "]}";
}

struct TextBudgetCase
{
    friend void PrintTo(const TextBudgetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::vector<std::pair<qint64, double>> texts;
    /// The length of each text as imported, the file's last layer first.
    std::vector<qint64> kept;
};

class LottieTextBudget : public ::testing::TestWithParam<TextBudgetCase> {};

// A long text at an enormous size took more memory to draw than there was (std::bad_alloc),
// though either alone draws: its texts are cut to what the budget allows, with a warning.
TEST_P(LottieTextBudget, CutsTextsThatWouldCostTooMuchToDraw)
{
    const TextBudgetCase& c = GetParam();
    LottieImport run = import_lottie(text_layers(c.texts));
    ASSERT_TRUE(run.ok) << run.errors().join(", ").toStdString();
    std::vector<qint64> kept;
    for ( const auto& layer : run.main()->shapes )
    {
        auto group = qobject_cast<model::Group*>(qobject_cast<model::Layer*>(layer.get())->shapes[0]);
        ASSERT_TRUE(group);
        kept.push_back(group->shapes[1]->get(QStringLiteral("text")).toString().size());
    }
    EXPECT_EQ(kept, c.kept);
    bool cut = false;
    for ( std::size_t i = 0; i < kept.size(); i++ )
        cut = cut || kept[i] < c.texts[c.texts.size() - 1 - i].first;
    const QStringList warnings = run.texts(app::log::Warning);
    const bool warned = std::any_of(warnings.begin(), warnings.end(), [](const QString& text) {
        return text.contains(QLatin1String("more than can be drawn"));
    });
    EXPECT_EQ(warned, cut) << warnings.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, LottieTextBudget, ::testing::Values(
    TextBudgetCase{"LongAtACommonSize", {{400'000, 12}}, {400'000}},
    // Two million characters at 12 px took 7 GB to draw, and crashed under a 4 GiB limit.
    TextBudgetCase{"TooLongAtACommonSize", {{2'000'000, 12}}, {400'000}},
    TextBudgetCase{"ShortAtAnEnormousSize", {{10, 1e308}}, {10}},
    // 512 a character at the most: 400 000 / 512.
    TextBudgetCase{"LongAtAnEnormousSize", {{2'000'000, 1e308}}, {781}},
    // The texts of a file share the budget: the first takes it, the second gets what is left.
    TextBudgetCase{"TwoTextsShareIt", {{300'000, 12}, {200'000, 12}}, {100'000, 300'000}}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
