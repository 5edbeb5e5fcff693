#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

/**
 * The options of the tools that create shapes: whether the shape goes in raw, inside
 * a new group or inside a new layer, and whether that group gets a visible fill and
 * stroke. Every choice is kept in the settings group "tools", shared by all tools.
 */
class ShapeToolWidget : public QWidget
{
    Q_OBJECT

public:
    class Private;

    explicit ShapeToolWidget(QWidget* parent = nullptr);
    ~ShapeToolWidget() override;

    bool create_layer() const;
    bool create_group() const;
    bool create_fill() const;
    bool create_stroke() const;

Q_SIGNALS:
    void checks_changed();

protected:
    ShapeToolWidget(std::unique_ptr<Private> d, QWidget* parent);

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected Q_SLOTS:
    void save_settings();

private Q_SLOTS:
    void check_checks();

protected:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
