/*
 * Declares one factory per kind of model node, each taking a raw node pointer and returning an
 * editor the caller owns. The node classes are merely forward declared, so code that looks inside
 * a node must include its header itself. GraphicsEditor comes in whole because destroying the
 * returned std::unique_ptr needs the complete type.
 */
#pragma once

#include <memory>

#include "gui/graphics/graphics_editor.hpp"

namespace orvanth::model {
class Composition;
class Ellipse;
class Group;
class Image;
class Path;
class PolyStar;
class PreCompLayer;
class Rect;
class Styler;
class TextShape;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

// The handles each kind of node shows when a tool asks for its editor; null for none.
std::unique_ptr<GraphicsEditor> make_rect_editor(model::Rect* rect);
std::unique_ptr<GraphicsEditor> make_ellipse_editor(model::Ellipse* ellipse);
std::unique_ptr<GraphicsEditor> make_star_editor(model::PolyStar* star);
std::unique_ptr<GraphicsEditor> make_path_editor(model::Path* path);
std::unique_ptr<GraphicsEditor> make_group_editor(model::Group* group);
std::unique_ptr<GraphicsEditor> make_image_editor(model::Image* image);
std::unique_ptr<GraphicsEditor> make_styler_editor(model::Styler* styler);
std::unique_ptr<GraphicsEditor> make_composition_editor(model::Composition* composition);
std::unique_ptr<GraphicsEditor> make_precomp_editor(model::PreCompLayer* layer);
std::unique_ptr<GraphicsEditor> make_text_editor(model::TextShape* text);

} // namespace orvanth::gui::graphics
