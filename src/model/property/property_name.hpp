#pragma once

#include <QString>

namespace orvanth::model::detail {

/**
 * The one lasting copy of a property name: every instance of a class has the same names,
 * and a large drawing holds hundreds of thousands of properties, so each keeps a pointer
 * to a shared string instead of a string of its own. Never freed, so that properties
 * destroyed late at exit still read their names.
 */
const QString* intern_property_name(const QString& name);

} // namespace orvanth::model::detail
