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

} // namespace

QPainterPath GlyphOutlineCache::outline(const QByteArray& face, quint32 glyph, bool simplify,
                                        const std::function<QPainterPath()>& make)
{
    QByteArray key = face;
    key.append(reinterpret_cast<const char*>(&glyph), sizeof(glyph));
    key.append(simplify ? 's' : 'r');

    Store& kept = store();
    {
        QMutexLocker lock(&kept.mutex);
        if ( const QPainterPath* found = kept.outlines.object(key) )
            return *found;
    }
    // Made outside the lock: other threads need not wait for this glyph.
    QPainterPath made = make();
    QMutexLocker lock(&kept.mutex);
    kept.outlines.insert(key, new QPainterPath(made), std::max<qsizetype>(1, made.elementCount()));
    return made;
}

} // namespace orvanth::model
