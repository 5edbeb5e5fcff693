#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/shapes/shape_element.hpp"

namespace orvanth::model {

/// An element that acts on the elements after it in the same list.
class ShapeOperator : public ShapeElement
{
    Q_OBJECT

public:
    explicit ShapeOperator(Document* document);

    /// The geometry the operator acts on at @p t, cached per time and transform.
    math::bezier::MultiBezier collect_shapes(FrameTime t, const QTransform& transform = {}) const;
    /// The bounding box of collect_shapes() at @p t, kept while the shapes do not change.
    QRectF collected_bounding_box(FrameTime t) const;
    /// Uncached collection of @p shapes; empty while the operator is hidden.
    math::bezier::MultiBezier collect_shapes_from(const std::vector<ShapeElement*>& shapes, FrameTime t,
                                                  const QTransform& transform = {}) const;

    /// From the farthest collected element down to the one right after the operator.
    const std::vector<ShapeElement*>& affected() const
    {
        refresh_affected();
        return affected_;
    }

    /// Whether collection walks past the stylers instead of including them.
    virtual bool skip_stylers() const { return true; }

    /// Whether every collected element has static geometry; kept until a keyframe or a
    /// shape list changes anywhere, as it is asked several times per shape and frame.
    bool affected_static() const;

    /// Drops the collected geometry and the outline; public so containers can pass on changes.
    void on_graphics_changed() override;
    void release_caches() const override;

Q_SIGNALS:
    void shape_changed();

public Q_SLOTS:
    void update_affected();

protected:
    /**
     * Found again when next asked for: a list filled one element at a time tells each
     * operator in it of every element added, and finding what it acts on each time made
     * loading a group of many shapes take the square of their number.
     */
    void on_position_changed() override;
    void connectNotify(const QMetaMethod& signal) override;
    /// What collect_shapes() gives, without copying it: valid until the next collection
    /// or change.
    const math::bezier::MultiBezier& collected(FrameTime t, const QTransform& transform = {}) const;
    /// Whether collect_shapes() gives the same at every time; operators that reshape
    /// what they collect depend on their own properties as well.
    virtual bool collection_static() const { return affected_static(); }
    virtual void do_collect_shapes(const std::vector<ShapeElement*>& shapes, FrameTime t,
                                   math::bezier::MultiBezier& out, const QTransform& transform) const;
    /// A sibling that collects the very same shapes the very same way, so that what it
    /// already measured at a time stands for this operator too; none by default.
    virtual const ShapeOperator* collection_twin() const { return nullptr; }
    /// The shapes acted on are others: what was collected from the old ones is dropped.
    virtual void affected_changed();

private:
    /// Tells of a new shape, once at the end when the time is changing.
    void report_shape_change();

    /// Finds the elements acted on again if the list changed since they were found.
    void refresh_affected() const;

    mutable std::vector<ShapeElement*> affected_;
    mutable bool affected_stale_ = false;
    /// The epoch affected_static() was found at, shifted left, with its answer in the low bit;
    /// atomic as render threads ask too.
    mutable std::atomic<std::uint64_t> affected_static_ = 0;
    mutable TransformedPathCache<math::bezier::MultiBezier> collected_cache_;
    mutable PathCache<QRectF> collected_box_cache_;
};

} // namespace orvanth::model
