#include "model/assets/named_color_list.hpp"

namespace orvanth::model {

void NamedColorList::on_added(NamedColor* color, int row)
{
    // The position is looked up at each change: colours inserted before this one move it.
    connect(color, &Object::property_changed, this, [this, color]{
        Q_EMIT color_changed(values.position_of(color), color);
    });
    color->attach();
    Q_EMIT docnode_child_add_end(color, row);
    Q_EMIT color_added(row, color);
}

void NamedColorList::on_removed(NamedColor* color, int row)
{
    disconnect(color, nullptr, this, nullptr);
    color->detach();
    Q_EMIT docnode_child_remove_end(color, row);
    Q_EMIT color_removed(row, color);
}

} // namespace orvanth::model

#include "moc_named_color_list.cpp"
