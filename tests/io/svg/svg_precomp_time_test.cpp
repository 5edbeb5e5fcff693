#include <gtest/gtest.h>

#include <vector>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "svg_export_fixture.hpp"

// What precomposition layers that shift or remap time show in the written SVG: a still at
// the time the layer shows, and animations that play what the layer shows at each frame.

using namespace orvanth;
using io::svg::AnimationType;
using test::by_id;
using test::elements;

namespace {

/**
 * A scene of 60 frames showing, through one precomposition layer, an inner composition with
 * a group whose opacity goes from 0 at frame 0 to 1 at frame 20, and a layer shown only over
 * the inner frames [0, 11).
 */
struct RemapDoc : test::SvgExportDoc
{
    model::Composition* inner;
    model::Group* group;
    model::Layer* early;
    model::PreCompLayer* precomp;

    RemapDoc()
    {
        inner = document.assets()->add_comp_no_undo();
        inner->animation->first_frame.set(0);
        inner->animation->last_frame.set(60);
        group = add<model::Group>(inner->shapes);
        group->opacity.set_keyframe(0, 0.f);
        group->opacity.set_keyframe(20, 1.f);
        early = add_layer(&inner->shapes);
        early->animation->first_frame.set(0);
        early->animation->last_frame.set(11);
        add_filled_rect(early->shapes, Qt::red, {5, 5}, {4, 4});

        precomp = add<model::PreCompLayer>(add_layer()->shapes);
        precomp->composition.set_ref(inner);
        precomp->size.set(QSizeF(100, 80));
    }

    /// Frame t of the scene shows the inner frame 20 - 2t/3 up to frame 30, then holds frame 0.
    void remap_backwards()
    {
        precomp->remaps_time.set(true);
        precomp->time_remap.set_keyframe(0, 20.f);
        precomp->time_remap.set_keyframe(30, 0.f);
        precomp->time_remap.set_keyframe(60, 0.f);
    }

    QDomElement group_element(const QDomDocument& dom) const
    {
        return by_id(dom, test::svg_id(group));
    }
};

/// The "animate" element below @p element that animates @p attribute.
QDomElement animation_of(const QDomElement& element, const QString& attribute)
{
    for ( const QDomElement& animate : elements(element, "animate") )
        if ( animate.attribute("attributeName") == attribute )
            return animate;
    return {};
}

} // namespace

TEST(SvgPrecompTimeTest, AStillShowsTheFrameTheRemappingGives)
{
    struct Case
    {
        float time;
        const char* opacity;
        const char* early_display;
    };
    for ( const Case& c : std::vector<Case>{{0, "1", "none"}, {12, "0.6", "none"}, {24, "0.2", ""}, {45, "0", ""}} )
    {
        RemapDoc doc;
        doc.remap_backwards();
        doc.document.set_current_time(c.time);
        QDomDocument dom = doc.render(AnimationType::NotAnimated);
        EXPECT_EQ(doc.group_element(dom).attribute("opacity"), c.opacity) << c.time;
        EXPECT_EQ(by_id(dom, test::svg_id(doc.early)).attribute("display"), c.early_display) << c.time;
    }
}

TEST(SvgPrecompTimeTest, AnimationsUnderARemappingPlayEachFrameItShows)
{
    RemapDoc doc;
    doc.remap_backwards();
    QDomDocument dom = doc.render();

    QDomElement opacity = animation_of(doc.group_element(dom), "opacity");
    const QStringList values = opacity.attribute("values").split("; ");
    const QStringList times = opacity.attribute("keyTimes").split("; ");
    // Frames 0 to 30, then frame 60: the frames in between show what both ends show.
    ASSERT_EQ(values.size(), 32);
    ASSERT_EQ(times.size(), 32);
    EXPECT_EQ(opacity.attribute("keySplines").split("; ").size(), 31);
    EXPECT_EQ(values[0], "1");
    EXPECT_EQ(values[15], "0.5");
    EXPECT_EQ(times[15], "0.250000");
    EXPECT_EQ(values[30], "0");
    EXPECT_EQ(times[30], "0.500000");
    EXPECT_EQ(values[31], "0");
    EXPECT_EQ(times[31], "1.000000");

    // The inner frames [0, 11) are shown from frame 14 on, once the remapping reaches them.
    QDomElement display = animation_of(by_id(dom, test::svg_id(doc.early)), "display");
    EXPECT_EQ(display.attribute("calcMode"), "discrete");
    EXPECT_EQ(display.attribute("values"), "none;inline");
    EXPECT_EQ(display.attribute("keyTimes"), "0.000000;0.233333");
}

TEST(SvgPrecompTimeTest, CurvedMotionUnderARemappingIsATranslateOfEachFrame)
{
    RemapDoc doc;
    doc.remap_backwards();
    auto& position = doc.group->transform->position;
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(20, QPointF(40, 0));
    auto keyframe = static_cast<model::Keyframe<QPointF>*>(position.keyframe(0));
    keyframe->set_point(math::bezier::Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 30)));

    QDomDocument dom = doc.render();
    EXPECT_TRUE(elements(dom, "animateMotion").empty());
    std::vector<QString> translates;
    for ( const QDomElement& animate : elements(dom, "animateTransform") )
        if ( animate.attribute("type") == "translate" )
            translates.push_back(animate.attribute("values"));
    ASSERT_EQ(translates.size(), 1u);
    const QStringList values = translates[0].split("; ");
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "40 0");
    EXPECT_EQ(values.back(), "0 0");
}

TEST(SvgPrecompTimeTest, TheLayersOpacityIsReadAtItsOwnTime)
{
    struct Case
    {
        bool remapped;
        const char* still;
        const char* values;
        const char* key_times;
    };
    // Shifted by ten frames, the layer's keys at 0 and 20 show at 10 and 30; a remapping
    // layer reads its own values at the time of the scene.
    for ( const Case& c : std::vector<Case>{{false, "0.25", "0; 0; 1; 1", "0; 0.166667; 0.500000; 1"},
                                           {true, "0.75", "0; 1; 1", "0.000000; 0.333333; 1"}} )
    {
        RemapDoc doc;
        if ( c.remapped )
            doc.remap_backwards();
        else
            doc.precomp->timing->start_time.set(10);
        doc.precomp->opacity.set_keyframe(0, 0.f);
        doc.precomp->opacity.set_keyframe(20, 1.f);
        doc.document.set_current_time(15);

        QDomElement still = by_id(doc.render(AnimationType::NotAnimated), test::svg_id(doc.precomp));
        EXPECT_EQ(still.attribute("opacity"), QString(c.still)) << c.remapped;
        QDomElement opacity = animation_of(by_id(doc.render(), test::svg_id(doc.precomp)), "opacity");
        EXPECT_EQ(opacity.attribute("values"), QString(c.values)) << c.remapped;
        EXPECT_EQ(opacity.attribute("keyTimes"), QString(c.key_times)) << c.remapped;
    }
}

namespace {

/// A gradient whose end moves from (10, 0) at frame 0 to (30, 0) at frame 20, filling a
/// rectangle in the scene and one in the inner composition.
struct GradientRemapDoc : RemapDoc
{
    model::Gradient* gradient;
    model::Fill* outer_fill;
    model::Fill* inner_fill;

    GradientRemapDoc()
    {
        auto assets = document.assets();
        auto colors = assets->gradient_colors->values.insert(std::make_unique<model::GradientColors>(&document));
        colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
        gradient = assets->gradients->values.insert(std::make_unique<model::Gradient>(&document));
        gradient->name.set("Sky");
        gradient->colors.set_ref(colors);
        gradient->end_point.set_keyframe(0, QPointF(10, 0));
        gradient->end_point.set_keyframe(20, QPointF(30, 0));

        outer_fill = static_cast<model::Fill*>(add_filled_rect(add_layer()->shapes, Qt::black, {5, 5}, {4, 4})->shapes[0]);
        outer_fill->use.set_ref(gradient);
        inner_fill = static_cast<model::Fill*>(add_filled_rect(group->shapes, Qt::black, {5, 5}, {4, 4})->shapes[0]);
        inner_fill->use.set_ref(gradient);
    }

    /// The gradient that the style of @p fill's element names.
    static QDomElement gradient_of(const QDomDocument& dom, model::Fill* fill)
    {
        const QString style = by_id(dom, test::svg_id(fill)).attribute("style");
        const int start = style.indexOf("url(#") + 5;
        return by_id(dom, style.mid(start, style.indexOf(')', start) - start));
    }
};

} // namespace

TEST(SvgPrecompTimeTest, AMovingGradientIsDefinedAgainAtTheTimeAShiftedLayerShows)
{
    GradientRemapDoc doc;
    doc.remap_backwards();
    doc.document.set_current_time(15);
    QDomDocument dom = doc.render(AnimationType::NotAnimated);

    QDomElement outer = GradientRemapDoc::gradient_of(dom, doc.outer_fill);
    QDomElement inner = GradientRemapDoc::gradient_of(dom, doc.inner_fill);
    EXPECT_EQ(outer.attribute("id"), "Sky");
    EXPECT_EQ(outer.attribute("x2"), "25");
    ASSERT_FALSE(inner.isNull());
    EXPECT_NE(inner.attribute("id"), "Sky");
    EXPECT_EQ(inner.attribute("x2"), "20");
    EXPECT_EQ(inner.attribute("xlink:href"), outer.attribute("xlink:href"));
}

TEST(SvgPrecompTimeTest, GradientsThatHoldStillOrAreNotShiftedKeepTheirOneDefinition)
{
    for ( bool remapped : {false, true} )
    {
        GradientRemapDoc doc;
        // Shown at its own time the moving gradient needs nothing more; under the remapping
        // it is still.
        if ( remapped )
        {
            doc.remap_backwards();
            doc.gradient->end_point.clear_keyframes();
        }
        QDomDocument dom = doc.render(AnimationType::NotAnimated);
        EXPECT_EQ(GradientRemapDoc::gradient_of(dom, doc.inner_fill).attribute("id"), "Sky") << remapped;
        // The colours and the gradient.
        EXPECT_EQ(elements(dom, "linearGradient").size(), 2u) << remapped;
    }
}
