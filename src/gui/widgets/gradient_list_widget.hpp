#pragma once

#include <memory>
#include <vector>

#include <QGradientStops>
#include <QWidget>

namespace orvanth::model {
class BrushStyle;
class Document;
class Fill;
class Gradient;
class Stroke;
} // namespace orvanth::model

namespace orvanth::gui {

class SelectionManager;

/**
 * The "Gradients" dock: the document's gradient stop lists, and two rows of type buttons
 * that put a gradient of that type on the selected fills or strokes, or take it off.
 */
class GradientListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GradientListWidget(QWidget* parent = nullptr);
    ~GradientListWidget() override;

    void set_document(model::Document* document);
    void set_window(SelectionManager* window);
    SelectionManager* window() const;
    void set_targets(const std::vector<model::Fill*>& fills, const std::vector<model::Stroke*>& strokes);
    void set_current(model::Fill* fill, model::Stroke* stroke);
    /// Appends a stop list to the document and makes it current.
    void add_gradient(const QGradientStops& stops, const QString& name);

Q_SIGNALS:
    void selected(orvanth::model::Gradient* gradient, bool secondary);

public Q_SLOTS:
    void change_current_gradient();

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
