/*
 * Runs TranslationService against real .qm files and checks which language it picks, what it logs
 * and what text a lookup then gives. The service is one object per process and the system locale
 * is read at start-up, so each test that changes its state first calls rerun_in_child and does its
 * work only in the child. There the translation files go into the data folder before initialize()
 * is called, which looks for them. The language_name() cases at the end need neither files nor a
 * child.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTranslator>

#include "app/translation_service.hpp"
#include "test_application.hpp"

using app::TranslationService;
using orvanth::test::LogCapture;
using orvanth::test::rerun_in_child;
using orvanth::test::test_app;

namespace {

// Installs the given translation files in the application's "translations" folder.
QString install_translations(const QStringList& files)
{
    QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("translations");
    QDir().mkpath(folder);
    // QFile::copy does not replace an existing file, which is enough here because the child's home
    // starts empty.
    for ( const QString& file : files )
        QFile::copy(QDir(ORVANTH_TEST_TRANSLATIONS_DIR).filePath(file), QDir(folder).filePath(file));
    return folder;
}

// Only the change is returned; rerun_in_child lays it over the system environment. LC_ALL outranks
// LANG and the other LC_ variables, so "it_IT" becomes "it_IT.UTF-8" whatever the machine uses.
QProcessEnvironment locale(const char* name)
{
    QProcessEnvironment environment;
    environment.insert("LC_ALL", QString::fromLatin1(name) + ".UTF-8");
    return environment;
}

// Looks the text up anew at each call, so it shows which translator is installed at that moment;
// with none it returns the source text "Hello".
QString hello()
{
    return QCoreApplication::translate("Greeting", "Hello");
}

} // namespace

// The locale it_IT has no file of its own, so the plain "it" file has to serve it.
TEST(TranslationService, SystemLanguageIsInstalledAtStart)
{
    if ( rerun_in_child(locale("it_IT")) )
        return;
    install_translations({"orvanth_it.qm", "orvanth_pt_BR.qm"});

    TranslationService& service = TranslationService::instance();
    service.initialize("en_US");

    // The languages are keyed by name, so the codes are sorted before comparing. "en_US" has no
    // file: it is listed because it was given to initialize() as the default.
    QStringList codes = service.available_languages().values();
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (QStringList{"en_US", "it", "pt_BR"}));
    EXPECT_EQ(service.current_language_code(), "it");
    EXPECT_EQ(service.current_language_name(), "Italiano");
    EXPECT_EQ(hello(), "Ciao");
    ASSERT_NE(service.translator(), nullptr);
}

TEST(TranslationService, NoTranslationForTheSystemLanguageWarnsAndKeepsTheSourceTexts)
{
    if ( rerun_in_child(locale("fr_FR")) )
        return;
    install_translations({"orvanth_it.qm"});

    LogCapture capture;
    TranslationService::instance().initialize("en_US");

    // Stops the test unless there is exactly one record, since the lines below index it.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0].source, "Translations");
    EXPECT_EQ(capture.lines[0].severity, app::log::Warning);
    EXPECT_EQ(capture.lines[0].message, "There is no translation for language "
        + TranslationService::language_name("fr_FR") + " (fr_FR)");
    // The code stays empty and does not fall back to the "en_US" given to initialize().
    EXPECT_EQ(TranslationService::instance().current_language_code(), "");
    EXPECT_EQ(TranslationService::instance().translator(), nullptr);
    EXPECT_EQ(hello(), "Hello");
}

// Both "C" and an empty code count as no request, at start-up as well as in later calls, so unlike
// fr_FR they leave the log empty.
TEST(TranslationService, ThePosixLocaleAsksForNoLanguageAndWarnsNothing)
{
    if ( rerun_in_child(locale("C")) )
        return;
    install_translations({"orvanth_it.qm"});

    LogCapture capture;
    TranslationService& service = TranslationService::instance();
    service.initialize("en_US");
    service.change_lang_code("");
    service.change_lang_code("C");

    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(service.current_language_code(), "");
    EXPECT_EQ(hello(), "Hello");
}

TEST(TranslationService, ASameLanguageTranslationStandsInForAMissingRegion)
{
    if ( rerun_in_child(locale("C")) )
        return;
    install_translations({"orvanth_it.qm", "orvanth_pt_BR.qm"});
    TranslationService& service = TranslationService::instance();
    service.initialize("en_US");

    // There is no pt_PT file, but pt_BR shares the language part "pt" and is taken; the current
    // code then names the file used, not the code asked for.
    service.change_lang_code("pt_PT");
    EXPECT_EQ(service.current_language_code(), "pt_BR");
    EXPECT_EQ(hello(), QString::fromUtf8("Olá"));

    service.change_lang_code("it");
    EXPECT_EQ(hello(), "Ciao");

    // The default language has no translator: asking for it keeps the current one.
    service.change_lang_code("en_US");
    EXPECT_EQ(service.current_language_code(), "it");
}

TEST(TranslationService, FilesThatDoNotFitOrDoNotLoadAreReported)
{
    if ( rerun_in_child(locale("C")) )
        return;
    QString folder = install_translations({"de.qm", "orvanth_it.qm"});
    // Its name fits the pattern and yields "es", but its content cannot be loaded. It is closed
    // before initialize() so that the bytes are on disk when the service reads them.
    QFile broken(QDir(folder).filePath("orvanth_es.qm"));
    broken.open(QIODevice::WriteOnly);
    broken.write("not a translation");
    broken.close();

    LogCapture capture;
    TranslationService& service = TranslationService::instance();
    service.initialize("en");

    auto messages = capture.messages();
    // At least two, as further records are allowed; the first two must come in file name order,
    // de.qm before orvanth_es.qm.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Unrecognised translation file name pattern: de.qm");
    EXPECT_EQ(messages[1], QString("Error on loading translation file %1 for language %2 (es)")
        .arg(QDir(folder).filePath("orvanth_es.qm"), TranslationService::language_name("es")));
    // A file that fails to load still has its language listed, while one whose name gives no code
    // is left out.
    EXPECT_EQ(service.available_languages().value(TranslationService::language_name("es")), "es");
    EXPECT_FALSE(service.available_languages().values().contains("de"));
}

// Both codes are registered under the one name "Italiano". As the languages are keyed by name, the
// later "it_IT" takes the entry and no name leads to "it" any more, although "it" can still be
// made current.
TEST(TranslationService, CurrentNameIsEmptyForACodeWithoutAName)
{
    if ( rerun_in_child(locale("C")) )
        return;
    QString folder = install_translations({"orvanth_it.qm"});
    TranslationService& service = TranslationService::instance();
    service.register_translation("Italiano", "it", QDir(folder).filePath("orvanth_it.qm"));
    service.register_translation("Italiano", "it_IT", QString());
    service.change_lang_code("it");
    EXPECT_EQ(service.current_language_code(), "it");
    EXPECT_EQ(service.current_language_name(), "");
}

struct NameCase
{
    const char* code;
    const char* expected;
};

// GoogleTest finds this overload by the argument's type and prints the code on a failure instead
// of the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.code; }

class TranslationLanguageName : public ::testing::TestWithParam<NameCase> {};

// A bare language code gives just the native name; one with a region adds script and territory in
// brackets, so pt_BR gives "Português (Latin, Brasil)".
TEST_P(TranslationLanguageName, IsTheNativeNameWithQualifiers)
{
    EXPECT_EQ(TranslationService::language_name(GetParam().code).toStdString(), GetParam().expected);
}

// The code doubles as the test name suffix, where GoogleTest takes only letters, digits and
// underscores; "pt_BR" fits that.
INSTANTIATE_TEST_SUITE_P(Codes, TranslationLanguageName, ::testing::Values(
    NameCase{"de", "Deutsch"},
    NameCase{"it", "Italiano"},
    NameCase{"pt_BR", "Português (Latin, Brasil)"},
    NameCase{"zh_TW", "繁體中文 (Traditional Han, 台灣)"}
), [](const auto& info) { return std::string(info.param.code); });
