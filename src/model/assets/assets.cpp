#include "model/assets/assets.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(NamedColorList)
ORVANTH_REGISTER(GradientColorsList)
ORVANTH_REGISTER(GradientList)
ORVANTH_REGISTER(BitmapList)
ORVANTH_REGISTER(CompositionList)
ORVANTH_REGISTER(Assets)

Assets::Assets(Document* document)
    : DocumentNode(document)
{
}

Assets::~Assets() = default;

QString Assets::type_name_human() const
{
    return tr("Assets");
}

QIcon Assets::tree_icon() const
{
    return QIcon::fromTheme("folder-stash");
}

QIcon Assets::instance_icon() const
{
    return tree_icon();
}

DocumentNode* Assets::docnode_parent() const
{
    return nullptr;
}

std::vector<DocumentNode*> Assets::lists() const
{
    auto self = const_cast<Assets*>(this);
    return {self->colors.get(), self->images.get(), self->gradient_colors.get(), self->gradients.get(), self->compositions.get()};
}

int Assets::docnode_child_count() const
{
    return int(lists().size());
}

DocumentNode* Assets::docnode_child(int index) const
{
    const auto all = lists();
    if ( index < 0 || index >= int(all.size()) )
        return nullptr;
    return all[index];
}

int Assets::docnode_child_index(DocumentNode* child) const
{
    const auto all = lists();
    for ( int i = 0; i < int(all.size()); i++ )
        if ( all[i] == child )
            return i;
    return -1;
}

} // namespace orvanth::model
