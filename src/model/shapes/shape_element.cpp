#include "model/shapes/shape_element.hpp"

#include "model/assets/composition.hpp"
#include "model/shapes/modifier.hpp"

namespace orvanth::model {

ShapeElement::ShapeElement(Document* document)
    : VisualNode(document)
{
}

void ShapeElement::set_position(ShapeListProperty* list, int index)
{
    owner_ = list;
    position_ = index;
    Q_EMIT position_updated();

    if ( !list )
        return;

    Composition* composition = nullptr;
    Object* owner_object = list->object();
    if ( owner_object )
    {
        if ( auto comp = qobject_cast<Composition*>(owner_object) )
            composition = comp;
        else if ( auto shape = qobject_cast<ShapeElement*>(owner_object) )
            composition = shape->owner_composition();
        else
            return;
    }

    if ( composition != owner_composition_ )
    {
        Composition* old = owner_composition_;
        owner_composition_ = composition;
        on_composition_changed(old, composition);
    }
}

void ShapeElement::on_composition_changed(Composition*, Composition*)
{
}

void ShapeListProperty::renumber_from(int index)
{
    for ( int p = size() - 1; p >= index; p-- )
        (*this)[p]->set_position(this, p);
    for ( int p = std::min(index, size()) - 1; p >= 0; p-- )
        Q_EMIT (*this)[p]->siblings_changed();
}

void ShapeListProperty::on_insert(int index)
{
    renumber_from(index);
}

void ShapeListProperty::on_remove(int index)
{
    renumber_from(index);
}

void ShapeListProperty::on_move(int from, int to)
{
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for ( int p = low; p <= high; p++ )
        (*this)[p]->set_position(this, p);
    for ( int p = 0; p <= high; p++ )
        Q_EMIT (*this)[p]->siblings_changed();
}

int ShapeListProperty::past_first_modifier() const
{
    for ( int i = 0; i < size(); i++ )
        if ( qobject_cast<Modifier*>((*this)[i]) )
            return i + 1;
    return size();
}

QRectF ShapeListProperty::bounding_rect(FrameTime t) const
{
    QRectF rect;
    const int end = past_first_modifier();
    for ( int i = 0; i < end; i++ )
    {
        ShapeElement* element = (*this)[i];
        QRectF local = element->local_bounding_rect(t);
        if ( local.width() == 0 && local.height() == 0 )
            continue;
        QRectF mapped = element->local_transform_matrix(t).map(QPolygonF(local)).boundingRect();
        rect = rect.isNull() ? mapped : rect.united(mapped);
    }
    return rect;
}

} // namespace orvanth::model
