/*
 * Looks up the native format in the registry and uses it to decide whether a save may overwrite
 * the open file and what a Save As starts from.
 */
#include "gui/window/native_file.hpp"

#include <QFileInfo>

#include "io/io_registry.hpp"

namespace orvanth::gui {

io::ImportExport* native_format()
{
    return io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"));
}

bool saves_in_place(const io::Options& options, bool has_file)
{
    // The null test matters: without it an unset format would equal a native format that is not
    // registered.
    return has_file && options.format && options.format == native_format() && !options.filename.isEmpty();
}

io::Options native_save_options(const io::Options& options)
{
    io::Options native = options;
    auto format = native_format();
    if ( !format || options.format == format )
        return native;
    native.format = format;
    // The settings belonged to the format being replaced.
    native.settings.clear();
    if ( !options.filename.isEmpty() )
    {
        // Only the last suffix is replaced: "a.b.svg" keeps "a.b".
        QFileInfo info(options.filename);
        QString name = info.completeBaseName() + QLatin1Char('.') + format->extensions().front();
        // A document name with no folder (a new document) is offered in the dialog's folder.
        native.filename = options.filename.contains(QLatin1Char('/')) ? info.dir().filePath(name) : name;
    }
    return native;
}

} // namespace orvanth::gui
