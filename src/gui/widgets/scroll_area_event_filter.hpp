#pragma once

#include <memory>

#include <QObject>
#include <QPoint>
#include <QPointF>

class QAbstractScrollArea;
class QScroller;

namespace orvanth::gui {

/// Gives a scroll area kinetic scrolling, optionally in one direction only, and turns
/// short clicks on its viewport into `clicked`.
class ScrollAreaEventFilter : public QObject
{
    Q_OBJECT

public:
    explicit ScrollAreaEventFilter(QAbstractScrollArea* target = nullptr,
                                   Qt::Orientations orientations = Qt::Vertical);
    ~ScrollAreaEventFilter() override;

    void set_target(QAbstractScrollArea* target);
    QAbstractScrollArea* target() const;
    void scroll_to(const QPointF& position);

    static QScroller* setup_scroller(QAbstractScrollArea* area);

    bool eventFilter(QObject* object, QEvent* event) override;

Q_SIGNALS:
    /// A press and release less than 5 pixels apart, in viewport coordinates.
    void clicked(QPoint position);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
