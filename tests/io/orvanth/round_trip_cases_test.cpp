// Small documents, each holding one thing that other formats' importers produce,
// saved in the native format, reopened and saved again: nothing may change.

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

#include "document_compare.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth;

namespace {

// Hands the format the first composition of the document, so at least one must exist. A save that
// fails is recorded by EXPECT_TRUE without stopping, and whatever reached the buffer is still
// returned.
QByteArray save_native(model::Document& document)
{
    io::orvanth::OrvanthFormat format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(format.save(buffer, QStringLiteral("case.rawr"), document.assets()->compositions->values[0], {}));
    return buffer.data();
}

// The corners are (0, 0), (10, 0) and (5, 10), moved right by the offset: triangle(20, true) has
// (20, 0), (30, 0) and (25, 10). The closing set here belongs to the bezier itself and is separate
// from the closed property of a Path.
math::bezier::Bezier triangle(double offset, bool closed)
{
    math::bezier::Bezier bezier;
    for ( const QPointF& p : {QPointF(0, 0), QPointF(10, 0), QPointF(5, 10)} )
        bezier.points().push_back(math::bezier::Point(p + QPointF(offset, 0)));
    bezier.set_closed(closed);
    return bezier;
}

struct RoundTripCase
{
    // Becomes the end of the test's name, so it must be unique among the cases and hold just
    // letters, digits and underscores.
    const char* name;
    /// Adds the case's content to the layer of a fresh composition.
    std::function<void(model::Document&, model::Layer&)> build;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// struct's bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class NativeRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{};

// Two checks complement each other. Comparing the documents finds a property that the first save
// dropped, which comparing bytes would miss, as both saves would lack it. Comparing bytes finds
// text that changes from one save to the next.
TEST_P(NativeRoundTrip, ReopensWithEveryPropertyAndSavesAgainIdentically)
{
    model::Document document;
    model::Composition* composition = document.assets()->add_comp_no_undo();
    auto layer = std::make_unique<model::Layer>(&document);
    GetParam().build(document, *layer);
    // The composition takes the layer over and leaves the pointer null, so the case has to fill
    // the layer before this.
    composition->shapes.insert(std::move(layer));

    const QByteArray first = save_native(document);
    model::Document reopened;
    {
        io::orvanth::OrvanthFormat format;
        // QBuffer needs an array it may modify, and the first save must stay intact for the last
        // comparison.
        QByteArray copy = first;
        QBuffer buffer(&copy);
        // Stops here on failure, since comparing with a half-read document would only bury the
        // cause under differences.
        ASSERT_TRUE(format.open(buffer, QStringLiteral("case.rawr"), &reopened, {}));
    }
    const QStringList differences = test::document_differences(&document, &reopened);
    EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
    EXPECT_EQ(save_native(reopened), first);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NativeRoundTrip,
    ::testing::Values(
        // Importers close each keyframe's path and leave the path's own flag alone:
        // the flag read back must not open the keyframes, or a stroked triangle
        // loses a side.
        RoundTripCase{"AnimatedClosedPathWithItsFlagUnset",
                      [](model::Document& document, model::Layer& layer) {
                          auto path = std::make_unique<model::Path>(&document);
                          path->shape.set_keyframe(0, QVariant::fromValue(triangle(0, true)));
                          path->shape.set_keyframe(30, QVariant::fromValue(triangle(20, true)));
                          layer.shapes.insert(std::move(path));
                          layer.shapes.insert(std::make_unique<model::Stroke>(&document));
                      }},
        RoundTripCase{"StaticClosedPathWithItsFlagUnset",
                      [](model::Document& document, model::Layer& layer) {
                          auto path = std::make_unique<model::Path>(&document);
                          path->shape.set(triangle(0, true));
                          layer.shapes.insert(std::move(path));
                      }},
        // Lottie keyframes may differ in whether they close.
        RoundTripCase{"KeyframesClosedAndOpenUnderAClosedFlag",
                      [](model::Document& document, model::Layer& layer) {
                          auto path = std::make_unique<model::Path>(&document);
                          // The opposite of the cases above: spreading this flag over the
                          // keyframes would close the triangle at 30, which is open.
                          path->closed.set(true);
                          path->shape.set_keyframe(0, QVariant::fromValue(triangle(0, true)));
                          path->shape.set_keyframe(30, QVariant::fromValue(triangle(20, false)));
                          layer.shapes.insert(std::move(path));
                      }},
        // Importers make colours from fractions, finer than two hex digits a channel.
        RoundTripCase{"ColoursFinerThanEightBits",
                      [](model::Document& document, model::Layer& layer) {
                          auto fill = std::make_unique<model::Fill>(&document);
                          // As a byte, 0.5 would be 127.5 and 0.25 would be 63.75, so two hex
                          // digits cannot hold either exactly.
                          fill->color.set_keyframe(0, QColor::fromRgbF(0.5f, 0.25f, 0.1f));
                          fill->color.set_keyframe(10, QColor::fromRgbF(0.2f, 0.3f, 0.4f, 0.35f));
                          layer.shapes.insert(std::move(fill));
                          auto stroke = std::make_unique<model::Stroke>(&document);
                          // In sixteen bits a channel, 1, 2 and 3 would all round to 0 in eight
                          // bits, and 0xfffe, one step short of opaque, would come back as fully
                          // opaque.
                          stroke->color.set(QColor::fromRgba64(1, 2, 3, 0xfffe));
                          layer.shapes.insert(std::move(stroke));
                      }},
        // A Lottie precomposition layer's time remap.
        RoundTripCase{"PrecompositionLayerRemappingTime",
                      [](model::Document& document, model::Layer& layer) {
                          // The layer refers to a second composition of the same document, so the
                          // reference has to find its target again on reopening.
                          auto shown = document.assets()->add_comp_no_undo();
                          auto precomp = std::make_unique<model::PreCompLayer>(&document);
                          precomp->composition.set_ref(shown);
                          precomp->remaps_time.set(true);
                          // The remapped time starts at a fraction and runs backwards, from 12.5
                          // to 3, so neither rounding nor an assumed rising order would pass.
                          precomp->time_remap.set_keyframe(0, 12.5f);
                          precomp->time_remap.set_keyframe(40, 3.f);
                          layer.shapes.insert(std::move(precomp));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
