#include "model/assets/comp_graph.hpp"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::model {

void CompGraph::add_composition(Composition* composition)
{
    Layers& entry = entries[composition];

    std::deque<DocumentNode*> queue;
    for ( int i = 0, count = composition->docnode_child_count(); i < count; i++ )
        queue.push_back(composition->docnode_child(i));

    while ( !queue.empty() )
    {
        DocumentNode* node = queue.front();
        queue.pop_front();
        if ( !node )
            continue;
        // What a layer shows belongs to the shown composition's own entry.
        if ( auto layer = qobject_cast<PreCompLayer*>(node) )
        {
            entry.push_back(layer);
            continue;
        }
        for ( int i = 0, count = node->docnode_child_count(); i < count; i++ )
            queue.push_back(node->docnode_child(i));
    }
}

void CompGraph::remove_composition(Composition* composition)
{
    entries.erase(composition);
}

void CompGraph::add_connection(Composition* composition, PreCompLayer* layer)
{
    auto it = entries.find(composition);
    if ( it != entries.end() )
        it->second.push_back(layer);
}

void CompGraph::remove_connection(Composition* composition, PreCompLayer* layer)
{
    auto it = entries.find(composition);
    if ( it == entries.end() )
        return;
    Layers& entry = it->second;
    auto found = std::find_if(entry.begin(), entry.end(), [layer](const QPointer<PreCompLayer>& p) { return p.data() == layer; });
    if ( found == entry.end() )
        return;
    *found = entry.back();
    entry.pop_back();
}

std::vector<PreCompLayer*> CompGraph::layers(Composition* composition) const
{
    std::vector<PreCompLayer*> live;
    auto it = entries.find(composition);
    if ( it == entries.end() )
        return live;
    for ( const auto& layer : it->second )
        if ( layer )
            live.push_back(layer.data());
    return live;
}

void CompGraph::shown_by(Composition* composition, std::vector<Composition*>& out) const
{
    out.clear();
    auto it = entries.find(composition);
    if ( it == entries.end() )
        return;
    for ( const auto& layer : it->second )
    {
        if ( !layer )
            continue;
        if ( Composition* shown = layer->composition.get() )
            out.push_back(shown);
    }
}

bool CompGraph::is_ancestor_of(Composition* ancestor, Composition* descendant) const
{
    // A composition is queued once: one shown twice by each of a chain of others would
    // otherwise come up twice as often at every level down.
    std::unordered_set<Composition*> visited{ancestor};
    std::vector<Composition*> level{ancestor};
    std::vector<Composition*> next;
    std::vector<Composition*> shown;

    while ( !level.empty() )
    {
        next.clear();
        for ( Composition* comp : level )
        {
            if ( comp == descendant )
                return true;
            shown_by(comp, shown);
            for ( Composition* child : shown )
            {
                if ( visited.insert(child).second )
                    next.push_back(child);
            }
        }
        level.swap(next);
    }
    return false;
}

std::vector<Composition*> CompGraph::children(Composition* composition) const
{
    std::vector<Composition*> shown;
    shown_by(composition, shown);
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    return shown;
}

std::vector<Composition*> CompGraph::possible_descendants(Composition* ancestor, Document* document) const
{
    std::vector<Composition*> result;
    if ( !document )
        return result;

    // Whether each composition shows the ancestor; shared by the whole call.
    std::unordered_map<Composition*, bool> memo;
    // A composition whose answer is still being worked out counts as not showing the
    // ancestor: that is what ends the walk on a cycle.
    std::unordered_set<Composition*> in_progress;

    struct Frame
    {
        Composition* composition;
        std::vector<Composition*> shown;
        std::size_t next = 0;
        bool shows = false;
    };

    // Depth first with an explicit stack, so a long chain of precompositions cannot
    // exhaust the call stack.
    auto shows_ancestor = [&](Composition* start) {
        if ( start == ancestor )
            return true;
        if ( auto it = memo.find(start); it != memo.end() )
            return it->second;

        std::vector<Frame> stack;
        stack.push_back({start, {}, 0, false});
        shown_by(start, stack.back().shown);
        in_progress.insert(start);

        while ( !stack.empty() )
        {
            Frame& frame = stack.back();
            if ( frame.next < frame.shown.size() )
            {
                Composition* child = frame.shown[frame.next++];
                if ( child == ancestor )
                {
                    frame.shows = true;
                }
                else if ( auto it = memo.find(child); it != memo.end() )
                {
                    frame.shows = frame.shows || it->second;
                }
                else if ( !in_progress.count(child) )
                {
                    in_progress.insert(child);
                    Frame child_frame{child, {}, 0, false};
                    shown_by(child, child_frame.shown);
                    stack.push_back(std::move(child_frame));
                }
                continue;
            }

            const bool shows = frame.shows;
            memo[frame.composition] = shows;
            in_progress.erase(frame.composition);
            stack.pop_back();
            if ( !stack.empty() )
                stack.back().shows = stack.back().shows || shows;
        }
        return memo[start];
    };

    for ( const auto& composition : document->assets()->compositions->values )
    {
        if ( !shows_ancestor(composition.get()) )
            result.push_back(composition.get());
    }
    return result;
}

} // namespace orvanth::model
