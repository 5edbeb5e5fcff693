#include "gui/widgets/composition_tab_bar.hpp"

#include "model/assets/assets.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

CompositionTabBar::CompositionTabBar(QWidget* parent) : QTabBar(parent)
{
    setDocumentMode(true);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if ( !rebuilding && index >= 0 )
            if ( auto comp = composition_at(index) )
                Q_EMIT switch_composition(comp, index);
    });
}

CompositionTabBar::~CompositionTabBar() = default;

void CompositionTabBar::set_document(model::Document* doc)
{
    for ( const auto& connection : connections )
        disconnect(connection);
    connections.clear();
    document = doc;
    if ( document )
    {
        auto list = document->assets()->compositions.get();
        connections.push_back(connect(list, &model::CompositionList::precomp_added, this, [this] { rebuild(); }));
        connections.push_back(connect(list, &model::DocumentNode::docnode_child_remove_end, this, [this] { rebuild(); }));
    }
    rebuild();
}

void CompositionTabBar::rebuild()
{
    rebuilding = true;
    while ( count() > 0 )
        removeTab(0);
    if ( document )
    {
        for ( const auto& comp : document->assets()->compositions->values )
            addTab(comp->tree_icon(), comp->name.get());
    }
    rebuilding = false;
}

model::Composition* CompositionTabBar::composition_at(int index) const
{
    if ( !document || index < 0 || index >= document->assets()->compositions->values.size() )
        return nullptr;
    return document->assets()->compositions->values[index];
}

void CompositionTabBar::set_current_composition(model::Composition* composition)
{
    for ( int i = 0; i < count(); i++ )
    {
        if ( composition_at(i) == composition )
        {
            setCurrentIndex(i);
            return;
        }
    }
}

} // namespace orvanth::gui
