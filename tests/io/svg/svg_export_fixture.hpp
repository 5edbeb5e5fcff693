#pragma once

// Small documents for the SVG writer tests and helpers to look into its output.

#include <memory>

#include <QBuffer>
#include <QDomDocument>
#include <QFile>
#include <QHashSeed>

#include "io/svg/svg_renderer.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace orvanth::test {

/**
 * The text @p write makes with Qt's hashes seeded at zero, then with a random seed, as two
 * runs of the program would: a writer that follows a hash's order gives two texts.
 */
template<class Write>
std::pair<QByteArray, QByteArray> texts_under_two_hash_seeds(Write write)
{
    QHashSeed::setDeterministicGlobalSeed();
    QByteArray fixed = write();
    QHashSeed::resetRandomGlobalSeed();
    QByteArray random = write();
    return {fixed, random};
}

struct SvgExportDoc
{
    model::Document document;
    model::Composition* comp = nullptr;

    explicit SvgExportDoc(int width = 100, int height = 80, float last_frame = 60, float fps = 60)
    {
        comp = document.assets()->add_comp_no_undo();
        comp->name.set(QStringLiteral("Scene"));
        comp->width.set(width);
        comp->height.set(height);
        comp->fps.set(fps);
        comp->animation->first_frame.set(0);
        comp->animation->last_frame.set(last_frame);
    }

    template<class T>
    T* add(model::ShapeListProperty& list)
    {
        return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
    }

    template<class T>
    T* add()
    {
        return add<T>(comp->shapes);
    }

    model::Layer* add_layer(model::ShapeListProperty* list = nullptr)
    {
        auto layer = add<model::Layer>(list ? *list : comp->shapes);
        layer->animation->first_frame.set(comp->animation->first_frame.get());
        layer->animation->last_frame.set(comp->animation->last_frame.get());
        return layer;
    }

    /// A group holding a fill of @p color and a rectangle.
    model::Group* add_filled_rect(model::ShapeListProperty& list, const QColor& color, QPointF position, QSizeF size)
    {
        auto group = add<model::Group>(list);
        auto fill = add<model::Fill>(group->shapes);
        fill->color.set(color);
        auto rect = add<model::Rect>(group->shapes);
        rect->position.set(position);
        rect->size.set(size);
        return group;
    }

    /// DejaVu Sans added as an embedded font; null when the font is not installed.
    model::EmbeddedFont* add_dejavu_font()
    {
        QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        if ( !file.open(QIODevice::ReadOnly) )
            return nullptr;
        return document.assets()->add_font(file.readAll());
    }

    QDomDocument render(io::svg::AnimationType type = io::svg::AnimationType::SMIL,
                        io::svg::CssFontType fonts = io::svg::CssFontType::FontFace)
    {
        io::svg::SvgRenderer renderer(type, fonts);
        renderer.write_main(comp);
        // Through text, so that the tests see what a reader of the file sees.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        renderer.write(&buffer, true);
        QDomDocument dom;
        // Without namespace processing: names read as written, prefixes included.
        dom.setContent(buffer.data(), false);
        return dom;
    }

    QByteArray render_bytes(io::svg::AnimationType type = io::svg::AnimationType::SMIL)
    {
        io::svg::SvgRenderer renderer(type, io::svg::CssFontType::FontFace);
        renderer.write_main(comp);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        renderer.write(&buffer, true);
        return buffer.data();
    }
};

/// The id the writer gives a document node.
inline QString svg_id(model::DocumentNode* node)
{
    return node->type_name() + QLatin1Char('_') + node->uuid.get().toString(QUuid::Id128);
}

/// Every element named @p tag below @p root, in document order.
inline std::vector<QDomElement> elements(const QDomNode& root, const QString& tag)
{
    std::vector<QDomElement> out;
    const QDomNodeList list = root.toDocument().isNull()
        ? root.toElement().elementsByTagName(tag)
        : root.toDocument().elementsByTagName(tag);
    for ( int i = 0; i < list.size(); i++ )
        out.push_back(list.at(i).toElement());
    return out;
}

/// The element whose "id" is @p id, or a null element.
inline QDomElement by_id(const QDomElement& root, const QString& id)
{
    if ( root.attribute(QStringLiteral("id")) == id )
        return root;
    for ( QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement() )
    {
        QDomElement found = by_id(child, id);
        if ( !found.isNull() )
            return found;
    }
    return {};
}

inline QDomElement by_id(const QDomDocument& dom, const QString& id)
{
    return by_id(dom.documentElement(), id);
}

} // namespace orvanth::test
