#pragma once

#include <QMap>
#include <QString>

class QTranslator;

namespace app {

/// Finds the installed interface translations and installs the chosen one.
class TranslationService
{
public:
    static TranslationService& instance();

    TranslationService(const TranslationService&) = delete;
    TranslationService& operator=(const TranslationService&) = delete;

    /// Registers the default language and the ".qm" files of the application's
    /// "translations" data folder, then switches to the system's language.
    void initialize(const QString& default_code);
    /// The same, with the translations found in `folder`.
    void initialize(const QString& default_code, const QString& folder);

    /// The language's name in that language, with script and territory when the code has them.
    static QString language_name(const QString& code);

    void register_translation(const QString& name, const QString& code, const QString& file);

    /// Installs the translator of the code, or of a code of the same base language.
    void change_lang_code(const QString& code);

    QString current_language_name() const;
    QString current_language_code() const;
    QTranslator* translator() const;
    const QMap<QString, QString>& available_languages() const;

private:
    TranslationService() = default;
    ~TranslationService();
    void switch_to(const QString& code);

    QMap<QString, QString> lang_names;
    QMap<QString, QTranslator*> translators;
    QString current_language;
};

} // namespace app
