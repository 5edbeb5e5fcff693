#pragma once

#include <QByteArray>
#include <QString>

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::io {

class ImportExport;

/**
 * The start of an HTML preview page, up to and including "</head>": the title names the
 * composition and @p format, the style centres an "animation" box of the composition's
 * size over a checkerboard, and @p extra (markup, written as given) ends the head.
 * The composition's name is escaped, so a name cannot inject markup into the page.
 */
QByteArray html_head(ImportExport* format, model::Composition* composition, const QString& extra);

} // namespace orvanth::io
