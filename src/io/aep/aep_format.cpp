/*
 * Opens both forms of After Effects project by reducing each to a single RiffChunk tree, which
 * riff_to_document parses into a Project and loads into the model document. The two on_open
 * methods differ only in how they obtain that tree. Both run inside reporting_errors, so an
 * exception ends as an error message and a false result.
 */
#include "io/aep/aep_format.hpp"

#include <QBuffer>
#include <QFileInfo>

#include "io/aep/aep_loader.hpp"
#include "io/aep/aep_parser.hpp"
#include "io/aep/aepx_converter.hpp"
#include "io/aep/riff.hpp"

namespace orvanth::io::aep {

template<class Func>
bool AepFormat::reporting_errors(Func&& import)
{
    // ImportError must be caught first: it derives from std::runtime_error, so the general handler
    // would take it too.
    try
    {
        return import();
    }
    catch ( const ImportError& err )
    {
        error(tr("Could not load file: %1").arg(err.message));
    }
    catch ( const std::exception& err )
    {
        // Nothing a damaged file holds may take the editor down with it.
        error(tr("Could not load file: %1").arg(QString::fromUtf8(err.what())));
    }
    return false;
}

bool AepFormat::riff_to_document(const RiffChunk& root, model::Document* document, const QString& filename)
{
    // Only AepError is handled here; anything else, such as a RiffError, passes on to
    // reporting_errors.
    try
    {
        AepParser parser(this, false);
        std::unique_ptr<Project> project = parser.parse(root);
        // A sound but empty project opens empty; without a composition nothing can be shown.
        if ( project->compositions.empty() )
            warning(tr("The project holds no composition"));
        // The loader works through a plain pointer, so the project is declared first and destroyed
        // after it.
        AepLoader loader(document, project.get(), QFileInfo(filename).dir(), this);
        loader.load_project();
    }
    catch ( const AepError& err )
    {
        error(tr("Could not load file: %1").arg(err.message));
        return false;
    }
    return true;
}

bool AepFormat::on_open(QIODevice& device, const QString& filename, model::Document* document, const QVariantMap&)
{
    return reporting_errors([&] {
        // Payloads are read after the tree is built, which needs a seekable device.
        QBuffer copy;
        // The copy is declared outside the branch because the chunks still read from it in
        // riff_to_document.
        QIODevice* file = &device;
        if ( device.isSequential() )
        {
            copy.setData(device.readAll());
            copy.open(QIODevice::ReadOnly);
            file = &copy;
        }
        const RiffChunk root = AepRiff().parse(file);
        return riff_to_document(root, document, filename);
    });
}

bool AepxFormat::on_open(QIODevice& device, const QString& filename, model::Document* document, const QVariantMap&)
{
    return reporting_errors([&] {
        AepxConverter converter;
        const RiffChunk root = converter.aepx_to_chunk(device.readAll());
        return riff_to_document(root, document, filename);
    });
}

} // namespace orvanth::io::aep
