#include "gui/cli/copies_read_again.hpp"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "io/document_copies.hpp"
#include "io/lottie/lottie_format.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

void copy_by_reading_again(model::Document* document, const io::ImportExport* importer, const QString& filename)
{
    // Lottie's reader keeps nothing between files and reads images only from the file's
    // own folder; readers that run scripts, trace pictures or install fonts do not qualify.
    // Its subclasses (Telegram stickers) check and unpack what they read first.
    if ( !document || !importer || importer->metaObject() != &io::lottie::LottieFormat::staticMetaObject )
        return;

    const QFileInfo read(filename);
    const qint64 size = read.size();
    const QDateTime modified = read.lastModified();
    io::set_document_copier(document, [filename, size, modified](model::Document& copy) {
        QFile file(filename);
        if ( !file.open(QIODevice::ReadOnly) )
            return false;
        // A file rewritten since the document was read would draw other frames.
        if ( file.size() != size || QFileInfo(filename).lastModified() != modified )
            return false;
        io::lottie::LottieFormat format;
        return format.open(file, filename, &copy, {});
    });
}

} // namespace orvanth::gui
