/*
 * Holds a list of named colours and converts it to and from the GIMP text format. The
 * single-colour edits check or clamp their index and then signal the row they touched, whereas
 * `load` and assignment replace the contents without a signal. Alpha isn't written to the file.
 */
#include "huebench/color_palette.hpp"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace huebench {

// A QObject can't be assigned, so only the name and colours are copied; this object keeps its own
// parent and connections.
ColorPalette& ColorPalette::operator=(const ColorPalette& other)
{
    name_ = other.name_;
    colors_ = other.colors_;
    return *this;
}

QColor ColorPalette::colorAt(int index) const
{
    return index >= 0 && index < count() ? colors_[index].color : QColor();
}

QString ColorPalette::nameAt(int index) const
{
    return index >= 0 && index < count() ? colors_[index].name : QString();
}

void ColorPalette::appendColor(const QColor& color, const QString& name)
{
    insertColor(count(), color, name);
}

void ColorPalette::insertColor(int index, const QColor& color, const QString& name)
{
    // An index out of range is clamped, not refused: with four colours, -3 becomes 0 and 9 becomes
    // 4. The signal carries the clamped index.
    index = qBound(0, index, count());
    colors_.insert(index, Entry{color, name});
    Q_EMIT colorAdded(index);
}

void ColorPalette::eraseColor(int index)
{
    if ( index < 0 || index >= count() )
        return;
    colors_.remove(index);
    Q_EMIT colorRemoved(index);
}

void ColorPalette::setColorAt(int index, const QColor& color, const QString& name)
{
    if ( index < 0 || index >= count() )
        return;
    colors_[index] = Entry{color, name};
    Q_EMIT colorChanged(index);
}

bool ColorPalette::load(const QString& filename)
{
    QFile file(filename);
    if ( !file.open(QIODevice::ReadOnly | QIODevice::Text) )
        return false;
    QTextStream stream(&file);
    if ( stream.readLine().trimmed() != QLatin1String("GIMP Palette") )
        return false;

    // Parsed into locals and stored at the end, so a file refused above leaves the palette
    // untouched.
    QString name;
    QVector<Entry> colors;
    static const QRegularExpression entry(QStringLiteral(R"(^\s*(\d+)\s+(\d+)\s+(\d+)\s*(.*)$)"));
    while ( !stream.atEnd() )
    {
        QString line = stream.readLine();
        if ( line.startsWith(QLatin1String("Name:")) )
        {
            name = line.mid(5).trimmed();
            continue;
        }
        // Three numbers and an optional name make an entry: "255 0 300 Hot" gives (255, 0, 255)
        // named "Hot". Other lines, such as "Columns: 0" or "#", don't match and are skipped.
        auto match = entry.match(line);
        if ( !match.hasMatch() )
            continue;
        colors.push_back({QColor(qBound(0, match.captured(1).toInt(), 255), qBound(0, match.captured(2).toInt(), 255),
                                 qBound(0, match.captured(3).toInt(), 255)),
                          match.captured(4).trimmed()});
    }
    name_ = name;
    colors_ = colors;
    return true;
}

bool ColorPalette::save(const QString& filename) const
{
    // QSaveFile writes to a temporary file and replaces the target on `commit`, so a failed save
    // keeps the old file.
    QSaveFile file(filename);
    if ( !file.open(QIODevice::WriteOnly | QIODevice::Text) )
        return false;
    QTextStream stream(&file);
    stream << "GIMP Palette\nName: " << name_ << "\nColumns: 0\n#\n";
    for ( const auto& entry : colors_ )
        stream << entry.color.red() << ' ' << entry.color.green() << ' ' << entry.color.blue() << '\t'
               << entry.name << '\n';
    // The stream buffers its text, which must reach the file before the commit.
    stream.flush();
    return file.commit();
}

} // namespace huebench
