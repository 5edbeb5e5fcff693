/*
 * Checks the settings group that keeps an API token in a secret store and the service address in
 * the settings file. A test puts values into the store or the file, calls load(), may edit the
 * fields of the page, calls save() and then reads both places again. The fixture gathers the log
 * meanwhile, because the token must not turn up there either. The cases cover moving an old token
 * out of the file, a store that refuses writes, clearing a field and an address that is not HTTPS.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/log/logger.hpp"
#include "gui/settings/api_credentials.hpp"
#include "gui/settings/memory_credential_store.hpp"

using orvanth::gui::settings::ApiCredentials;
using orvanth::gui::settings::MemoryCredentialStore;

namespace {

// The same text is the key in the secret store, the key in the settings file and the object name
// of the input field.
constexpr const char* token_key = "google_fonts_token";
constexpr const char* url_key = "google_fonts_url";
// Distinctive enough that a plain text search of the file or the log finds it wherever it turns
// up.
constexpr const char* token = "AIzaSy-secret-token-1234";

// The group over an in-memory secret store and a scratch settings file,
// with every log record written meanwhile.
class Credentials : public ::testing::Test
{
protected:
    Credentials()
    {
        auto owned = std::make_unique<MemoryCredentialStore>();
        // The pointer is taken before ownership moves to the group, so tests can still look into
        // the store; it is valid only as long as the group lives.
        store = owned.get();
        group = std::make_unique<ApiCredentials>(std::move(owned));
        connection_ = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
            [this](const app::log::LogLine& line) { log.push_back(line); });
    }
    // The logger outlives the fixture and the lambda holds this, so a record written after the
    // test would reach a dead object.
    ~Credentials() override { QObject::disconnect(connection_); }

    QString path() const { return dir_.filePath("settings.ini"); }

    // The section name has to equal the group's slug(), which with_section() uses. The value is on
    // disk on return, because QSettings writes its changes when destroyed.
    void write_ini(const QString& key, const QString& value) const
    {
        QSettings file(path(), QSettings::IniFormat);
        file.setValue("api_credentials/" + key, value);
    }

    // A missing key gives an invalid QVariant, which lets tests tell a removed entry from an empty
    // one.
    QVariant read_ini(const QString& key) const
    {
        QSettings file(path(), QSettings::IniFormat);
        return file.value("api_credentials/" + key);
    }

    // The raw bytes, so that a token stored under any other key is noticed too. Without a file the
    // result is empty.
    QByteArray ini_text() const
    {
        QFile file(path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    void load() { with_section([this](QSettings& file) { group->load(file); }); }
    void save() { with_section([this](QSettings& file) { group->save(file); }); }

    QString query(const QString& key) const { return group->get_variant(key).toString(); }

    QLineEdit* field(QWidget* page, const QString& key) const
    {
        return page->findChild<QLineEdit*>(key);
    }

    // Looks at the detail as well as the message, since either could carry the token.
    void expect_token_never_logged() const
    {
        for ( const auto& line : log )
            EXPECT_FALSE(line.message.contains(token) || line.source_detail.contains(token))
                << line.message.toStdString();
    }

    MemoryCredentialStore* store = nullptr;
    std::unique_ptr<ApiCredentials> group;
    std::vector<app::log::LogLine> log;

private:
    template<class F>
    void with_section(F f)
    {
        // Opened anew for each call and closed at its end, so what save() wrote is in the file
        // when a test reads it. The group expects to be handed settings already inside its own
        // section.
        QSettings file(path(), QSettings::IniFormat);
        file.beginGroup(group->slug());
        f(file);
    }

    QTemporaryDir dir_;
    QMetaObject::Connection connection_;
};

} // namespace

TEST_F(Credentials, FirstStartHasNoTokenAndTheBuiltInHttpsAddress)
{
    load();
    EXPECT_EQ(query("Google Fonts/Token"), "");
    EXPECT_TRUE(query("Google Fonts/URL").startsWith("https://")) << query("Google Fonts/URL").toStdString();
    // Saving with nothing typed must not create an empty token entry in either place.
    save();
    EXPECT_FALSE(read_ini(token_key).isValid());
    EXPECT_TRUE(store->secrets.empty());
}

TEST_F(Credentials, StoredAddressReplacesTheBuiltInOne)
{
    write_ini(url_key, "https://fonts.example.org/list");
    load();
    EXPECT_EQ(query("Google Fonts/URL"), "https://fonts.example.org/list");
}

TEST_F(Credentials, TypedTokenIsMaskedAnsweredAndSavedToTheSecretStoreOnly)
{
    load();
    // Made without a parent, so the test has to delete the page itself.
    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    QLineEdit* edit = field(page.get(), token_key);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    edit->setText(token);
    // An edit counts at once, before save() is called.
    EXPECT_EQ(query("Google Fonts/Token"), token);
    save();

    EXPECT_EQ(store->secrets[token_key], token);
    EXPECT_FALSE(read_ini(token_key).isValid());
    EXPECT_FALSE(ini_text().contains(token));
    expect_token_never_logged();
}

// load() accepts a token from the settings file, and save() then writes it to the store and
// removes it from the file. The address beside it has to survive that.
TEST_F(Credentials, TokenLeftInTheSettingsFileMovesToTheSecretStore)
{
    write_ini(token_key, token);
    write_ini(url_key, "https://fonts.example.org/list");
    load();
    EXPECT_EQ(query("Google Fonts/Token"), token);

    save();
    EXPECT_EQ(store->secrets[token_key], token);
    EXPECT_FALSE(read_ini(token_key).isValid());
    EXPECT_FALSE(ini_text().contains(token));
    EXPECT_EQ(read_ini(url_key).toString(), "https://fonts.example.org/list");
    expect_token_never_logged();
}

TEST_F(Credentials, WithoutASecretStoreTheTokenIsNeverWrittenToTheFile)
{
    // Makes the store refuse the token. It then stays usable in memory, and save() logs a warning
    // instead of falling back to the file.
    store->accepts_writes = false;
    load();
    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    field(page.get(), token_key)->setText(token);
    save();

    EXPECT_EQ(query("Google Fonts/Token"), token);
    EXPECT_FALSE(ini_text().contains(token));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().severity, app::log::Warning);
    expect_token_never_logged();
}

// The file holds the only lasting copy here, so removing it although the store refused the token
// would lose it.
TEST_F(Credentials, WithoutASecretStoreAnOldTokenStaysWhereItWas)
{
    store->accepts_writes = false;
    write_ini(token_key, token);
    load();
    save();
    EXPECT_EQ(read_ini(token_key).toString(), token);
    EXPECT_EQ(query("Google Fonts/Token"), token);
    expect_token_never_logged();
}

// When both places hold a token, the store's one is used. Clearing the field has to remove both,
// or the older copy in the file would be picked up by the next load().
TEST_F(Credentials, ClearedTokenIsRevoked)
{
    store->secrets[token_key] = token;
    write_ini(token_key, "an older copy");
    load();
    EXPECT_EQ(query("Google Fonts/Token"), token);

    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    field(page.get(), token_key)->setText("");
    save();

    EXPECT_TRUE(store->secrets.empty());
    EXPECT_FALSE(read_ini(token_key).isValid());
}

// An empty address is answered as empty for now, but save() does not write it, so the entry in the
// file stays as it was.
TEST_F(Credentials, ClearedAddressFallsBackToWhatTheFileHolds)
{
    write_ini(url_key, "https://fonts.example.org/list");
    load();
    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    field(page.get(), url_key)->setText("");
    EXPECT_EQ(query("Google Fonts/URL"), "");
    save();
    EXPECT_EQ(read_ini(url_key).toString(), "https://fonts.example.org/list");
}

TEST_F(Credentials, TokenIsWithheldFromAnAddressThatIsNotHttps)
{
    store->secrets[token_key] = token;
    // arg() replaces both %1, so the token stands in the password part and in the query. The
    // warning must name the host yet show neither.
    write_ini(url_key, QString("http://user:%1@fonts.example.org/list?key=%1").arg(token));
    load();

    EXPECT_EQ(query("Google Fonts/Token"), "");
    EXPECT_TRUE(query("Google Fonts/URL").startsWith("http://"));
    // One warning, although both the token and the address were asked for.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].message.contains("fonts.example.org")) << log[0].message.toStdString();
    EXPECT_EQ(log[0].severity, app::log::Warning);
    expect_token_never_logged();

    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    // The token was only held back, not dropped: an HTTPS address in the field is enough to get it
    // again, without another load().
    field(page.get(), url_key)->setText("https://fonts.example.org/list");
    EXPECT_EQ(query("Google Fonts/Token"), token);
}

struct QueryCase
{
    const char* name;
    const char* key;
    bool valid;
    const char* expected;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// Adds the table parameter to the same fixture, so the store, file and helpers are at hand here
// too.
class CredentialsQuery : public Credentials, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(CredentialsQuery, AnswersKnownCredentialsAndNothingElse)
{
    store->secrets[token_key] = token;
    load();
    QVariant answer = group->get_variant(GetParam().key);
    EXPECT_EQ(answer.isValid(), GetParam().valid);
    EXPECT_EQ(answer.toString(), GetParam().expected);
}

// A known service with an unknown credential gives a valid but empty answer, while an unknown
// service gives an invalid one. A key must have exactly one slash, so none or two are invalid as
// well.
INSTANTIATE_TEST_SUITE_P(Keys, CredentialsQuery, ::testing::Values(
    QueryCase{"Token", "Google Fonts/Token", true, token},
    QueryCase{"UnknownCredential", "Google Fonts/Password", true, ""},
    QueryCase{"UnknownService", "Nope/Token", false, ""},
    QueryCase{"KeyWithoutSlash", "Google Fonts", false, ""},
    QueryCase{"KeyWithTwoSlashes", "Google Fonts/Token/x", false, ""},
    QueryCase{"EmptyKey", "", false, ""}
), [](const auto& info) { return std::string(info.param.name); });

// set_variant() returns false and leaves the address alone; the tests above change credentials
// through the fields of the page.
TEST_F(Credentials, GenericSetterCannotChangeACredential)
{
    EXPECT_FALSE(group->set_variant("Google Fonts/URL", "http://elsewhere"));
    EXPECT_NE(query("Google Fonts/URL"), "http://elsewhere");
    EXPECT_TRUE(group->has_visible_settings());
    EXPECT_EQ(group->slug(), "api_credentials");
}

TEST_F(Credentials, PageHasOneBoxPerServiceWithItsRowsAndHelpButton)
{
    std::unique_ptr<QWidget> page(group->make_widget(nullptr));
    auto boxes = page->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->title(), "Google Fonts");

    auto form = qobject_cast<QFormLayout*>(boxes[0]->layout());
    ASSERT_NE(form, nullptr);
    // Two credential rows and one for the button.
    ASSERT_EQ(form->rowCount(), 3);
    auto label_text = [form](int row) {
        auto item = form->itemAt(row, QFormLayout::LabelRole);
        // A form layout returns null for a cell without an item, so a row without a label reads as
        // an empty string.
        auto label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        return label ? label->text() : QString();
    };
    EXPECT_EQ(label_text(0), "Token");
    EXPECT_EQ(label_text(1), "URL");
    auto button = boxes[0]->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Information");
}

// Each space becomes its own underscore, so two spaces give two, and the hyphen is kept.
TEST(Slugify, LowerCasesAndJoinsWithUnderscores)
{
    EXPECT_EQ(orvanth::gui::settings::slugify("Google Fonts"), "google_fonts");
    EXPECT_EQ(orvanth::gui::settings::slugify("A  B-c"), "a__b-c");
}
