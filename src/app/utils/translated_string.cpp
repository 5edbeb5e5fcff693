/*
 * Looks the literal up again at each call; without one, the run-time text is returned.
 */
#include "app/utils/translated_string.hpp"

#include <QCoreApplication>

namespace app::utils {

QString TranslatedString::translated() const
{
    if ( source_text && *source_text )
        return QCoreApplication::translate("Settings", source_text);
    return text;
}

} // namespace app::utils
