#include "model/render/primitive_cache.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

#include <QPainter>

#include "model/render/replay_painter.hpp"

namespace orvanth::model {

namespace {

/// Frames a kept picture outlives its last use: views that alternate between two drawings keep both.
constexpr unsigned kept_frames = 2;

/**
 * Frames in a row that draw a fill before its pixels are kept. Animations made at half the
 * frame rate hold each shape for two frames, and drawing one alone to use it once costs twice
 * drawing it in place.
 */
constexpr unsigned still_frames = 3;

/**
 * Frames over which the share of fills kept (by the pixels they reach) is judged, and the
 * least share worth comparing for: a drawing where (nearly) everything moves, or that
 * changes every other frame, pays for hashing and comparing every fill and keeps nothing.
 */
constexpr unsigned judged_frames = 6;
constexpr std::size_t least_kept_share = 16;
/**
 * Frames a cache that kept too little rests (compares nothing, keeps nothing) before it
 * tries again, doubling while tries keep too little: a drawing that becomes still is kept
 * again within the longest rest.
 */
constexpr unsigned first_rest = 8;
constexpr unsigned longest_rest = 64;

/// Kept pixels at most, in images of the recording's size: bounds the memory of drawings of many shapes.
constexpr qsizetype kept_images = 4;
/// And in bytes, for the large pictures of a view on a large screen.
constexpr qsizetype most_kept_bytes = qsizetype(32) << 20;

/// Qt's product of the four channels of @p x by @p a / 255, rounded as its blending rounds it.
inline QRgb byte_mul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

void combine(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

std::size_t bits(double value)
{
    std::uint64_t word;
    std::memcpy(&word, &value, sizeof(word));
    return std::size_t(word);
}

void combine(std::size_t& seed, double value)
{
    combine(seed, bits(value));
}

std::size_t hash_path(const QPainterPath& path)
{
    const int count = path.elementCount();
    std::size_t seed = std::size_t(count) * 31 + std::size_t(path.fillRule());
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element element = path.elementAt(i);
        seed = (seed ^ (bits(element.x) + 3 * bits(element.y))) * 0x100000001b3ull;
    }
    return seed;
}

std::size_t hash_matrix(const QTransform& m)
{
    std::size_t seed = 0;
    for ( const double value : {m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), m.m31(), m.m32(), m.m33()} )
        combine(seed, value);
    return seed;
}

/// The brushes whose pixels are the same whatever is below, each blended source-over.
bool keeps(const QBrush& brush)
{
    switch ( brush.style() )
    {
        case Qt::SolidPattern:
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
        case Qt::ConicalGradientPattern:
            return true;
        default:
            return false;
    }
}

const QTransform identity;

/// The painter's state at a step, as the recording gives it.
struct State
{
    const QPen* pen = nullptr;
    const QBrush* brush = nullptr;
    /// The identity until the painter is transformed.
    const QTransform* matrix = &identity;
    QPointF origin;
    qreal opacity = 1;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QPainter::RenderHints hints;
    std::vector<const PaintRecording::Clip*> clips;

    void follow(const PaintRecording::Operation& operation)
    {
        if ( auto op = std::get_if<PaintRecording::Pen>(&operation) )
            pen = &op->pen;
        else if ( auto op = std::get_if<PaintRecording::Brush>(&operation) )
            brush = &op->brush;
        else if ( auto op = std::get_if<PaintRecording::Transform>(&operation) )
            matrix = op->matrix;
        else if ( auto op = std::get_if<PaintRecording::BrushOrigin>(&operation) )
            origin = op->origin;
        else if ( auto op = std::get_if<PaintRecording::Opacity>(&operation) )
            opacity = op->opacity;
        else if ( auto op = std::get_if<PaintRecording::Composition>(&operation) )
            mode = op->mode;
        else if ( auto op = std::get_if<PaintRecording::Hints>(&operation) )
            hints = op->hints;
        else if ( std::holds_alternative<PaintRecording::ClipReset>(operation) )
            clips.clear();
        else if ( auto op = std::get_if<PaintRecording::Kept<PaintRecording::Clip>>(&operation) )
            clips.push_back(op->item);
    }

    /// Whether a path filled now leaves the same pixels on any backdrop, blended over it.
    bool fills_alike() const
    {
        const bool stroked = pen && pen->style() != Qt::NoPen && pen->brush().style() != Qt::NoBrush;
        return pen && brush && !stroked && keeps(*brush) && mode == QPainter::CompositionMode_SourceOver;
    }
};

std::size_t hash_settings(const QPainterPath& path, const QTransform& matrix, const QBrush& brush, qreal opacity,
                          QPainter::RenderHints hints, const QSize& size)
{
    std::size_t seed = hash_path(path);
    combine(seed, hash_matrix(matrix));
    combine(seed, std::size_t(brush.style()));
    combine(seed, std::size_t(brush.color().rgba()));
    combine(seed, opacity);
    combine(seed, std::size_t(hints.toInt()));
    combine(seed, std::size_t(size.width()) << 20 | std::size_t(size.height()));
    return seed;
}

std::size_t hash_clip(const PaintRecording::Clip& clip)
{
    return clip.is_path ? hash_path(clip.path) : std::size_t(clip.region.rectCount());
}

/// A fill as drawn: all that decides its pixels.
struct DrawnFill
{
    QPainterPath path;
    QTransform matrix;
    QBrush brush;
    QPointF origin;
    qreal opacity;
    QPainter::RenderHints hints;
    std::vector<PaintRecording::Clip> clips;
    QSize size;

    static std::size_t hash(const QPainterPath& path, const State& state, const QSize& size)
    {
        std::size_t seed = hash_settings(path, *state.matrix, *state.brush, state.opacity, state.hints, size);
        combine(seed, state.clips.size());
        for ( const PaintRecording::Clip* clip : state.clips )
            combine(seed, hash_clip(*clip));
        return seed;
    }

    /// The same hash as that of the path and state it was made from.
    std::size_t hash() const
    {
        std::size_t seed = hash_settings(path, matrix, brush, opacity, hints, size);
        combine(seed, clips.size());
        for ( const PaintRecording::Clip& clip : clips )
            combine(seed, hash_clip(clip));
        return seed;
    }

    bool same(const QPainterPath& other_path, const State& state, const QSize& other_size) const
    {
        if ( size != other_size || opacity != state.opacity || hints != state.hints || origin != state.origin ||
             clips.size() != state.clips.size() || !same_matrix(matrix, *state.matrix) || !(brush == *state.brush) ||
             !same_path(path, other_path) )
            return false;
        for ( std::size_t i = 0; i < clips.size(); i++ )
            if ( !same_clip(clips[i], *state.clips[i]) )
                return false;
        return true;
    }
};

struct Entry
{
    DrawnFill fill;
    /// Made on the third frame in a row that draws the fill.
    std::optional<PrimitivePicture> picture;
    unsigned last_seen = 0;
    /// Frames in a row that drew it.
    unsigned streak = 0;
    /// The frame that made it, and whether it is found by its hash yet (from the next frame on).
    unsigned made = 0;
    bool hashed = false;
    /// Whether `hash` holds the hash before the entry is hashed.
    bool hash_known = false;
    std::size_t hash = 0;
};

/// The rows and columns of the image that @p step can reach.
QRect reach(const PaintRecording::Step& step, const QSize& size)
{
    const int left = std::clamp(step.left, 0, size.width());
    const int right = std::clamp(step.right, left, size.width());
    const int top = std::clamp(step.top, 0, size.height());
    const int bottom = std::clamp(step.bottom, top, size.height());
    return QRect(left, top, right - left, bottom - top);
}

/// The runs of pixels of @p area on @p image that are not transparent.
PrimitivePicture picture_of(const QImage& image, const QRect& area)
{
    PrimitivePicture picture;
    picture.top = area.top();
    picture.row_runs.push_back(0);
    for ( int y = area.top(); y <= area.bottom(); y++ )
    {
        auto line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = area.left();
        while ( x <= area.right() )
        {
            if ( !line[x] )
            {
                x++;
                continue;
            }
            const bool opaque = line[x] >= 0xff000000;
            const int start = x;
            bool uniform = true;
            while ( x <= area.right() && line[x] && (line[x] >= 0xff000000) == opaque )
            {
                uniform = uniform && line[x] == line[start];
                x++;
            }
            // The inside of a plain fill is one colour: a pixel of it stands for the run.
            uniform = uniform && x - start > 1;
            picture.runs.push_back({start, x - start, opaque, uniform, picture.pixels.size()});
            picture.pixels.insert(picture.pixels.end(), line + start, uniform ? line + start + 1 : line + x);
        }
        picture.row_runs.push_back(picture.runs.size());
    }
    // Rows without runs at either end take no room.
    while ( picture.row_runs.size() > 1 && picture.row_runs[picture.row_runs.size() - 2] == picture.runs.size() )
        picture.row_runs.pop_back();
    std::size_t empty = 0;
    while ( empty + 1 < picture.row_runs.size() && picture.row_runs[empty + 1] == 0 )
        empty++;
    picture.row_runs.erase(picture.row_runs.begin(), picture.row_runs.begin() + std::ptrdiff_t(empty));
    picture.top += int(empty);
    picture.pixels.shrink_to_fit();
    picture.runs.shrink_to_fit();
    return picture;
}

/**
 * What @p path, filled in @p state, leaves on a transparent image like @p like: drawn as a
 * direct paint draws it, under its clips, on pixels that keep its exact device coordinates.
 */
PrimitivePicture draw_alone(const QPainterPath& path, const State& state, const QRect& area, const QImage& like)
{
    thread_local QImage scratch;
    if ( scratch.size() != like.size() || scratch.format() != QImage::Format_ARGB32_Premultiplied )
        scratch = QImage(like.size(), QImage::Format_ARGB32_Premultiplied);
    for ( int y = area.top(); y <= area.bottom(); y++ )
        std::memset(scratch.scanLine(y) + area.left() * 4, 0, std::size_t(area.width()) * 4);
    {
        QPainter painter(&scratch);
        for ( std::size_t i = 0; i < state.clips.size(); i++ )
            apply_clip(painter, *state.clips[i], i == 0 ? Qt::ReplaceClip : Qt::IntersectClip);
        painter.setTransform(*state.matrix);
        set_hints(painter, state.hints);
        painter.setPen(*state.pen);
        painter.setBrush(*state.brush);
        painter.setBrushOrigin(state.origin);
        painter.setOpacity(state.opacity);
        painter.drawPath(thread_copy(path));
    }
    return picture_of(scratch, area);
}

} // namespace

void blend_picture(const PrimitivePicture& picture, uchar* pixels, qsizetype stride, int top, int bottom)
{
    const int rows = int(picture.row_runs.size()) - 1;
    const int from = std::max(top, picture.top);
    const int to = std::min(bottom, picture.top + rows);
    for ( int y = from; y < to; y++ )
    {
        auto line = reinterpret_cast<QRgb*>(pixels + y * stride);
        const std::size_t end = picture.row_runs[std::size_t(y - picture.top) + 1];
        for ( std::size_t r = picture.row_runs[std::size_t(y - picture.top)]; r < end; r++ )
        {
            const PrimitivePicture::Run& run = picture.runs[r];
            const QRgb* src = picture.pixels.data() + run.offset;
            QRgb* dst = line + run.x;
            if ( run.uniform )
            {
                const QRgb pixel = *src;
                if ( run.opaque )
                    std::fill(dst, dst + run.length, pixel);
                else
                    for ( int x = 0; x < run.length; x++ )
                        dst[x] = pixel + byte_mul(dst[x], 255 - (pixel >> 24));
                continue;
            }
            if ( run.opaque )
            {
                std::memcpy(dst, src, std::size_t(run.length) * sizeof(QRgb));
                continue;
            }
            // Exact for every source alpha (an opaque one leaves nothing of what is below, a
            // transparent one all of it), so without branches the compiler can vectorise it.
            for ( int x = 0; x < run.length; x++ )
                dst[x] = src[x] + byte_mul(dst[x], 255 - (src[x] >> 24));
        }
    }
}

class PrimitiveCache::Private
{
public:
    std::vector<std::unique_ptr<Entry>> entries;
    /// Entries made on earlier frames, by the hash of what they drew.
    std::unordered_multimap<std::size_t, Entry*> by_hash;
    /// Entries by the data their path shares with the paths drawn: still shapes draw the same
    /// path object frame after frame, found here without hashing its elements.
    std::unordered_map<const void*, Entry*> by_data;
    /**
     * Entries not hashed yet, oldest first. A fill is hashed on the first frame after the one
     * that made it that looks for a fill by hash: a single frame, whose fills could never be
     * kept, hashes nothing.
     */
    std::vector<Entry*> unhashed;
    unsigned frame = kept_frames + 1;
    qsizetype bytes = 0;

    /// Frames left to rest, the next rest, and the pixels of fills drawn and kept over the frames judged.
    unsigned resting = 0;
    unsigned next_rest = first_rest;
    unsigned judged = 0;
    std::size_t drawn = 0;
    std::size_t kept = 0;

    void forget_data(Entry* entry)
    {
        auto it = by_data.find(shared_data(entry->fill.path));
        if ( it != by_data.end() && it->second == entry )
            by_data.erase(it);
    }

    void forget_hash(Entry* entry)
    {
        for ( auto [it, end] = by_hash.equal_range(entry->hash); it != end; ++it )
        {
            if ( it->second == entry )
            {
                by_hash.erase(it);
                return;
            }
        }
    }

    /// Hashes the entries of earlier frames.
    void hash_earlier()
    {
        std::size_t count = 0;
        for ( ; count < unhashed.size() && unhashed[count]->made < frame; count++ )
        {
            Entry* entry = unhashed[count];
            if ( !entry->hash_known )
                entry->hash = entry->fill.hash();
            entry->hashed = true;
            by_hash.emplace(entry->hash, entry);
        }
        unhashed.erase(unhashed.begin(), unhashed.begin() + std::ptrdiff_t(count));
    }

    Entry* find(const QPainterPath& path, const State& state, const QSize& size)
    {
        auto known = by_data.find(shared_data(path));
        if ( known != by_data.end() && known->second->fill.same(path, state, size) )
            return known->second;

        hash_earlier();
        std::optional<std::size_t> looked_up;
        if ( !by_hash.empty() )
        {
            const std::size_t hash = DrawnFill::hash(path, state, size);
            looked_up = hash;
            for ( auto [it, end] = by_hash.equal_range(hash); it != end; ++it )
            {
                Entry* entry = it->second;
                if ( entry->fill.same(path, state, size) )
                {
                    // The same elements in other data: found by that data from now on.
                    forget_data(entry);
                    entry->fill.path = path;
                    by_data[shared_data(path)] = entry;
                    return entry;
                }
            }
        }

        std::vector<PaintRecording::Clip> clips;
        for ( const PaintRecording::Clip* clip : state.clips )
            clips.push_back(*clip);
        auto made = std::make_unique<Entry>(Entry{
            DrawnFill{path, *state.matrix, *state.brush, state.origin, state.opacity, state.hints, std::move(clips), size},
            std::nullopt, 0, 0, frame});
        Entry* entry = made.get();
        // The entry's own hash, once it is hashed: the search for it just made it.
        entry->hash = looked_up.value_or(0);
        entry->hash_known = looked_up.has_value();
        entries.push_back(std::move(made));
        unhashed.push_back(entry);
        by_data[shared_data(path)] = entry;
        return entry;
    }

    void let_go_of_unused()
    {
        auto unused = [this](const Entry* entry) { return entry->last_seen + kept_frames < frame; };
        unhashed.erase(std::remove_if(unhashed.begin(), unhashed.end(), unused), unhashed.end());
        auto kept_end = std::partition(entries.begin(), entries.end(),
                                       [&unused](const std::unique_ptr<Entry>& entry) { return !unused(entry.get()); });
        for ( auto it = kept_end; it != entries.end(); ++it )
        {
            Entry* entry = it->get();
            forget_data(entry);
            if ( entry->hashed )
                forget_hash(entry);
            if ( entry->picture )
                bytes -= entry->picture->bytes();
        }
        entries.erase(kept_end, entries.end());
    }

    void let_go_of_all()
    {
        entries.clear();
        by_hash.clear();
        by_data.clear();
        unhashed.clear();
        bytes = 0;
    }

    /// Rests when too few of the fills drawn over the last frames were kept.
    void judge(std::size_t frame_drawn, std::size_t frame_kept)
    {
        drawn += frame_drawn;
        kept += frame_kept;
        if ( ++judged < judged_frames )
            return;
        if ( kept * least_kept_share < drawn )
        {
            // Let go of on the next call: this frame's pictures are still to be blended.
            resting = next_rest;
            next_rest = std::min(next_rest * 2, longest_rest);
        }
        else
        {
            next_rest = first_rest;
        }
        judged = 0;
        drawn = kept = 0;
    }
};

PrimitiveCache::PrimitiveCache() : d(std::make_unique<Private>()) {}

PrimitiveCache::~PrimitiveCache() = default;

qsizetype PrimitiveCache::kept_bytes() const
{
    return d->bytes;
}

bool PrimitiveCache::resting() const
{
    return d->resting > 0;
}

PrimitivePictures PrimitiveCache::pictures_for(const PaintRecording& recording, const QImage& like)
{
    d->frame++;
    if ( d->resting )
    {
        d->resting--;
        d->let_go_of_all();
        return {};
    }
    const PaintRecording::StepList& steps = recording.steps();
    PrimitivePictures pictures(steps.size(), nullptr);
    std::size_t drawn = 0, kept = 0;
    const qsizetype budget = std::min(kept_images * like.sizeInBytes(), most_kept_bytes);
    const QSize size = like.size();
    State state;
    std::size_t index = 0;
    for ( auto it = steps.begin(); it != steps.end(); ++it, index++ )
    {
        const PaintRecording::Step& step = *it;
        const auto draw = std::get_if<PaintRecording::DrawPath>(&step.operation);
        if ( !draw )
        {
            state.follow(step.operation);
            continue;
        }
        const QRect area = reach(step, size);
        if ( area.isEmpty() || !state.fills_alike() )
            continue;

        // Weighed by the pixels they can reach: what keeping saves grows with them.
        const std::size_t weight = std::size_t(area.width()) * std::size_t(area.height());
        drawn += weight;
        Entry* entry = d->find(draw->path, state, size);
        if ( entry->last_seen + 1 == d->frame )
            entry->streak++;
        else if ( entry->last_seen != d->frame )
            entry->streak = 1;
        entry->last_seen = d->frame;

        if ( !entry->picture && entry->streak >= still_frames && d->bytes < budget )
        {
            entry->picture = draw_alone(draw->path, state, area, like);
            d->bytes += entry->picture->bytes();
        }
        if ( entry->picture )
        {
            pictures[index] = &*entry->picture;
            kept += weight;
        }
    }
    d->let_go_of_unused();
    d->judge(drawn, kept);
    return pictures;
}

} // namespace orvanth::model
