#pragma once

// Documents built in code for the exporter, and the records it wrote.

#include <QJsonArray>

#include <memory>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "rive_support.hpp"

namespace orvanth::test {

struct ModelDocument
{
    ModelDocument(int width = 100, int height = 100)
    {
        comp = add_composition(width, height);
    }

    model::Composition* add_composition(int width = 100, int height = 100)
    {
        auto owned = std::make_unique<model::Composition>(document.get());
        owned->width.set(width);
        owned->height.set(height);
        owned->animation->last_frame.set(60);
        return document->assets()->compositions->values.insert(std::move(owned));
    }

    template<class T>
    T* add(model::ShapeListProperty& list)
    {
        return static_cast<T*>(list.insert(std::make_unique<T>(document.get())));
    }

    /// A group holding a fill of @p color and a rectangle of @p rect.
    model::Group* add_box(model::ShapeListProperty& list, const QRectF& rect, const QColor& color)
    {
        auto group = add<model::Group>(list);
        add<model::Fill>(group->shapes)->color.set(color);
        auto shape = add<model::Rect>(group->shapes);
        shape->position.set(rect.center());
        shape->size.set(rect.size());
        return group;
    }

    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    model::Composition* comp = nullptr;
};

/// The type names of the records, in file order.
inline QStringList brief_types(const QJsonArray& brief)
{
    QStringList types;
    for ( const QJsonValue& entry : brief )
        types.push_back(brief_type(entry));
    return types;
}

/// The first record of type @p type, from position @p from on; -1 when there is none.
inline int find_record(const QJsonArray& brief, const QString& type, int from = 0)
{
    for ( int i = from; i < brief.size(); i++ )
        if ( brief_type(brief[i]) == type )
            return i;
    return -1;
}

} // namespace orvanth::test
