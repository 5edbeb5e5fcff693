/*
 * Builds the document that the style panel tests edit and resets the shared settings the panels
 * start from. Constructing a StyledDocument first restores the settings, then adds a composition
 * with three blue fills and three black strokes. The document owns all the shapes, and the vectors
 * hold plain pointers to them. Tests compare bytes() before and after an undo, and read the pushed
 * steps from stack().
 */
#pragma once

// A document with one composition holding styled shapes, for the style panel tests,
// and the native bytes the undo checks compare.

#include <memory>

#include <QByteArray>

#include "app/settings/settings.hpp"
#include "gui/settings/preferences_schema.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/stroke.hpp"

namespace orvanth::test {

/// The "tools" settings the panels read, as a running editor declares them.
inline void prepare_style_settings()
{
    // Settings are one instance for the whole process, so values written by one test would be seen
    // by the next.
    auto& settings = app::settings::Settings::instance();
    // The groups are declared once per process: a valid "color_main" means an earlier document has
    // already added them.
    if ( !settings.get_value(QStringLiteral("tools"), QStringLiteral("color_main")).isValid() )
    {
        for ( auto& group : gui::settings::preference_groups({}) )
            settings.add_group(group.slug, group.label, group.icon, std::move(group.settings));
    }
    // This part runs for each document, not just the first, and undoes what a test saved. Without
    // it a saved width of 3.5 would be the starting width of the next panel.
    for ( const auto& [key, value] : {std::pair{"color_main", QVariant(QStringLiteral("#ffffff"))},
                                      std::pair{"color_secondary", QVariant(QStringLiteral("#000000"))},
                                      std::pair{"stroke_width", QVariant(1.0)},
                                      std::pair{"stroke_miter", QVariant(4.0)},
                                      std::pair{"stroke_cap", QVariant(int(Qt::RoundCap))},
                                      std::pair{"stroke_join", QVariant(int(Qt::RoundJoin))}} )
        settings.set_value(QStringLiteral("tools"), QString::fromLatin1(key), value);
}

// The pointers are valid only as long as this object lives, so a panel using them should be
// declared after it.
struct StyledDocument
{
    StyledDocument()
    {
        prepare_style_settings();
        composition = document.assets()->add_comp_no_undo();
        for ( int i = 0; i < 3; i++ )
        {
            // The list takes over the unique_ptr and returns a pointer to the inserted shape,
            // which is cast back to its own type.
            fills.push_back(static_cast<model::Fill*>(composition->shapes.insert(std::make_unique<model::Fill>(&document))));
            fills.back()->color.set(Qt::blue);
            strokes.push_back(static_cast<model::Stroke*>(composition->shapes.insert(std::make_unique<model::Stroke>(&document))));
            strokes.back()->color.set(Qt::black);
        }
    }

    /// A gradient with three stops, red, green and blue, used by `styler`.
    model::Gradient* use_gradient(model::Styler* styler)
    {
        // The colours and the gradient are each inserted into the assets before a reference is set
        // to them, so the document owns both by then. None of this is pushed as an undo step by
        // the helper itself.
        auto colors = document.assets()->gradient_colors->values.insert(
            std::make_unique<model::GradientColors>(&document));
        colors->colors.set(QGradientStops{{0, Qt::red}, {0.5, Qt::green}, {1, Qt::blue}});
        auto gradient = document.assets()->gradients->values.insert(std::make_unique<model::Gradient>(&document));
        gradient->colors.set_ref(colors);
        styler->use.set_ref(gradient);
        return gradient;
    }

    // The compact form has no layout whitespace, so equal bytes mean equal serialised content.
    QByteArray bytes() { return io::orvanth::OrvanthFormat::to_json(&document).toJson(QJsonDocument::Compact); }
    QUndoStack& stack() { return document.undo_stack(); }

    model::Document document;
    model::Composition* composition;
    std::vector<model::Fill*> fills;
    std::vector<model::Stroke*> strokes;
};

} // namespace orvanth::test
