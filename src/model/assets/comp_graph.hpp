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

    /**
     * The nested compositions that drawing @p composition draws, every copy of each, or
     * @p most when that is fewer. A layer showing a composition that shows the layer's own
     * draws nothing and counts none. Each composition is counted once, however many ways it
     * is shown.
     */
    quint64 nested_copies(Composition* composition, quint64 most) const;
    /**
     * The compositions of @p document, in list order, that draw more than @p most nested
     * compositions and that no other such composition shows: drawing those draws the others.
     */
    std::vector<Composition*> overfull(Document* document, quint64 most) const;

    /// The layers recorded for @p composition that still exist; empty when it has no entry.
    std::vector<PreCompLayer*> layers(Composition* composition) const;
    bool has_entry(Composition* composition) const { return entries.count(composition); }

private:
    /// Compositions shown by the layers of @p composition, null ones left out.
    void shown_by(Composition* composition, std::vector<Composition*>& out) const;

    struct NestedCount
    {
        /// Of each composition reached, as nested_copies() tells.
        std::unordered_map<Composition*, quint64> copies;
        /// The strongly connected component of each: a layer whose composition is in its own
        /// composition's component shows its own ancestor.
        std::unordered_map<Composition*, int> component;
    };
    /// Counts the compositions reached from @p from, up to @p most each.
    void count_nested(const std::vector<Composition*>& from, quint64 most, NestedCount& count) const;

    /// Guarded: a layer that an undo command held may be destroyed while its composition stays.
    using Layers = std::vector<QPointer<PreCompLayer>>;
    std::unordered_map<Composition*, Layers> entries;
};

} // namespace orvanth::model
