/*
 * Reduces colours with a prefix tree whose nodes are cubes of colour space. add_pixels() makes a
 * leaf per distinct colour and joins halves with merge(); strip() then removes the least important
 * leaves in passes until at most k remain, and collect() averages what is left. Parents own their
 * children, while the parent pointer is a plain back link. A node's weight and sums cover its
 * whole subtree, including leaves stripped later.
 */
#include "utils/quantize/quantize.hpp"

#include <array>
#include <cmath>
#include <memory>

namespace orvanth::utils::quantize {

namespace detail::octree {

constexpr int child_slots = 8;

// Weights, sums and importances are 64-bit: 32 bits overflow on large single-colour areas.
struct Node
{
    Node* parent = nullptr;
    std::array<std::unique_ptr<Node>, child_slots> children;
    int child_count = 0;
    // Number of low bits dropped from each channel; red, green and blue hold the remaining prefix.
    // A leaf made from a colour has width 0, and a node of width 3 with red 5 covers reds 40 to
    // 47.
    int width = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
    quint64 weight = 0;
    quint64 red_sum = 0;
    quint64 green_sum = 0;
    quint64 blue_sum = 0;
    int leaf_count = 0;
    // A leaf's own importance, or the smallest among the leaves below; 0 stands for not computed
    // yet.
    quint64 importance = 0;

    /// Slot of a descendant with prefix (r, g, b) of width @p w, at the bit just below this node's width.
    int slot_for(int r, int g, int b, int w) const
    {
        // Needs w < width. For width 3 and w 0 the shift is 2, so (4, 0, 7) gives bits 1, 0, 1 and
        // slot 5.
        int shift = width - 1 - w;
        return (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
    }

    int slot_for(const Node& descendant) const
    {
        return slot_for(descendant.red, descendant.green, descendant.blue, descendant.width);
    }

    void add_totals(const Node& other)
    {
        weight += other.weight;
        red_sum += other.red_sum;
        green_sum += other.green_sum;
        blue_sum += other.blue_sum;
    }

    quint64 leaf_importance() const
    {
        // Weight times the squared side of the parent's cube: weight 3 under a parent of width 2
        // gives 3 * 16 = 48. Rare colours in small cubes thus go first.
        return parent ? weight << (2 * parent->width) : 0;
    }
};

using NodePtr = std::unique_ptr<Node>;

NodePtr merge(NodePtr a, NodePtr b);

namespace {

/// Puts @p child into @p parent's slot, keeping the child and leaf counts.
void place_child(Node& parent, int slot, NodePtr child)
{
    NodePtr& target = parent.children[slot];
    if ( target )
        parent.leaf_count -= target->leaf_count;
    else
        parent.child_count++;
    child->parent = &parent;
    parent.leaf_count += child->leaf_count;
    target = std::move(child);
}

/// Merges @p low, whose prefix lies below @p high's, into @p high.
NodePtr merge_below(NodePtr high, NodePtr low)
{
    high->add_totals(*low);
    high->importance = 0;
    int slot = high->slot_for(*low);
    NodePtr old = std::move(high->children[slot]);
    if ( old )
    {
        // The move left the slot empty, so the old child's counts come off here and place_child()
        // adds those of the merged child.
        high->leaf_count -= old->leaf_count;
        high->child_count--;
    }
    place_child(*high, slot, merge(std::move(old), std::move(low)));
    return high;
}

bool prefix_below(const Node& high, const Node& low)
{
    int shift = high.width - low.width;
    return (low.red >> shift) == high.red && (low.green >> shift) == high.green && (low.blue >> shift) == high.blue;
}

} // namespace

// Takes ownership of both trees and returns their union; a null side yields the other. Nested
// prefixes put the narrower tree inside the wider one, equal prefixes merge slot by slot, and
// unrelated ones get a common parent.
NodePtr merge(NodePtr a, NodePtr b)
{
    if ( !a )
        return b;
    if ( !b )
        return a;

    if ( a->width > b->width && prefix_below(*a, *b) )
        return merge_below(std::move(a), std::move(b));
    if ( b->width > a->width && prefix_below(*b, *a) )
        return merge_below(std::move(b), std::move(a));

    auto node = std::make_unique<Node>();
    if ( a->width == b->width && a->red == b->red && a->green == b->green && a->blue == b->blue )
    {
        node->width = a->width;
        node->red = a->red;
        node->green = a->green;
        node->blue = a->blue;
        node->add_totals(*a);
        node->add_totals(*b);
        for ( int slot = 0; slot < child_slots; slot++ )
        {
            NodePtr child = merge(std::move(a->children[slot]), std::move(b->children[slot]));
            if ( child )
                place_child(*node, slot, std::move(child));
        }
        if ( node->child_count == 0 )
            node->leaf_count = 1;
        return node;
    }

    // A new parent at the first width where both prefixes agree.
    int width = std::max(a->width, b->width);
    int ar = a->red >> (width - a->width), ag = a->green >> (width - a->width), ab = a->blue >> (width - a->width);
    int br = b->red >> (width - b->width), bg = b->green >> (width - b->width), bb = b->blue >> (width - b->width);
    // Reds 5 and 7 with equal green and blue: binary 101 and 111 become 10 and 11, then 1 and 1,
    // so width is 2. The prefixes still differed one bit lower, so the two slots cannot coincide.
    while ( ar != br || ag != bg || ab != bb )
    {
        ar >>= 1; ag >>= 1; ab >>= 1;
        br >>= 1; bg >>= 1; bb >>= 1;
        width++;
    }
    node->width = width;
    node->red = ar;
    node->green = ag;
    node->blue = ab;
    node->add_totals(*a);
    node->add_totals(*b);
    // Both slots are worked out before the moves below empty a and b.
    int slot_a = node->slot_for(*a);
    int slot_b = node->slot_for(*b);
    place_child(*node, slot_a, std::move(a));
    place_child(*node, slot_b, std::move(b));
    return node;
}

NodePtr add_pixels(const ColorFrequency* pairs, int n)
{
    if ( n == 0 )
        return nullptr;
    if ( n == 1 )
    {
        auto leaf = std::make_unique<Node>();
        QRgb color = pairs->first;
        quint64 count = quint64(pairs->second);
        leaf->red = qRed(color);
        leaf->green = qGreen(color);
        leaf->blue = qBlue(color);
        leaf->weight = count;
        leaf->red_sum = count * quint64(leaf->red);
        leaf->green_sum = count * quint64(leaf->green);
        leaf->blue_sum = count * quint64(leaf->blue);
        leaf->leaf_count = 1;
        return leaf;
    }
    int half = n / 2;
    return merge(add_pixels(pairs, half), add_pixels(pairs + half, n - half));
}

// Removes leaves with importance up to level and rebuilds counts and cached importance on the way
// back. It may reset or replace holder, so callers must look at it again. excess drops per removed
// leaf and rises when an emptied node becomes a leaf.
void strip(NodePtr& holder, int& excess, quint64 level)
{
    Node& node = *holder;
    if ( node.child_count == 0 )
    {
        if ( node.importance == 0 )
            node.importance = node.leaf_importance();
        if ( node.importance <= level )
        {
            holder.reset();
            excess--;
        }
        return;
    }

    // The cached minimum shows that no leaf below qualifies.
    if ( node.importance != 0 && node.importance > level )
        return;

    node.child_count = 0;
    node.leaf_count = 0;
    node.importance = 0;
    for ( NodePtr& child : node.children )
    {
        if ( !child )
            continue;
        strip(child, excess, level);
        if ( !child )
            continue;
        node.child_count++;
        node.leaf_count += child->leaf_count;
        if ( node.importance == 0 || child->importance < node.importance )
            node.importance = child->importance;
    }

    auto become_leaf = [&node]() {
        node.child_count = 0;
        node.leaf_count = 1;
        node.importance = node.leaf_importance();
    };

    if ( node.child_count == 0 )
    {
        become_leaf();
        excess++;
    }
    else if ( node.child_count == 1 )
    {
        int slot = 0;
        while ( !node.children[slot] )
            slot++;
        if ( node.children[slot]->child_count == 0 )
        {
            // The node stands in for its last leaf, so the leaf total and excess stay unchanged.
            // Its own totals cover that leaf and the stripped ones.
            node.children[slot].reset();
            become_leaf();
        }
        else
        {
            // The only child takes this node's place under its parent.
            NodePtr only = std::move(node.children[slot]);
            only->parent = node.parent;
            // This destroys node, so its parent is read beforehand and nothing may use node
            // afterwards.
            holder = std::move(only);
        }
    }
}

void collect(const Node& node, Palette& palette)
{
    if ( node.child_count == 0 )
    {
        auto mean = [&node](quint64 sum) { return int(std::llround(double(sum) / double(node.weight))); };
        palette.push_back(qRgb(mean(node.red_sum), mean(node.green_sum), mean(node.blue_sum)));
        return;
    }
    for ( const NodePtr& child : node.children )
        if ( child )
            collect(*child, palette);
}

} // namespace detail::octree

Palette octree(const QImage& image, int k)
{
    using namespace detail::octree;

    ColorFrequencies frequencies = color_frequencies(image);
    // Also catches an image without visible colours, so root below is not null. k = 1 gives the
    // most frequent colour, lower values none.
    if ( k <= 1 || k >= int(frequencies.size()) )
        return detail::color_frequencies_to_palette(frequencies, k);

    NodePtr root = add_pixels(frequencies.data(), int(frequencies.size()));
    int excess = root->leaf_count - k;
    // The importance goes by value because strip() clears the field. On the first pass it is 0,
    // which removes nothing and just fills in the importances. Leaves that tie go in the same
    // pass, so fewer than k colours can result.
    while ( excess > 0 && root->child_count > 0 )
        strip(root, excess, root->importance);

    Palette palette;
    collect(*root, palette);
    return palette;
}

} // namespace orvanth::utils::quantize
