#pragma once

#include <unordered_map>
#include <vector>

#include <QPointer>

namespace orvanth::model {

class Composition;
class Document;
class PreCompLayer;

/**
 * Which composition contains which precomposition layers, so that a layer is only
 * offered compositions it can show without making one show itself.
 *
 * Files may still bring cycles in; every walk here terminates on them and none recurses.
 */
class CompGraph
{
public:
    CompGraph() = default;
    CompGraph(const CompGraph&) = delete;
    CompGraph& operator=(const CompGraph&) = delete;

    /// Makes the composition's entry and collects the layers of its shape tree, breadth first.
    void add_composition(Composition* composition);
    void remove_composition(Composition* composition);
    /// @p composition now contains @p layer; nothing when it has no entry.
    void add_connection(Composition* composition, PreCompLayer* layer);
    void remove_connection(Composition* composition, PreCompLayer* layer);

    /// Whether @p ancestor shows @p descendant, directly or not, or is it.
    bool is_ancestor_of(Composition* ancestor, Composition* descendant) const;
    /// The distinct compositions shown by the layers of @p composition.
    std::vector<Composition*> children(Composition* composition) const;
    /// The compositions of @p document, in list order, that a layer inside @p ancestor may show.
    std::vector<Composition*> possible_descendants(Composition* ancestor, Document* document) const;

    /// The layers recorded for @p composition that still exist; empty when it has no entry.
    std::vector<PreCompLayer*> layers(Composition* composition) const;
    bool has_entry(Composition* composition) const { return entries.count(composition); }

private:
    /// Compositions shown by the layers of @p composition, null ones left out.
    void shown_by(Composition* composition, std::vector<Composition*>& out) const;

    /// Guarded: a layer that an undo command held may be destroyed while its composition stays.
    using Layers = std::vector<QPointer<PreCompLayer>>;
    std::unordered_map<Composition*, Layers> entries;
};

} // namespace orvanth::model
