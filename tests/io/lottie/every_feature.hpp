#pragma once

// The rich document with every shape modifier, masked and nested layers, hidden and
// auto-oriented groups, images inside and outside layers and a text: the layouts the
// Lottie exporter writes differently.

#include "../orvanth/rich_document.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::test {

/// The rich document plus every modifier and a masked layer with a nested layer.
struct EveryFeature : RichDocument
{
    EveryFeature()
    {
        using namespace model;
        auto layer = add<Layer>(main->shapes);
        layer->mask->mask.set(MaskSettings::Alpha);
        auto mask = add<Ellipse>(layer->shapes);
        mask->size.set(QSizeF(50, 50));
        auto nested = add<Layer>(layer->shapes);
        add<Rect>(nested->shapes)->size.set(QSizeF(20, 20));
        add<Stroke>(nested->shapes)->use.set_ref(gradient);
        add<Trim>(nested->shapes)->offset.set(0.25f);
        add<Repeater>(nested->shapes)->copies.set(3);
        add<RoundCorners>(nested->shapes)->radius.set(2);
        add<InflateDeflate>(nested->shapes)->amount.set(0.2f);
        add<OffsetPath>(nested->shapes)->amount.set(1);
        add<ZigZag>(nested->shapes);
        auto hidden = add<Group>(nested->shapes);
        hidden->visible.set(false);
        add<PolyStar>(hidden->shapes);
        auto oriented = add<Group>(main->shapes);
        oriented->auto_orient.set(true);
        add<Rect>(oriented->shapes);
        add<Rect>(main->shapes);
        auto pictures = add<Layer>(main->shapes);
        add<Image>(pictures->shapes)->image.set_ref(bitmap);
        add<Rect>(pictures->shapes);
        add<Image>(main->shapes)->image.set_ref(bitmap);
        auto words = add<TextShape>(oriented->shapes);
        words->text.set(QStringLiteral("Lottie"));
    }
};

} // namespace orvanth::test
