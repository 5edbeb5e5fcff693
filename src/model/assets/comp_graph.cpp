/*
 * Records which precomposition layers sit in the shape tree of each added composition and answers
 * nesting questions from those records. The shown compositions are not stored: shown_by() reads
 * them from the layers at each call, so pointing a layer elsewhere needs no update here, while
 * adding or removing a layer has to be reported. The walks follow shown_by() from composition to
 * composition with containers of their own. count_nested() groups compositions that show each
 * other and adds up copies; nested_copies() and overfull() read its result. A composition must be
 * added before single layers can be connected to it.
 */
#include "model/assets/comp_graph.hpp"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::model {

void CompGraph::add_composition(Composition* composition)
{
    // The entry is made even when no layer turns up, because add_connection() ignores a
    // composition without one.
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
    // Takes out one record of the layer. The last record fills the gap, so nothing is shifted, but
    // the order of the layers is not kept.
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
    // Cleared before the lookup, so callers can reuse one vector and a composition without an
    // entry leaves it empty.
    out.clear();
    auto it = entries.find(composition);
    if ( it == entries.end() )
        return;
    for ( const auto& layer : it->second )
    {
        if ( !layer )
            continue;
        // A composition shown by two layers is put in twice. count_nested() needs the repeats to
        // count every copy; children() drops them.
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
    // Sorted by address only so that std::unique() finds equal pointers side by side; the
    // resulting order carries no meaning.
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
        // Index of the next child to look at, so the walk resumes here once a deeper frame is
        // popped.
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
                // The index moves on before any push, otherwise the frame would look at the same
                // child again when it is back on top.
                Composition* child = frame.shown[frame.next++];
                if ( child == ancestor )
                {
                    frame.shows = true;
                }
                else if ( auto it = memo.find(child); it != memo.end() )
                {
                    // The loop goes on through the remaining children even when the answer is
                    // already true, which fills the memo for later starts.
                    frame.shows = frame.shows || it->second;
                }
                else if ( !in_progress.count(child) )
                {
                    in_progress.insert(child);
                    Frame child_frame{child, {}, 0, false};
                    shown_by(child, child_frame.shown);
                    // Growing the stack may move its frames, so the reference to the current one
                    // is not used after this. The child's answer reaches its parent when the child
                    // is popped.
                    stack.push_back(std::move(child_frame));
                }
                continue;
            }

            // Copied out because pop_back() destroys the frame it is read from.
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
        // The ancestor itself answers true and is left out too. With a list of A, B and C where
        // only B shows A, asking for A gives just C.
        if ( !shows_ancestor(composition.get()) )
            result.push_back(composition.get());
    }
    return result;
}

void CompGraph::count_nested(const std::vector<Composition*>& from, quint64 most, NestedCount& count) const
{
    // Tarjan's strongly connected components, depth first with an explicit stack. A component
    // is finished only after every component it shows, so each of its compositions adds up
    // what it shows once; a layer showing its own component draws nothing.
    struct Visit
    {
        Composition* composition;
        std::vector<Composition*> shown;
        std::size_t next = 0;
    };
    // Order holds the visit number, from 0. Low holds the smallest number known to be reachable
    // among unfinished compositions; where both stay equal, that composition is the root of its
    // component.
    std::unordered_map<Composition*, int> order;
    std::unordered_map<Composition*, int> low;
    // Visited compositions not yet given a component. They outlast their frame on the stack: a
    // composition in a cycle waits here until the root of the cycle is done.
    std::vector<Composition*> unfinished;
    std::unordered_set<Composition*> is_unfinished;
    std::vector<Visit> stack;
    std::vector<Composition*> members;
    std::vector<Composition*> shown;
    int components = 0;

    auto enter = [&](Composition* composition) {
        const int index = int(order.size());
        order[composition] = index;
        low[composition] = index;
        unfinished.push_back(composition);
        is_unfinished.insert(composition);
        stack.push_back({composition, {}, 0});
        shown_by(composition, stack.back().shown);
    };

    // Must be called with a root only: everything above it in the unfinished list belongs to its
    // component. All members get their component number before any is counted, since the counting
    // looks up the numbers of their children.
    auto finish = [&](Composition* root) {
        members.clear();
        Composition* member = nullptr;
        do
        {
            member = unfinished.back();
            unfinished.pop_back();
            is_unfinished.erase(member);
            count.component[member] = components;
            members.push_back(member);
        } while ( member != root );

        for ( Composition* composition : members )
        {
            quint64 total = 0;
            shown_by(composition, shown);
            for ( Composition* child : shown )
            {
                if ( count.component.at(child) == components )
                    continue;
                const quint64 copies = count.copies.at(child);
                // The child itself plus what it draws. If A shows B twice and B shows C once, C
                // has 0, B has 1 and A has 2 + 2 = 4.
                const quint64 added = copies < most ? copies + 1 : most;
                // Compares with the room left instead of adding first, so the sum cannot overflow.
                // With a bound of 5, a total of 3 and 4 to add, 2 < 4 and the total becomes 5.
                total = most - total < added ? most : total + added;
            }
            count.copies[composition] = total;
        }
        components++;
    };

    for ( Composition* start : from )
    {
        if ( order.count(start) )
            continue;
        enter(start);
        while ( !stack.empty() )
        {
            Visit& visit = stack.back();
            if ( visit.next < visit.shown.size() )
            {
                Composition* child = visit.shown[visit.next++];
                // A child that is already finished matches neither branch: it lies in another
                // component and must not lower this one's number.
                if ( !order.count(child) )
                    enter(child);
                else if ( is_unfinished.count(child) )
                    low[visit.composition] = std::min(low[visit.composition], order[child]);
                continue;
            }

            Composition* done = visit.composition;
            stack.pop_back();
            // If A shows B, and B and C show each other, the numbers are 0, 1 and 2. C gets low 1
            // and waits; B, with 1 and 1, finishes both as component 0, then A becomes component
            // 1.
            if ( low[done] == order[done] )
                finish(done);
            if ( !stack.empty() )
            {
                Composition* parent = stack.back().composition;
                low[parent] = std::min(low[parent], low[done]);
            }
        }
    }
}

quint64 CompGraph::nested_copies(Composition* composition, quint64 most) const
{
    NestedCount count;
    count_nested({composition}, most, count);
    return count.copies.at(composition);
}

std::vector<Composition*> CompGraph::overfull(Document* document, quint64 most) const
{
    std::vector<Composition*> result;
    if ( !document )
        return result;

    std::vector<Composition*> compositions;
    for ( const auto& composition : document->assets()->compositions->values )
        compositions.push_back(composition.get());
    // One past the bound tells those that pass it.
    NestedCount count;
    // With a bound of 3 the counts stop at 4, so 4 stands for four or more and still compares as
    // above the bound.
    count_nested(compositions, most + 1, count);

    std::unordered_set<Composition*> shown_by_overfull;
    std::vector<Composition*> shown;
    for ( Composition* composition : compositions )
    {
        if ( count.copies.at(composition) <= most )
            continue;
        shown_by(composition, shown);
        // Children in the same component are passed over; otherwise two overfull compositions that
        // show each other would each strike the other from the result.
        for ( Composition* child : shown )
            if ( count.component.at(child) != count.component.at(composition) )
                shown_by_overfull.insert(child);
    }
    // A second pass, because a composition early in the list may be shown by an overfull one that
    // comes later.
    for ( Composition* composition : compositions )
        if ( count.copies.at(composition) > most && !shown_by_overfull.count(composition) )
            result.push_back(composition);
    return result;
}

} // namespace orvanth::model
