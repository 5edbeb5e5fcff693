/*
 * Keeps two maps in step: display names to codes, and codes to the translators it owns.
 * initialize() fills them through register_translation() and then asks change_lang_code() for the
 * system language, so registration has to come first. change_lang_code() looks for an exact code,
 * then for a related one, and leaves the swap to switch_to(). A language registered without a file
 * has a name but no translator.
 */
#include "app/translation_service.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include "app/application.hpp"
#include "app/log/log.hpp"

namespace app {

namespace {

const log::Log translations_log(QStringLiteral("Translations"));

// Cuts at the last underscore: "pt_BR" gives "pt", "zh_Hans_CN" gives "zh_Hans", and "de" comes
// back whole.
QString base_code(const QString& code)
{
    int separator = code.lastIndexOf('_');
    return separator == -1 ? code : code.left(separator);
}

} // namespace

TranslationService& TranslationService::instance()
{
    static TranslationService instance;
    return instance;
}

TranslationService::~TranslationService()
{
    // The translators are created without a parent, so this map is their sole owner.
    qDeleteAll(translators);
}

void TranslationService::initialize(const QString& default_code)
{
    QString folder;
    // The cast gives null when the running application is not an Application; the folder then
    // stays empty and just the default language is registered.
    if ( auto application = qobject_cast<Application*>(QCoreApplication::instance()) )
        folder = application->data_file(QStringLiteral("translations"));
    initialize(default_code, folder);
}

void TranslationService::initialize(const QString& default_code, const QString& folder)
{
    if ( !default_code.isEmpty() )
    {
        QString name = language_name(default_code);
        if ( !name.isEmpty() )
            register_translation(name, default_code, QString());
    }

    if ( !folder.isEmpty() )
    {
        QDir translations(folder);
        // The first part stops at the first underscore and the rest up to the dot is the code:
        // "app_pt_BR.qm" gives "pt_BR". A name without an underscore does not match and is skipped
        // with a warning.
        static const QRegularExpression file_pattern(QStringLiteral("[^_]+_([^.]+)\\.qm"));
        for ( const QString& file : translations.entryList({QStringLiteral("*.qm")}) )
        {
            QRegularExpressionMatch match = file_pattern.match(file);
            if ( !match.hasMatch() )
            {
                translations_log.stream(log::Warning) << "Unrecognised translation file name pattern:" << file;
                continue;
            }

            QString code = match.captured(1);
            QString name = language_name(code);
            if ( !name.isEmpty() )
                register_translation(name, code, translations.absoluteFilePath(file));
        }
    }

    change_lang_code(QLocale::system().name());
}

QString TranslationService::language_name(const QString& code)
{
    QLocale locale(code);
    QString name = locale.nativeLanguageName();

    QString qualifier;
    // QLocale fills in a likely script and territory even for a bare "de", so the qualifier is
    // built only when the code itself has an underscore.
    if ( code.contains('_') )
    {
        if ( locale.script() != QLocale::AnyScript )
            qualifier = QLocale::scriptToString(locale.script());
        if ( locale.territory() != QLocale::AnyTerritory )
        {
            if ( !qualifier.isEmpty() )
                qualifier += QStringLiteral(", ");
            qualifier += locale.nativeTerritoryName();
        }
    }

    // Many languages write their own name in lower case: "français" becomes "Français". The check
    // keeps name[0] off an empty string.
    if ( !name.isEmpty() )
        name[0] = name[0].toUpper();
    if ( !qualifier.isEmpty() )
        name += QStringLiteral(" (") + qualifier + ')';
    return name;
}

// Registering a code again replaces its translator, and a repeated name takes the newer code. A
// file that fails to load still leaves its empty translator registered; it translates nothing, so
// the source texts show.
void TranslationService::register_translation(const QString& name, const QString& code, const QString& file)
{
    lang_names[name] = code;
    if ( file.isEmpty() )
        return;

    auto translator = new QTranslator();
    // A reference into the map, null for a new code; assigning to it below stores the new
    // translator.
    QTranslator*& slot = translators[code];
    bool was_installed = slot && code == current_language;
    if ( was_installed )
        QCoreApplication::removeTranslator(slot);
    delete slot;
    slot = translator;

    if ( !translator->load(file) )
        translations_log.log(
            QStringLiteral("Error on loading translation file %1 for language %2 (%3)").arg(file, name, code),
            log::Warning);

    if ( was_installed )
        QCoreApplication::installTranslator(translator);
}

void TranslationService::change_lang_code(const QString& code)
{
    // The POSIX "C" locale (and no code at all) names no language: the source texts
    // stand, and a headless run in a minimal environment prints no warning for it.
    if ( code.isEmpty() || code == QLatin1String("C") || code == QLatin1String("POSIX") )
        return;

    if ( translators.contains(code) )
    {
        switch_to(code);
        return;
    }

    // Without an exact match, the first code in sorted order with the same base wins: "pt_BR"
    // settles for "pt_PT" when that is registered. With no match at all the current language
    // stays.
    QString base = base_code(code);
    for ( auto it = translators.keyBegin(); it != translators.keyEnd(); ++it )
    {
        if ( base_code(*it) == base )
        {
            switch_to(*it);
            return;
        }
    }

    translations_log.log(
        QStringLiteral("There is no translation for language %1 (%2)").arg(language_name(code), code),
        log::Warning);
}

// The code must be a key of translators. It becomes the current code, which may differ from the
// one requested.
void TranslationService::switch_to(const QString& code)
{
    // translator() looks up by current_language, so the old one has to be removed before that
    // changes.
    if ( QTranslator* current = translator() )
        QCoreApplication::removeTranslator(current);
    current_language = code;
    QCoreApplication::installTranslator(translators[code]);
}

QString TranslationService::current_language_name() const
{
    // Searches by value, as the map is keyed by name; before the first switch there is normally no
    // match and the result is empty.
    for ( auto it = lang_names.begin(); it != lang_names.end(); ++it )
        if ( it.value() == current_language )
            return it.key();
    return {};
}

QString TranslationService::current_language_code() const
{
    return current_language;
}

QTranslator* TranslationService::translator() const
{
    // value() rather than [] so that an unknown code gives null without adding an entry.
    return translators.value(current_language, nullptr);
}

const QMap<QString, QString>& TranslationService::available_languages() const
{
    return lang_names;
}

} // namespace app
