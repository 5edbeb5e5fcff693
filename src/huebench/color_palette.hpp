#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>

namespace huebench {

/// A named list of named colours, read from and written to GIMP palette files (".gpl").
class ColorPalette : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        QColor color;
        QString name;
    };

    explicit ColorPalette(QObject* parent = nullptr) : QObject(parent) {}
    ColorPalette(const ColorPalette& other) : QObject(), name_(other.name_), colors_(other.colors_) {}
    ColorPalette& operator=(const ColorPalette& other);

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    QVector<Entry> colors() const { return colors_; }
    void setColors(const QVector<Entry>& colors) { colors_ = colors; }
    int count() const { return int(colors_.size()); }
    QColor colorAt(int index) const;
    QString nameAt(int index) const;

    void appendColor(const QColor& color, const QString& name = {});
    void insertColor(int index, const QColor& color, const QString& name = {});
    void eraseColor(int index);
    void setColorAt(int index, const QColor& color, const QString& name = {});

    /// False, leaving the palette as it was, when the file is no GIMP palette.
    bool load(const QString& filename);
    bool save(const QString& filename) const;

Q_SIGNALS:
    void colorAdded(int index);
    void colorRemoved(int index);
    void colorChanged(int index);

private:
    QString name_;
    QVector<Entry> colors_;
};

} // namespace huebench
