#pragma once

#include <memory>

#include <QDomDocument>
#include <QIODevice>

namespace orvanth::model {
class Composition;
class DocumentNode;
class EmbeddedFont;
class ShapeElement;
} // namespace orvanth::model

namespace orvanth::io::svg {

enum class AnimationType
{
    /// Every property at the document's current time.
    NotAnimated = 0,
    /// Current values plus SMIL animation of the animated properties.
    SMIL = 1,
};

/// How the document's embedded fonts reach the SVG.
enum class CssFontType
{
    None = 0,
    /// "@font-face" rules with the font file as a data URL.
    Embedded = 1,
    /// "@font-face" rules pointing at the font's source URL.
    FontFace = 2,
    /// Stylesheet links to the font's CSS URL.
    Link = 3,
};

/**
 * Writes compositions and shape elements as an SVG DOM in the Inkscape dialect that
 * the SVG reader reads back. One renderer makes one output, on one thread: construct,
 * write one or more nodes, then serialise with write() or take dom().
 */
class SvgRenderer
{
public:
    SvgRenderer(AnimationType animated, CssFontType font_type);
    ~SvgRenderer();
    SvgRenderer(const SvgRenderer&) = delete;
    SvgRenderer& operator=(const SvgRenderer&) = delete;

    /// The composition as the main drawing; the first call also sets the size, view box and title.
    void write_main(model::Composition* composition);
    /// One layer with the composition's shapes, without size or title.
    void write_composition(model::Composition* composition);
    /// The element on its own, drawn even when no fill or stroke paints it.
    void write_shape(model::ShapeElement* shape);
    /// A composition through write_main(), a shape element through write_shape(); others are ignored.
    void write_node(model::DocumentNode* node);

    /// The DOM built so far (shares its nodes with the renderer).
    QDomDocument dom() const;

    /// Serialises the DOM, indented by four spaces or on one line; false when the device refused the bytes.
    bool write(QIODevice* device, bool indent) const;

    /// What was written otherwise than the model animates it, to be told to the user.
    QStringList warnings() const;

    /// The richest way of including @p font that it supports.
    static CssFontType suggested_type(model::EmbeddedFont* font);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::svg
