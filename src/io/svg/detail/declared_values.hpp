#pragma once

#include <QString>

namespace orvanth::io::svg::detail {

/**
 * Whether @p value is one that the CSS property @p name can take. CSS drops a declaration it
 * cannot read, so the inherited or initial value stays in force: a paint or an opacity we could
 * not read must not turn into black or into nothing. Properties not checked here take any text.
 */
bool valid_declaration(const QString& name, const QString& value);

} // namespace orvanth::io::svg::detail
