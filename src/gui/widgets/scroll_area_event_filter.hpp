#pragma once

#include <memory>

#include <QObject>
#include <QPoint>
#include <QPointF>

class QAbstractScrollArea;
class QScroller;

namespace orvanth::gui {

/// Kinetic drag scrolling for a scroll area, optionally in one direction only;
/// a short press and release on the viewport becomes clicked() instead.
class ScrollAreaEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit ScrollAreaEventFilter(QAbstractScrollArea* target = nullptr, Qt::Orientations orientations = Qt::Vertical);
    ~ScrollAreaEventFilter() override;

    void set_target(QAbstractScrollArea* target);
    /// Scrolls smoothly to a content position.
    void scroll_to(const QPointF& position);

    /// Gives @p area touch scrolling with the editor's scroller settings.
    static QScroller* setup_scroller(QAbstractScrollArea* area);

    bool eventFilter(QObject* object, QEvent* event) override;

Q_SIGNALS:
    /// A click on the viewport, in viewport coordinates.
    void clicked(QPoint position);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
