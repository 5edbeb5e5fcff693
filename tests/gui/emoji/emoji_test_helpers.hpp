#pragma once

#include <functional>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

#include "emoji/emoji_group.hpp"

namespace orvanth::test {

/// Processes events until @p done holds or a generous limit passes; true when it held.
inline bool wait_until(const std::function<bool()>& done, int limit_ms = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while ( !done() )
    {
        if ( timer.elapsed() > limit_ms )
            return false;
        QTest::qWait(10);
    }
    return true;
}

/// A small square SVG image of @p pixels, coloured so that a preview is not empty.
inline QByteArray svg_image(int pixels = 36)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\">"
                          "<rect width=\"%1\" height=\"%1\" fill=\"#ff8000\"/></svg>").arg(pixels).toUtf8();
}

/// A PNG image of @p pixels square.
inline QByteArray png_image(int pixels = 72)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(QColor(0, 128, 255));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

inline void write_file(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(data);
}

/// The emoji items of a picker's scene (headings carry no data), top to bottom, left to right.
inline std::vector<QGraphicsItem*> emoji_items(QGraphicsScene* scene)
{
    std::vector<QGraphicsItem*> items;
    for ( QGraphicsItem* item : scene->items(Qt::AscendingOrder) )
        if ( item->data(0).isValid() )
            items.push_back(item);
    std::sort(items.begin(), items.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
        QPointF pa = a->sceneBoundingRect().topLeft(), pb = b->sceneBoundingRect().topLeft();
        return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
    });
    return items;
}

/// Presses at @p from and releases at @p to on the viewport of @p view.
inline void click_viewport(QGraphicsView* view, QPoint from, QPoint to)
{
    QWidget* viewport = view->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), viewport->mapToGlobal(QPointF(from)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), viewport->mapToGlobal(QPointF(to)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

/// The viewport position of the centre of @p item.
inline QPoint viewport_centre(QGraphicsView* view, QGraphicsItem* item)
{
    return view->mapFromScene(item->sceneBoundingRect().center());
}

} // namespace orvanth::test
