#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVector>

namespace orvanth::io::svg::detail {

/// Separator of SVG number lists: a comma with optional white space around it, or white space.
const QRegularExpression& number_separator();

/// The numbers of an SVG number list; parts that are not numbers read as 0, empty parts are skipped.
QVector<double> double_args(QStringView text);

} // namespace orvanth::io::svg::detail
