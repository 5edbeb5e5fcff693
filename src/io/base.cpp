/*
 * Wraps a format's on_open() and on_save() in the shared work around them: opening the device,
 * filling in option defaults, checking that a file took its data and emitting completed(). All the
 * saves end in run_save(), while open() and load() each call on_open() themselves. Only the
 * byte-array versions add defaults; the device versions hand their options on as given. After a
 * successful read, warnings about overfull nesting are emitted before completed(), so a listener
 * has them by the time it hears of the end.
 */
#include "io/base.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>

#include "io/first_composition.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/document.hpp"

namespace orvanth::io {

namespace {

/// Tells, once as it is read, of each composition that nests more copies than a drawing draws.
void warn_of_overfull_nesting(ImportExport& format, model::Document* document)
{
    const int most = model::NestedDraws::max_draws;
    for ( model::Composition* composition : document->comp_graph().overfull(document, most) )
    {
        const QString name = composition->name.get();
        // The named message fills both places with one arg() call, so a name that itself contains
        // "%2" is left as it is.
        if ( name.isEmpty() )
            format.warning(ImportExport::tr("A composition without a name shows more than %1 nested compositions; only the first %1 are drawn")
                               .arg(most));
        else
            format.warning(ImportExport::tr("The composition %1 shows more than %2 nested compositions; only the first %2 are drawn")
                               .arg(name, QString::number(most)));
    }
}

} // namespace

bool ImportExport::can_handle(Direction direction) const
{
    if ( direction == Import )
        return can_open();
    if ( direction == Export )
        return can_save();
    // Reached only by a value outside the enum, which counts as not handled.
    return false;
}

bool ImportExport::can_handle_extension(const QString& extension, Direction direction) const
{
    return can_handle(direction) && extensions().contains(extension, Qt::CaseSensitive);
}

bool ImportExport::can_handle_filename(const QString& filename, Direction direction) const
{
    QFileInfo info(filename);
    if ( can_handle_extension(info.completeSuffix(), direction) )
        return true;
    // A name with extra dots ("walk.v2.json") is still known by what it ends with.
    QString last = info.suffix();
    // For "walk.v2.json" the complete suffix is "v2.json" and the last one "json". With a single
    // dot the two are equal, and the second lookup is skipped.
    return last != info.completeSuffix() && can_handle_extension(last, direction);
}

QString ImportExport::name_filter() const
{
    QString patterns;
    // Each pattern brings a trailing space: "json" and "xml" give "*.json *.xml ", and the chop
    // below drops the last one.
    for ( const QString& extension : extensions() )
        patterns += QStringLiteral("*.") + extension + ' ';
    if ( patterns.isEmpty() )
        return {};
    patterns.chop(1);
    return tr("%1 (%2)").arg(name(), patterns);
}

bool ImportExport::open(QIODevice& device, const QString& filename, model::Document* document,
                        const QVariantMap& options)
{
    // A device that is already open is used in whatever mode it has. A closed one with auto_open()
    // off is passed to on_open() still closed, for the format to deal with.
    if ( !device.isOpen() && auto_open() && !device.open(QIODevice::ReadOnly) )
        return false;
    bool result = on_open(device, filename, document, options);
    if ( result )
        warn_of_overfull_nesting(*this, document);
    Q_EMIT completed(result);
    return result;
}

bool ImportExport::save(QIODevice& device, const QString& filename, model::Composition* composition,
                        const QVariantMap& options)
{
    if ( !device.isOpen() && auto_open() && !device.open(QIODevice::WriteOnly) )
        return false;
    return run_save(device, filename, composition, options);
}

bool ImportExport::save(QIODevice& device, const QString& filename, model::Document* document,
                        const QVariantMap& options)
{
    // Only finds the composition; opening the device and emitting completed() are left to the
    // overload called below.
    model::Composition* composition = first_composition(document);
    if ( !composition )
        return false;
    return save(device, filename, composition, options);
}

bool ImportExport::run_save(QIODevice& device, const QString& filename, model::Composition* composition,
                            const QVariantMap& options)
{
    // The device checks can only turn a success into a failure, never the reverse.
    bool result = on_save(device, filename, composition, options);
    if ( result )
    {
        // Formats write without looking at every result: a full disk or a
        // vanished file must not pass for a saved file.
        if ( auto file = qobject_cast<QFileDevice*>(&device) )
        {
            // flush() pushes out the bytes QFileDevice still buffers, so that a full disk shows
            // here and not after success was reported. A format may have closed the file itself;
            // then only the recorded error is looked at. Devices that are not files, such as
            // QBuffer, skip the check.
            if ( (file->isOpen() && !file->flush()) || file->error() != QFileDevice::NoError )
            {
                Q_EMIT message(tr("Could not write %1: %2").arg(filename, file->errorString()), app::log::Error);
                result = false;
            }
        }
    }
    Q_EMIT completed(result);
    return result;
}

QVariantMap ImportExport::completed_options(const app::settings::SettingsGroup* settings,
                                            const QVariantMap& options)
{
    // Starting from a copy keeps the entries that no setting declares. Each setting reads from the
    // caller's options, not from the map being filled, so the order of the settings doesn't affect
    // what they read.
    QVariantMap values = options;
    if ( settings )
        for ( const app::settings::Setting& setting : settings->settings )
            values[setting.slug] = setting.get_variant(options);
    return values;
}

QByteArray ImportExport::save(model::Composition* comp, const QVariantMap& setting_values, const QString& filename)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QVariantMap options = completed_options(save_settings(comp).get(), setting_values);
    // The buffer is already open, so run_save() is called directly, whatever auto_open() says.
    // Bytes written before a failure are dropped. A format that succeeds without writing also
    // returns an empty array; completed() tells the two apart.
    if ( !run_save(buffer, filename, comp, options) )
        return {};
    return data;
}

bool ImportExport::load(model::Document* document, const QByteArray& data, const QVariantMap& setting_values,
                        const QString& filename)
{
    // Returns before anything is read, so completed() is not emitted for a null document.
    if ( !document )
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QVariantMap options = completed_options(open_settings().get(), setting_values);
    bool result = on_open(buffer, filename, document, options);
    if ( result )
        warn_of_overfull_nesting(*this, document);
    Q_EMIT completed(result);
    return result;
}

} // namespace orvanth::io
