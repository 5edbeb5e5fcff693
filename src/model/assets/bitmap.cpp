/*
 * Loads a picture from embedded bytes, a linked file or a remote address and keeps it for painting
 * and encoding. Changes of data, filename or url lead to refresh(), which takes the first of these
 * that is set, in that order, and ends in set_image(). A remote address instead waits for
 * load_remote(), then goes through download() and on_downloaded(). Encoded bytes handed in
 * directly or as base64 text meet in embed_read(), which changes nothing unless they decode and
 * passes the picture to refresh() through decoded_ahead, sparing a second decoding.
 */
#include "model/assets/bitmap.hpp"

#include <tuple>
#include <utility>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "app/log/log.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Bitmap)

namespace {

/// A one-letter scheme is a Windows drive ("C:/x.png"), not a network address.
bool is_drive_letter_scheme(const QString& scheme)
{
    return scheme.size() == 1 && scheme[0].isLetter();
}

/// Whether pictures of @p format are left unread: see Bitmap::read_picture().
bool refused_format(const QByteArray& format)
{
    return format == "svg" || format == "svgz";
}

QString unread_reason(QImageReader& reader)
{
    // A refused picture was never given to the reader's read(), so the reader has no error of its
    // own that would explain it.
    return refused_format(reader.format()) ? Bitmap::tr("SVG pictures are not read as images") : reader.errorString();
}

} // namespace

Bitmap::Bitmap(Document* document)
    : Asset(document)
{
}

QImage Bitmap::read_picture(QImageReader& reader)
{
    // The format is asked for before reading, so SVG data never reaches the decoder.
    return refused_format(reader.format()) ? QImage() : reader.read();
}

bool Bitmap::embedded() const
{
    // There is no separate flag: emptying data is what turns an embedded image back into a linked
    // or remote one.
    return !data.get().isEmpty();
}

QSize Bitmap::size() const
{
    return QSize(width.get(), height.get());
}

QByteArray Bitmap::build_embedded(const QImage& source) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoder is chosen by the format property, so callers set that first. When writing fails,
    // for a null image or a format Qt cannot write, the result is empty, which embedded() takes
    // for no embedded image.
    QImageWriter writer(&buffer, format.get().toLatin1());
    if ( !writer.write(source) )
        return {};
    return bytes;
}

QByteArray Bitmap::image_data() const
{
    // Embedded bytes are given out as they are; encoding the picture again could lose quality.
    if ( embedded() )
        return data.get();
    if ( stored.isNull() )
        return {};
    return build_embedded(stored);
}

bool Bitmap::is_unc_or_device_path(const QString& path)
{
    auto separator = [](QChar c) { return c == '/' || c == '\\'; };
    // Either slash counts in either place: "//server/a.png" matches, "/home/a.png" does not.
    return path.size() >= 2 && separator(path[0]) && separator(path[1]);
}

QFileInfo Bitmap::file_info() const
{
    const QString& name = filename.get();
    // A relative name is looked up in the document's folder; for an absolute one QFileInfo
    // disregards the folder.
    if ( document() )
        return QFileInfo(document()->io_options().path, name);
    return QFileInfo(name);
}

void Bitmap::paint(QPainter* painter) const
{
    painter->drawImage(QPointF(0, 0), image);
}

void Bitmap::set_image(const QImage& new_image)
{
    // Both images share their pixels until the conversion below detaches the drawn one, so a
    // second copy is made just for pictures that need converting.
    stored = new_image;
    image = new_image;
    // Pictures are drawn as sRGB: one that carries a profile of its own (After Effects writes
    // Apple RGB into its PNGs) is shown in its colours, as browsers show it.
    const QColorSpace space = image.colorSpace();
    if ( space.isValid() && space != QColorSpace(QColorSpace::SRgb) )
        image.convertToColorSpace(QColorSpace::SRgb);
    // A null picture gives 0 by 0, unlike the -1 that stands before any load.
    width.set(image.width());
    height.set(image.height());
}

void Bitmap::report_error(const QString& message)
{
    app::log::Log("Bitmap", object_name()).log(message, app::log::Warning);
    Q_EMIT load_failed(message);
}

void Bitmap::on_refresh()
{
    refresh(false);
}

void Bitmap::refresh(bool rebuild_embedded)
{
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after the
    // reader.
    QBuffer buffer;
    QImageReader reader;
    QImage decoded;
    bool read_done = false;
    bool has_source = true;

    // Compares the storage, not the contents: it holds while embed_read() is setting these very
    // bytes, and costs nothing however large they are.
    if ( !rebuild_embedded && embedded() && decoded_ahead.bytes.isSharedWith(data.get()) )
    {
        // The bytes were decoded to tell whether they are an image at all.
        format.set(QString::fromLatin1(decoded_ahead.format));
        decoded = decoded_ahead.image;
        read_done = true;
    }
    else if ( !rebuild_embedded && embedded() )
    {
        buffer.setData(data.get());
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }
    else if ( !filename.get().isEmpty() )
    {
        // Tested on the name as written, before the checks below ask the file system about it,
        // since even asking whether a network path exists can contact its host.
        if ( is_unc_or_device_path(filename.get()) )
        {
            report_error(tr("Refusing to open the network or device path \"%1\"").arg(filename.get()));
            return;
        }
        const QFileInfo info = file_info();
        if ( !info.exists() || !info.isFile() )
        {
            // Returning here leaves the previous picture and size in place and emits no loaded().
            report_error(tr("Image file \"%1\" not found").arg(info.filePath()));
            return;
        }
        reader.setFileName(info.absoluteFilePath());
        if ( rebuild_embedded && embedded() )
        {
            // Set before build_embedded() runs, as the new copy is encoded in this format.
            format.set(QString::fromLatin1(reader.format()));
            decoded = read_picture(reader);
            read_done = true;
            // Renews the embedded copy, which reloads from the new bytes at once.
            data.set(build_embedded(decoded));
        }
    }
    else if ( !url.get().isEmpty() )
    {
        if ( !NetworkDownloader::is_fetchable(QUrl(url.get())) )
        {
            report_error(tr("Only http and https addresses are downloaded, not \"%1\"").arg(url.get()));
            return;
        }
        if ( !remote_allowed )
        {
            // From here on remote_pending() reports the bitmap, which is how the asset store finds
            // the images to offer for download.
            remote_waiting = true;
            Q_EMIT remote_blocked();
            return;
        }
        download(rebuild_embedded);
        return;
    }
    else
    {
        // With nothing to load, the empty buffer decodes to a null picture. That clears the image,
        // and has_source keeps it from being reported as a failure.
        has_source = false;
        buffer.setData(data.get());
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    }

    if ( !read_done )
    {
        format.set(QString::fromLatin1(reader.format()));
        decoded = read_picture(reader);
    }
    if ( decoded.isNull() && has_source )
        report_error(tr("Could not decode the image: %1").arg(unread_reason(reader)));
    // Also reached when decoding failed: the null picture replaces the old one, and loaded()
    // follows load_failed().
    set_image(decoded);
    Q_EMIT loaded();
}

void Bitmap::download(bool rebuild_embedded)
{
    // Cleared as the fetch begins, so the bitmap no longer counts as pending.
    remote_waiting = false;
    auto downloader = document() && document()->assets() ? &document()->assets()->network_downloader : nullptr;
    if ( !downloader )
        return;
    downloader->get(
        QUrl(url.get()),
        [this, rebuild_embedded](const QByteArray& body) { on_downloaded(body, rebuild_embedded); },
        this,
        [this](const QString& message) { report_error(message); }
    );
}

bool Bitmap::remote() const
{
    // Follows the order of sources in refresh(): an address counts only when neither bytes nor a
    // file name come before it.
    return !embedded() && filename.get().isEmpty() && !url.get().isEmpty();
}

bool Bitmap::remote_pending() const
{
    return remote() && remote_waiting;
}

void Bitmap::load_remote()
{
    // Set even when the image is not remote at present, and not reset afterwards, so an address
    // given later is fetched by refresh() without waiting.
    remote_allowed = true;
    if ( remote() )
        download(false);
}

void Bitmap::on_downloaded(const QByteArray& body, bool rebuild_embedded)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    format.set(QString::fromLatin1(reader.format()));
    QImage decoded = read_picture(reader);
    if ( decoded.isNull() )
        report_error(tr("Could not decode the image downloaded from \"%1\": %2").arg(url.get(), unread_reason(reader)));
    // A linked remote image is not turned into an embedded one by its download; bytes are written
    // just where an embedded copy is being renewed.
    if ( rebuild_embedded && embedded() )
        data.set(build_embedded(decoded));
    set_image(decoded);
    // The picture arrives outside any property edit the user made, so the canvas is asked to
    // repaint here.
    if ( document() )
        Q_EMIT document()->graphics_invalidated();
    Q_EMIT loaded();
}

void Bitmap::set_pixmap(const QImage& source, const QString& format_name)
{
    // The format goes first because build_embedded() encodes with it; setting data then loads the
    // picture from the new bytes.
    format.set(format_name);
    data.set(build_embedded(source));
}

void Bitmap::embed(bool embed_image)
{
    // Without this, asking for the present state would encode the picture anew and record a change
    // that does nothing.
    if ( embed_image == embedded() )
        return;
    // Embedding encodes the picture as read, colour profile included, rather than copying the
    // file's bytes. Emptying data makes the file name or address, if there is one, the source
    // again.
    if ( embed_image )
        data.set_undoable(QVariant::fromValue(build_embedded(stored)), true);
    else
        data.set_undoable(QVariant::fromValue(QByteArray()), true);
}

bool Bitmap::from_file(const QString& path)
{
    filename.set(path);
    return !image.isNull();
}

bool Bitmap::from_url(const QUrl& source)
{
    const QString scheme = source.scheme();
    if ( scheme.isEmpty() )
        return from_file(source.path(QUrl::FullyDecoded));
    if ( scheme == QLatin1String("file") )
        return from_file(source.toLocalFile());
    // QUrl reads "C:/x.png" as scheme "c" and path "/x.png"; upper-casing the scheme and putting
    // the colon back gives "C:/x.png".
    if ( is_drive_letter_scheme(scheme) )
        return from_file(scheme.toUpper() + ':' + source.path(QUrl::FullyDecoded));
    // Broken "data:" URLs also end here, with an invalid result and false, instead of going on to
    // the check for web addresses.
    if ( const std::optional<Decoded> decoded = decode_data_url(source) )
        return from_decoded(*decoded);
    if ( !NetworkDownloader::is_fetchable(source) )
    {
        report_error(tr("Only http and https addresses are downloaded, not \"%1\"").arg(source.toString()));
        return false;
    }
    // Reached after the scheme check, so a refused address never replaces the present one.
    url.set(source.toString());
    return true;
}

bool Bitmap::from_base64(const QString& text)
{
    return from_decoded(decode_base64(text));
}

namespace {

/// The format the reader tells for @p bytes and the picture it reads from them, null when they are no image.
std::pair<QByteArray, QImage> read_image(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    return {format, format.isEmpty() ? QImage() : Bitmap::read_picture(reader)};
}

} // namespace

Bitmap::Decoded Bitmap::decode_base64(const QString& text)
{
    Decoded decoded;
    // In "image/png;base64,AAAA" the comma parts header and data, and the semicolon parts type and
    // encoding. Base64 has no commas, so any other number of pieces is refused, as is a header
    // with further parameters.
    const QStringList chunks = text.split(',');
    if ( chunks.size() != 2 )
        return decoded;
    const QStringList header = chunks[0].split(';');
    if ( header.size() != 2 || header[1] != QLatin1String("base64") )
        return decoded;
    const QByteArray type = header[0].toLatin1();
    const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(type);
    // Files write image types no reader names ("image/jpg") or none at all, as browsers
    // take them: such data is an image when its bytes are.
    const bool told_by_bytes = formats.empty() && (type.isEmpty() || type.startsWith("image/"));
    if ( formats.empty() && !told_by_bytes )
        return decoded;

    // One character outside the base64 alphabet refuses the whole text; by default Qt would skip
    // it and decode the rest into different bytes.
    auto bytes = QByteArray::fromBase64Encoding(chunks[1].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if ( !bytes )
        return decoded;
    decoded.bytes = *bytes;
    std::tie(decoded.read_format, decoded.image) = read_image(decoded.bytes);
    if ( told_by_bytes && decoded.image.isNull() )
        return Decoded{};
    // For a type Qt knows, valid speaks of the text alone and the picture may still be null;
    // embed_read() turns that case down later.
    decoded.valid = true;
    decoded.format = told_by_bytes ? decoded.read_format : formats[0];
    return decoded;
}

std::optional<Bitmap::Decoded> Bitmap::decode_data_url(const QUrl& url)
{
    if ( url.scheme() != QLatin1String("data") )
        return {};
    // The path is percent-decoded first, so a "+" written as "%2B" is back before the strict
    // base64 decoding sees it.
    return decode_base64(url.path(QUrl::FullyDecoded));
}

bool Bitmap::from_decoded(const Decoded& decoded)
{
    if ( !decoded.valid )
        return false;
    return embed_read(decoded.bytes, decoded.format, decoded.read_format, decoded.image);
}

bool Bitmap::from_raw_data(const QByteArray& bytes)
{
    // The empty name leaves the format to whatever the reader recognises in the bytes.
    return embed(bytes, {});
}

bool Bitmap::embed(const QByteArray& bytes, const QByteArray& format_name)
{
    const auto [read_format, read] = read_image(bytes);
    return embed_read(bytes, format_name, read_format, read);
}

bool Bitmap::embed_read(const QByteArray& bytes, const QByteArray& format_name, const QByteArray& read_format,
                        const QImage& read)
{
    // Nothing changes unless the bytes really are an image.
    if ( read.isNull() )
        return false;
    // The bytes were decoded to tell whether they are an image at all: embedding them takes this picture.
    decoded_ahead = {bytes, read_format, read};
    format.set(QString::fromLatin1(format_name.isEmpty() ? read_format : format_name));
    // Runs refresh() before returning, which is why decoded_ahead is filled before this line and
    // emptied after it.
    data.set(bytes);
    // Bytes equal to those embedded already load nothing: the image is not kept for later.
    decoded_ahead = {};
    return !image.isNull();
}

QUrl Bitmap::to_url() const
{
    if ( !embedded() )
    {
        // A remote image keeps its address rather than becoming a file of the document's folder.
        if ( filename.get().isEmpty() && !url.get().isEmpty() )
            return QUrl(url.get());
        return QUrl::fromLocalFile(file_info().absoluteFilePath());
    }

    const QByteArray format_name = format.get().toLatin1();
    // The first writable type that lists the format names the data; when no type does, the result
    // is an empty URL.
    for ( const QByteArray& mime : QImageWriter::supportedMimeTypes() )
    {
        if ( QImageWriter::imageFormatsForMimeType(mime).contains(format_name) )
            return QUrl(QString("data:%1;base64,%2").arg(QString::fromLatin1(mime), QString::fromLatin1(data.get().toBase64())));
    }
    return {};
}

QString Bitmap::object_name() const
{
    if ( embedded() )
        return tr("Embedded image");
    // A remote image has no file name, so its name is empty.
    return QFileInfo(filename.get()).fileName();
}

QString Bitmap::type_name_human() const
{
    return tr("Bitmap");
}

QIcon Bitmap::instance_icon() const
{
    return QIcon(QPixmap::fromImage(image));
}

bool Bitmap::remove_if_unused(bool)
{
    // The clean_up argument makes no difference here: an unused bitmap goes either way. The
    // document is needed to reach the list the command removes it from.
    if ( has_users() || !document() )
        return false;
    push_command(new command::RemoveObject<Bitmap>(this, &document()->assets()->images->values));
    return true;
}

} // namespace orvanth::model

#include "moc_bitmap.cpp"
