#include "io/avd/avd_format.hpp"

#include <QFileInfo>
#include <QSize>

#include "io/avd/avd_parser.hpp"
#include "io/avd/avd_renderer.hpp"
#include "io/svg/svg_parse_error.hpp"

namespace orvanth::io::avd {

bool AvdFormat::on_open(QIODevice& device, const QString& filename, model::Document* document,
                        const QVariantMap& options)
{
    QSize forced_size = options.value(QStringLiteral("forced_size"), QSize(-1, -1)).toSize();
    double default_time = options.value(QStringLiteral("default_time")).toFloat();
    // Bytes that come from no file have no res/ tree: their references are not looked up
    // in whatever the working directory happens to be.
    std::optional<QDir> resource_dir;
    if ( !filename.isEmpty() )
        resource_dir = QFileInfo(filename).absoluteDir();
    auto on_warning = [this](const QString& text) { warning(text); };

    try
    {
        AvdParser(&device, resource_dir, document, on_warning, this, forced_size, default_time).parse_to_document();
    }
    catch ( const svg::SvgParseError& err )
    {
        error(err.formatted(QFileInfo(filename).baseName()));
        return false;
    }
    return true;
}

bool AvdFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    AvdRenderer renderer([this](const QString& text) { warning(text); });
    renderer.render(composition);
    // A refused or short write is a failed save, not a truncated file reported as saved.
    return renderer.write(device);
}

} // namespace orvanth::io::avd
