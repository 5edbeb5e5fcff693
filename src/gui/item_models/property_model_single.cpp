/*
 * Shows one object's properties in two columns, with the objects they hold nested below them.
 * set_object rebuilds the rows inside a model reset, and on_connect lays them out; data and
 * setData then pass each cell on to the shared Private. property_value_flags decides how a value
 * cell can be edited, both here and in the full tree.
 */
#include "gui/item_models/property_model_single.hpp"

#include "gui/item_models/property_model_private.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::gui::item_models {

using Traits = model::PropertyTraits;
using Subtree = PropertyModelBase::Private::Subtree;

// The result holds only the editing flag, so callers add it to the selectable and enabled ones.
// Null, as on a row without a property, gives no flag. The comparison with Object relies on the
// order of the type enum: every type placed up to and including Object is not editable here. A
// Bool is toggled by its check box instead of opening an editor.
Qt::ItemFlags property_value_flags(const model::BaseProperty* prop)
{
    if ( !prop )
        return {};
    const Traits traits = prop->traits();
    if ( traits.has(Traits::List) || traits.has(Traits::ReadOnly) || traits.type <= Traits::Object )
        return {};
    return traits.type == Traits::Bool ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
}

class PropertyModelSingle::Private : public PropertyModelBase::Private
{
public:
    using PropertyModelBase::Private::Private;

    // Unlike the full tree, this gives a row to every property that is not an object list,
    // whatever its Visual or Hidden traits, and held objects always nest below their property's
    // row.
    void on_connect(model::Object* object, Subtree* subtree, bool insert_rows, ReferencedRows* referenced) override
    {
        for ( model::BaseProperty* prop : object->properties() )
        {
            const Traits traits = prop->traits();
            if ( traits.type == Traits::Object && traits.has(Traits::List) )
                continue;
            Subtree* row = add_property(prop, subtree->id, insert_rows, referenced);
            // A layer's parent and a precomposition's composition are other rows of the
            // tree, not parts of this object.
            if ( (traits.type == Traits::Object || traits.type == Traits::ObjectReference)
                 && prop->name() != QLatin1String("parent") && prop->name() != QLatin1String("composition") )
                connect_subobject(prop->value().value<model::Object*>(), row, insert_rows);
        }
    }
};

PropertyModelSingle::PropertyModelSingle() : PropertyModelBase(std::make_unique<Private>(this))
{
}

PropertyModelSingle::~PropertyModelSingle() = default;

void PropertyModelSingle::set_object(model::Object* object)
{
    // Clearing and refilling both happen within the reset, so views never see half a tree and no
    // single insertions need announcing. A null object leaves the model empty.
    beginResetModel();
    d->clear();
    if ( object )
        d->add_object(object, nullptr, false, -1);
    endResetModel();
}

// Nothing to add: the rows come from set_object, not from the document.
void PropertyModelSingle::on_document_reset()
{
}

int PropertyModelSingle::columnCount(const QModelIndex&) const
{
    return 2;
}

Qt::ItemFlags PropertyModelSingle::flags(const QModelIndex& index) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( d->roots.empty() || !subtree || index.column() > 1 )
        return {};
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if ( index.column() == 1 )
        flags |= property_value_flags(subtree->prop);
    return flags;
}

QVariant PropertyModelSingle::data(const QModelIndex& index, int role) const
{
    Subtree* subtree = d->node_from_index(index);
    if ( d->roots.empty() || !subtree )
        return {};
    if ( index.column() == 0 )
        return d->data_name(subtree, role);
    if ( index.column() == 1 )
        return d->data_value(subtree, role);
    return {};
}

bool PropertyModelSingle::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Subtree* subtree = d->node_from_index(index);
    if ( !subtree || index.column() != 1 )
        return false;
    return d->set_prop_data(subtree, value, role);
}

QVariant PropertyModelSingle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation != Qt::Horizontal || role != Qt::DisplayRole )
        return {};
    if ( section == 0 )
        return tr("Name");
    if ( section == 1 )
        return tr("Value");
    return {};
}

std::pair<model::VisualNode*, int> PropertyModelSingle::drop_position(const QModelIndex&, int, int) const
{
    // A null node means there is no place to drop.
    return {nullptr, 0};
}

} // namespace orvanth::gui::item_models
