#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

/**
 * Options of the shape-drawing tools: whether a new shape is added bare, in a new
 * group or in a new layer, and whether that group gets a visible fill and stroke.
 */
class ShapeToolWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ShapeToolWidget(QWidget* parent = nullptr);
    ~ShapeToolWidget() override;

    bool create_layer() const;
    bool create_group() const;
    bool create_fill() const;
    bool create_stroke() const;

Q_SIGNALS:
    void checks_changed();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
