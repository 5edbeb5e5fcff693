/*
 * Keeps glyph outlines in one QCache that all threads share behind a mutex. find() hands out a
 * copy and keep() stores one, both under the key that key_of() builds.
 */
#include "model/shapes/glyph_outline_cache.hpp"

#include <QCache>
#include <QMutex>

namespace orvanth::model {

namespace {

/// Path elements kept at most (a merged glyph has a few hundred to a few thousand).
constexpr qsizetype kept_elements = 1 << 20;

struct Store
{
    QMutex mutex;
    QCache<QByteArray, QPainterPath> outlines{kept_elements};
};

Store& store()
{
    static Store instance;
    return instance;
}

QByteArray key_of(const QByteArray& face, quint32 glyph, bool simplify)
{
    // The face is followed by the glyph's raw bytes and an 's' or 'r', so outlines made with and
    // without simplify never replace each other.
    QByteArray key = face;
    key.append(reinterpret_cast<const char*>(&glyph), sizeof(glyph));
    key.append(simplify ? 's' : 'r');
    return key;
}

} // namespace

std::optional<QPainterPath> GlyphOutlineCache::find(const QByteArray& face, quint32 glyph, bool simplify)
{
    const QByteArray key = key_of(face, glyph, simplify);
    Store& kept = store();
    QMutexLocker lock(&kept.mutex);
    // The copy is made under the lock: a keep() on another thread could evict and delete the
    // object found points to.
    if ( const QPainterPath* found = kept.outlines.object(key) )
        return *found;
    return std::nullopt;
}

void GlyphOutlineCache::keep(const QByteArray& face, quint32 glyph, bool simplify, const QPainterPath& outline)
{
    Store& kept = store();
    QMutexLocker lock(&kept.mutex);
    // QCache takes ownership of the new path. Its cost is at least 1, so even an empty outline
    // counts towards the limit.
    kept.outlines.insert(key_of(face, glyph, simplify), new QPainterPath(outline),
                         std::max<qsizetype>(1, outline.elementCount()));
}

} // namespace orvanth::model
