#pragma once

#include <QString>

namespace app::utils {

/// A label that remembers its untranslated literal, so it can be translated
/// again whenever it is shown (labels follow a change of language).
class TranslatedString
{
public:
    TranslatedString() = default;
    /// From a literal marked for translation in the context "Settings".
    TranslatedString(const char* source_text) : source_text(source_text) {}
    /// From a text built at run time, shown as it is.
    TranslatedString(QString text) : text(std::move(text)) {}

    QString translated() const;

    const char* source_text = nullptr;
    QString text;
};

} // namespace app::utils
