/*
 * Feeds drawables written as text through AvdFormat in memory and keeps the resulting document
 * together with the messages sent on the way. The XML builders nest: an animated vector wraps a
 * plain one, and targets are appended after it. A test builds its text, imports it, then walks
 * from the composition to the layer and on to its children by index. Saving goes the other way,
 * from a composition to bytes.
 */
#pragma once

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include <memory>
#include <vector>

#include "io/avd/avd_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::test {

/// A document read from a drawable, with what the format reported.
struct ImportedAvd
{
    // The result owns the document, so pointers taken from it are valid only as long as the result
    // lives.
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    QStringList warnings;
    QStringList errors;
    bool ok = false;

    // Takes the first composition unchecked, so it may be called only when the import made one.
    // The layer below also needs a first shape, and its cast does not check the type.
    model::Composition* composition() const { return document->assets()->compositions->values[0]; }
    /// The layer made for the (first) drawing.
    model::Group* layer() const { return static_cast<model::Group*>(composition()->shapes[0]); }
    // Gives null when the child is of another type, so a test can check kind and position
    // together. The index itself must be in range.
    template<class T = model::Group>
    static T* child(model::Group* parent, int index)
    {
        return qobject_cast<T*>(parent->shapes[index]);
    }
};

inline std::unique_ptr<ImportedAvd> import_avd(const QByteArray& data, const QString& filename = QStringLiteral("drawing.xml"),
                                               const QVariantMap& options = {})
{
    auto result = std::make_unique<ImportedAvd>();
    io::avd::AvdFormat format;
    // Messages are sorted by severity as they arrive: errors go to one list, the rest to the
    // other. The connection ends with the local format object.
    QObject::connect(&format, &io::ImportExport::message, [&result](const QString& text, app::log::Severity severity) {
        (severity == app::log::Error ? result->errors : result->warnings).push_back(text);
    });
    QBuffer buffer;
    buffer.setData(data);
    result->ok = format.open(buffer, filename, result->document.get(), options);
    return result;
}

// The path goes along as the file name, for messages and for finding resources. A file that cannot
// be opened gives an empty result with ok false and no message.
inline std::unique_ptr<ImportedAvd> import_avd_file(const QString& path)
{
    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
        return std::make_unique<ImportedAvd>();
    return import_avd(file.readAll(), path);
}

/// A `vector` with the Android namespaces around @p body.
inline QByteArray avd_vector(const QByteArray& body, const QByteArray& attributes =
                                 "android:width=\"100dp\" android:height=\"100dp\" android:viewportWidth=\"100\" android:viewportHeight=\"100\"")
{
    return "<vector xmlns:android=\"http://schemas.android.com/apk/res/android\" "
           "xmlns:aapt=\"http://schemas.android.com/aapt\" " + attributes + ">" + body + "</vector>";
}

/// An `animated-vector` with @p vector_body inline and @p targets after it.
inline QByteArray avd_animated(const QByteArray& vector_body, const QByteArray& targets)
{
    return "<animated-vector xmlns:android=\"http://schemas.android.com/apk/res/android\" "
           "xmlns:aapt=\"http://schemas.android.com/aapt\"><aapt:attr name=\"android:drawable\">" +
           avd_vector(vector_body) + "</aapt:attr>" + targets + "</animated-vector>";
}

/// A target named @p name whose inline animation is @p animators.
inline QByteArray avd_target(const QByteArray& name, const QByteArray& animators)
{
    return "<target android:name=\"" + name + "\"><aapt:attr name=\"android:animation\">" + animators +
           "</aapt:attr></target>";
}

/// A device that keeps what each write gave it.
class WriteLog : public QIODevice
{
public:
    // Opened at once, because a QIODevice refuses writes until it is open.
    WriteLog() { open(QIODevice::WriteOnly); }
    // One block for each call of writeData, in order, so a test can see how the output was divided
    // as well as what it was.
    std::vector<QByteArray> writes;

    QByteArray all() const
    {
        QByteArray out;
        for ( const QByteArray& block : writes )
            out += block;
        return out;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // The bytes are copied, since the caller's buffer need not outlive the call. Returning the
    // full size reports that nothing is left to write.
    qint64 writeData(const char* data, qint64 size) override
    {
        writes.emplace_back(data, size);
        return size;
    }
};

// Messages of every severity go into the one list, if the caller gives one; null means they are
// not collected.
inline QByteArray avd_save(model::Composition* composition, QStringList* warnings = nullptr)
{
    io::avd::AvdFormat format;
    if ( warnings )
        QObject::connect(&format, &io::ImportExport::message,
                         [warnings](const QString& text, app::log::Severity) { warnings->push_back(text); });
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    format.save(buffer, QStringLiteral("out.xml"), composition, {});
    return buffer.data();
}

} // namespace orvanth::test
