#pragma once

#include <optional>

#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QUrl>

#include "model/assets/asset.hpp"

class QImageReader;
class QPainter;

namespace orvanth::model {

/**
 * An image asset: embedded bytes, a linked file or a remote address, decoded once
 * and kept for painting.
 *
 * The decoded image is a QImage rather than a pixmap, so that compositions can be
 * rendered off the GUI thread (video export) while reading it.
 */
class Bitmap : public Asset
{
    Q_OBJECT
    ORVANTH_OBJECT(Bitmap)

    ORVANTH_PROPERTY(QByteArray, data, QByteArray(), &Bitmap::on_refresh)
    ORVANTH_PROPERTY(QString, filename, QString(), &Bitmap::on_refresh)
    ORVANTH_PROPERTY(QString, url, QString(), &Bitmap::on_refresh)
    ORVANTH_PROPERTY_RO(QString, format, QString())
    ORVANTH_PROPERTY_RO(int, width, -1)
    ORVANTH_PROPERTY_RO(int, height, -1)

    Q_PROPERTY(bool embedded READ embedded WRITE embed)
    Q_PROPERTY(QImage image READ get_image)

public:
    explicit Bitmap(Document* document);

    bool embedded() const;
    QImage get_image() const { return image; }
    QSize size() const;
    /// The encoded bytes of the image, encoding the decoded image when it is not embedded.
    QByteArray image_data() const;
    QByteArray build_embedded(const QImage& image) const;
    /// "filename" resolved against the folder of the document's file.
    QFileInfo file_info() const;
    void paint(QPainter* painter) const;

    /// Sets the format and the embedded bytes without undo.
    void set_pixmap(const QImage& image, const QString& format);

    bool from_file(const QString& path);
    /**
     * Local paths, "data:" URLs and http(s) addresses; an http(s) address returns
     * true at once and is fetched only by load_remote(). Any other scheme is refused
     * and fetches nothing.
     */
    bool from_url(const QUrl& url);
    bool from_base64(const QString& data);

    /// What a "data:" URL's path holds, decoded on any thread, for from_decoded() to embed.
    struct Decoded
    {
        /// Whether the text was base64 data of an image type at all.
        bool valid = false;
        QByteArray bytes;
        /// Named by the type of the data.
        QByteArray format;
        /// As the reader told it, and the picture it read: null when the bytes are no image.
        QByteArray read_format;
        QImage image;
    };
    /// The text from_base64() takes, decoded without touching any bitmap.
    static Decoded decode_base64(const QString& data);
    /// What @p url holds when it is a "data:" URL, decoded as decode_base64() does; nothing for any other URL.
    static std::optional<Decoded> decode_data_url(const QUrl& url);
    /// What from_base64() does with the text @p decoded was made from.
    bool from_decoded(const Decoded& decoded);
    bool from_raw_data(const QByteArray& data);
    /// A "data:" URL when embedded, the remote address of a remote image, else the file's URL.
    QUrl to_url() const;

    /// Whether the image comes from a remote address (neither embedded nor a file).
    bool remote() const;
    /// Whether the remote image waits for load_remote() to be fetched.
    bool remote_pending() const;
    /**
     * Fetches the remote image. Opening a file never does: a document someone sends
     * must not make the program reach hosts of their choosing. The user asks for it
     * (in the editor); once asked, later changes of "url" are fetched too.
     */
    Q_INVOKABLE void load_remote();

    /// UNC shares and device paths (a leading double separator) are never opened from a document.
    static bool is_unc_or_device_path(const QString& path);
    /**
     * The picture @p reader holds, null for SVG pictures: Qt's SVG image plugin follows their
     * own image references against the working directory, with nothing stopping a picture
     * that shows itself (it overflows the stack), so they are not read as images.
     */
    static QImage read_picture(QImageReader& reader);

    QString object_name() const override;
    QString type_name_human() const override;
    QIcon instance_icon() const override;
    bool remove_if_unused(bool clean_up) override;

public Q_SLOTS:
    void refresh(bool rebuild_embedded);
    void embed(bool embedded);

Q_SIGNALS:
    void loaded();
    /// A load failed: the file, the data or the download could not give an image.
    void load_failed(const QString& message);
    /// The image is at a remote address that is not fetched until load_remote().
    void remote_blocked();

private Q_SLOTS:
    void on_refresh();

private:
    void on_downloaded(const QByteArray& body, bool rebuild_embedded);
    void set_image(const QImage& new_image);
    void report_error(const QString& message);
    void download(bool rebuild_embedded);
    /// Embeds @p bytes when they are an image, named @p format_name (empty: as decoded).
    bool embed(const QByteArray& bytes, const QByteArray& format_name);
    /// Embeds @p bytes, which the reader tells as @p read_format and decodes to @p read, when they are an image.
    bool embed_read(const QByteArray& bytes, const QByteArray& format_name, const QByteArray& read_format,
                    const QImage& read);

    /// The picture as drawn, in sRGB.
    QImage image;
    /// The picture as read, with its own colour profile: what is encoded again, so that
    /// embedding a linked picture loses none of its colours.
    QImage stored;
    /// Bytes about to be embedded, decoded already: embedding them then takes this image.
    struct DecodedAhead
    {
        QByteArray bytes;
        QByteArray format;
        QImage image;
    } decoded_ahead;
    bool remote_allowed = false;
    bool remote_waiting = false;
};

} // namespace orvanth::model
