/*
 * Keeps the open containers on a stack and hands each finished one to its parent, so the tree
 * grows from the inside out. Begin and end calls must pair up.
 */
#include "io/lottie/cbor_tree_builder.hpp"

namespace orvanth::io::lottie {

void CborTreeBuilder::put(const QCborValue& value)
{
    if ( levels.empty() )
        result = value;
    else if ( levels.back().object )
        levels.back().map.insert(levels.back().key, value);
    else
        levels.back().array.append(value);
}

void CborTreeBuilder::begin_object()
{
    levels.push_back({true, {}, {}, {}});
}

void CborTreeBuilder::end_object()
{
    QCborMap map = std::move(levels.back().map);
    // Popped before put(), so the container lands in its parent, or becomes the result when it was
    // the outermost.
    levels.pop_back();
    put(map);
}

void CborTreeBuilder::begin_array()
{
    levels.push_back({false, {}, {}, {}});
}

void CborTreeBuilder::end_array()
{
    QCborArray array = std::move(levels.back().array);
    levels.pop_back();
    put(array);
}

void CborTreeBuilder::key(const QString& name)
{
    levels.back().key = name;
}

void CborTreeBuilder::scalar(const QCborValue& value)
{
    put(value);
}

} // namespace orvanth::io::lottie
