#pragma once

#include <array>
#include <atomic>
#include <climits>
#include <type_traits>
#include <functional>
#include <memory>
#include <new>
#include <variant>
#include <vector>

#include <QBrush>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

namespace orvanth::model {

/**
 * What a QPainter did on a RecordingDevice: the state changes and primitives in the order
 * the painter handed them over, each primitive with the device rows it can touch. Made to
 * be drawn again, whole or in horizontal bands, with the pixels of painting directly.
 */
/**
 * A list that grows in blocks that never move: a large drawing records millions of steps,
 * and a growing vector would hold the old and the new copy at once while it moves them
 * (and up to twice the room they need). Items stay where they are for the life of the list,
 * and a Cursor on another thread may read the items it was told were added while more are.
 */
template<class T>
class BlockList
{
    static constexpr std::size_t block_size = 1024;

    struct Block
    {
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block()
        {
            for ( std::size_t i = 0; i < count; i++ )
                items()[i].~T();
        }

        T* items() { return std::launder(reinterpret_cast<T*>(storage)); }
        const T* items() const { return std::launder(reinterpret_cast<const T*>(storage)); }

        alignas(T) unsigned char storage[block_size * sizeof(T)];
        std::size_t count = 0;
        /// Set before any of its items is published, never changed after.
        std::unique_ptr<Block> next;
    };

public:
    class const_iterator
    {
    public:
        const_iterator(const Block* block, std::size_t index) : block(block), index(index) {}

        const T& operator*() const { return block->items()[index]; }
        const T* operator->() const { return &**this; }
        const_iterator& operator++()
        {
            if ( ++index == block_size )
            {
                block = block->next.get();
                index = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator& other) const { return block == other.block && index == other.index; }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        const Block* block;
        std::size_t index;
    };

    /**
     * Reads the items in order, one at a time, on any thread: it moves to the next block
     * only when it reads there, so it may stand at the end while the list grows.
     */
    class Cursor
    {
    public:
        explicit Cursor(const BlockList& list) : list_(&list) {}

        /// Items read so far.
        std::size_t position() const { return position_; }
        /// The next item: one of those the adding thread published to this one.
        const T& next()
        {
            if ( !block_ )
                block_ = list_->first_.get();
            else if ( index_ == block_size )
            {
                block_ = block_->next.get();
                index_ = 0;
            }
            position_++;
            return block_->items()[index_++];
        }

    private:
        const BlockList* list_;
        const Block* block_ = nullptr;
        std::size_t index_ = 0;
        std::size_t position_ = 0;
    };

    BlockList() = default;
    BlockList(const BlockList&) = delete;
    BlockList& operator=(const BlockList&) = delete;
    ~BlockList()
    {
        // One block at a time: a chain of thousands would free itself recursively.
        for ( auto block = std::move(first_); block; )
            block = std::move(block->next);
    }

    const_iterator begin() const { return {first_.get(), 0}; }
    const_iterator end() const
    {
        return last_ && last_->count < block_size ? const_iterator(last_, last_->count) : const_iterator(nullptr, 0);
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    /// Adds @p item at the end, where it stays.
    T& push_back(T item)
    {
        if ( !last_ || last_->count == block_size )
        {
            // Not make_unique: value-initialising would zero the whole storage, tens of
            // kilobytes a block that every recording pays for before its first item.
            std::unique_ptr<Block> block(new Block);
            Block* added = block.get();
            (last_ ? last_->next : first_) = std::move(block);
            last_ = added;
        }
        T* placed = new (last_->items() + last_->count) T(std::move(item));
        last_->count++;
        size_++;
        return *placed;
    }

private:
    std::unique_ptr<Block> first_;
    Block* last_ = nullptr;
    std::size_t size_ = 0;
};

class PaintRecording
{
public:
    struct Pen { QPen pen; };
    struct Brush { QBrush brush; };
    struct BrushOrigin { QPointF origin; };
    /// The matrix is kept by the recording: steps stay small, and most of them are not transforms.
    struct Transform { const QTransform* matrix; };
    struct Opacity { qreal opacity; };
    struct Composition { QPainter::CompositionMode mode; };
    struct Hints { QPainter::RenderHints hints; };
    /// The clip given up, or replaced by what follows.
    struct ClipReset {};
    /// Intersects the clip with a path or a region, at the transform and hints of the time.
    struct Clip
    {
        QPainterPath path;
        QRegion region;
        bool is_path;
        QTransform matrix;
        QPainter::RenderHints hints;
    };

    struct DrawPath { QPainterPath path; };
    struct DrawRects { std::vector<QRectF> rects; };
    struct DrawPolygon { QPolygonF points; QPaintEngine::PolygonDrawMode mode; };
    /// An image at a point, its size in device-independent units.
    struct DrawImageAt { QPointF point; QImage image; };
    struct DrawImage { QRectF target; QImage image; QRectF source; Qt::ImageConversionFlags flags; };

    /**
     * An operation of a kind that is rare and large, kept by the recording: a step has the
     * size of its largest kind, and a drawing records millions of them.
     */
    template<class T>
    struct Kept
    {
        const T* item;
        const T& operator*() const { return *item; }
        const T* operator->() const { return item; }
    };

    using Operation = std::variant<Pen, Brush, BrushOrigin, Transform, Opacity, Composition, Hints, ClipReset,
                                   Kept<Clip>, DrawPath, DrawRects, DrawPolygon, Kept<DrawImageAt>, Kept<DrawImage>>;

    struct Step
    {
        Operation operation;
        /// For primitives, the device rows they reach, top included, bottom excluded.
        int top = 0;
        int bottom = 0;
        /// The device columns they reach, for copying what is drawn aside.
        int left = INT_MIN;
        int right = INT_MAX;
        /**
         * Qt draws this primitive differently under a band's clip (thin pens, gradients,
         * transformed images, what a shaped clip clips): it is drawn under the clip of a
         * direct paint, and must lie within one band.
         */
        bool whole = false;

        /// Whether the step draws, rather than changes the state.
        bool is_primitive() const
        {
            return std::holds_alternative<DrawPath>(operation) || std::holds_alternative<DrawRects>(operation) ||
                   std::holds_alternative<DrawPolygon>(operation) ||
                   std::holds_alternative<Kept<DrawImageAt>>(operation) ||
                   std::holds_alternative<Kept<DrawImage>>(operation);
        }
    };

    /// The steps in order (see BlockList).
    using StepList = BlockList<Step>;

    PaintRecording() = default;
    // Steps point at the settings no primitive used yet: a copy would point into the original.
    PaintRecording(const PaintRecording&) = delete;
    PaintRecording& operator=(const PaintRecording&) = delete;

    bool recordable() const { return recordable_; }
    /// Something was drawn that only a direct paint gets right (text, pixmaps, what reads the device).
    void mark_unrecordable() { recordable_ = false; }

    const StepList& steps() const { return steps_; }
    int primitives() const { return primitives_; }

    /**
     * How many steps are final, up to the last primitive: only settings that no primitive
     * used yet are replaced. Other threads may replay those while recording goes on.
     */
    std::size_t published() const { return published_.load(std::memory_order_acquire); }
    /// Called on the recording thread after each primitive is published.
    void set_on_primitive(std::function<void()> call) { on_primitive_ = std::move(call); }

    void add_state(Operation operation)
    {
        // Only the last value of a setting before a primitive is drawn with, and QPainter
        // hands over a transform, pen and brush for every save and restore: one set again
        // before anything is drawn replaces the one that nothing used.
        const std::size_t kind = operation.index();
        Step step{std::move(operation), 0, 0, INT_MIN, INT_MAX, false};
        if ( kind >= settings )
        {
            steps_.push_back(std::move(step));
            return;
        }
        if ( unused_[kind] )
            *unused_[kind] = std::move(step);
        else
            unused_[kind] = &steps_.push_back(std::move(step));
    }

    /// Sets the transform, kept by the recording.
    void add_transform(const QTransform& matrix)
    {
        // An unused transform is replaced in place, as add_state() replaces other settings.
        if ( Step* unused = unused_[transform_kind] )
            *const_cast<QTransform*>(std::get<Transform>(unused->operation).matrix) = matrix;
        else
            add_state(Transform{&matrices_.push_back(matrix)});
    }

    /// Keeps a clip or an image in the recording, for a step to refer to.
    Kept<Clip> keep(Clip clip) { return {&clips_.push_back(std::move(clip))}; }
    Kept<DrawImageAt> keep(DrawImageAt draw) { return {&images_at_.push_back(std::move(draw))}; }
    Kept<DrawImage> keep(DrawImage draw) { return {&images_.push_back(std::move(draw))}; }

    void add_primitive(Operation operation, int top, int bottom, bool whole, int left = INT_MIN, int right = INT_MAX)
    {
        steps_.push_back(Step{std::move(operation), top, bottom, left, right, whole});
        unused_.fill(nullptr);
        primitives_++;
        published_.store(steps_.size(), std::memory_order_release);
        if ( on_primitive_ )
            on_primitive_();
    }

private:
    /// Operations before this index are settings that replace their previous value.
    static constexpr std::size_t settings = 7;
    static_assert(std::is_same_v<std::variant_alternative_t<settings, Operation>, ClipReset>);

    static constexpr std::size_t transform_kind = 3;
    static_assert(std::is_same_v<std::variant_alternative_t<transform_kind, Operation>, Transform>);

    StepList steps_;
    BlockList<QTransform> matrices_;
    BlockList<Clip> clips_;
    BlockList<DrawImageAt> images_at_;
    BlockList<DrawImage> images_;
    /// The step of each setting made since the last primitive, if any.
    std::array<Step*, settings> unused_{};
    int primitives_ = 0;
    bool recordable_ = true;
    std::atomic<std::size_t> published_{0};
    std::function<void()> on_primitive_;
};

/**
 * A paint device that stands for an image of a given size and pixel ratio and records what
 * is painted on it. Its engine claims every feature, so QPainter hands it pens, brushes,
 * transforms, clips and primitives unchanged rather than breaking them down.
 */
class RecordingDevice : public QPaintDevice
{
public:
    /// Records for an image like @p like (its size, format and device pixel ratio).
    explicit RecordingDevice(const QImage& like);
    ~RecordingDevice() override;

    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    QPaintEngine* paintEngine() const override;
    int devType() const override { return QInternal::CustomRaster; }

    PaintRecording& recording();
    /// The device's pixels, as an image of the same size would have them.
    QRect pixel_rect() const;

    /// @p device as a recording device, or null.
    static RecordingDevice* from(QPaintDevice* device);

    /// Draws @p path with @p painter, which paints on this device, as QPainter::drawPath()
    /// does; @p control_points is the path's controlPointRect(), taken as it is instead of
    /// being worked out from the points again.
    void draw_path(QPainter* painter, const QPainterPath& path, const QRectF& control_points);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    QSize size_;
    /// A pixel of the image's format, pixel ratio and resolution, to answer as it would.
    QImage probe_;
    std::unique_ptr<Engine> engine_;
};

} // namespace orvanth::model
