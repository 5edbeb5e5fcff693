#include "gui/cli/open_for_copies.hpp"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "io/document_copies.hpp"
#include "io/lottie/lottie_format.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

bool open_for_copies(io::ImportExport* importer, QFile& file, const QString& filename, model::Document* document,
                     const QVariantMap& options)
{
    // Lottie's reader keeps nothing between files and reads images only from the file's
    // own folder; readers that run scripts, trace pictures or install fonts do not qualify.
    // Its subclasses (Telegram stickers) check and unpack what they read first.
    if ( importer->metaObject() != &io::lottie::LottieFormat::staticMetaObject )
        return importer->open(file, filename, document, options);

    // The parsed text is kept for the copies: parsing it again took a copy about as long
    // as loading the document from it.
    auto* lottie = static_cast<io::lottie::LottieFormat*>(importer);
    std::optional<QJsonObject> json;
    QString folder;
    lottie->set_parsed_hook([&json, &folder](const QJsonObject& parsed, const QString& parsed_folder) {
        json = parsed;
        folder = parsed_folder;
    });
    const bool loaded = importer->open(file, filename, document, options);
    lottie->set_parsed_hook({});
    if ( !loaded || !json )
        return loaded;

    const QFileInfo read(filename);
    const qint64 size = read.size();
    const QDateTime modified = read.lastModified();
    io::set_document_copier(document, [json = *json, folder, filename, size, modified](model::Document& copy) {
        // The copies read the images the file names from its folder again: a file
        // rewritten since the document was read may have come with other images.
        const QFileInfo now(filename);
        if ( !now.exists() || now.size() != size || now.lastModified() != modified )
            return false;
        io::lottie::LottieFormat format;
        return format.load_object(json, &copy, folder);
    });
    return true;
}

} // namespace orvanth::gui
