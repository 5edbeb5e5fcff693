// Writes one small picture in each format Qt can write as fuzz seeds: a few colours,
// transparency and a gradient, so decoders and the tracer find edges and a palette.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if ( argc != 2 )
        return 2;
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.fillRect(2, 2, 8, 8, QColor(200, 30, 30));
        painter.setBrush(QColor(20, 20, 220, 160));
        painter.drawEllipse(10, 3, 12, 10);
        for ( int x = 0; x < 24; x++ )
            painter.fillRect(x, 14, 1, 2, QColor(x * 10, 255 - x * 10, 128));
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for ( const QByteArray& format : QImageWriter::supportedImageFormats() )
    {
        QImage written = format == "xbm" || format == "pbm" ? image.convertToFormat(QImage::Format_Mono) : image;
        written.save(folder + QStringLiteral("/seed.") + QString::fromLatin1(format), format.constData());
    }
    // A palette picture too: indexed colours take another path through the decoders.
    image.convertToFormat(QImage::Format_Indexed8).save(folder + QStringLiteral("/indexed.png"), "png");
    return 0;
}
