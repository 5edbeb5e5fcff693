// Failed requests of the font tabs tell the user what happened: the server's reason
// phrase when it answered, the network's own text when nothing answered, and a note
// when the catalogue address is not https, so the token is withheld.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include "gui/font/external_font_widget.hpp"
#include "gui/font/font_loader.hpp"
#include "gui/font/google_fonts_model.hpp"
#include "gui/font/google_fonts_widget.hpp"
#include "support/local_http_server.hpp"

using namespace orvanth::gui::font;
using orvanth::test::LocalHttpServer;

namespace {

/// An address on 127.0.0.1 where nothing listens: connections to it are refused.
QString refused_address(const QString& path)
{
    // Listening with no port given lets the system pick a free one. It is read while the probe
    // still listens, as serverPort() is 0 once the probe is closed.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    // The path goes in last, so a percent sign in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

struct CatalogueFailure
{
    // Becomes part of the test's name, so it must be unique in the suite and hold just letters,
    // digits and underscores.
    const char* name;
    bool server_answers;
    const char* expected;
};

class CatalogueFailures : public ::testing::TestWithParam<CatalogueFailure>
{
};

TEST_P(CatalogueFailures, SayWhatWentWrong)
{
    LocalHttpServer server;
    // The registered route has the query the model is expected to add to the bare address: the
    // sort order, then the token "tok" as the key.
    server.add("/webfonts?sort=popularity&key=tok", {403, "no"});
    const QString address = GetParam().server_answers ? server.url("/webfonts").toString() : refused_address("/webfonts");
    GoogleFontsModel model;
    // The address is captured by value, so the source can be called at whatever time the model
    // needs it.
    model.set_credential_source([address] { return GoogleFontsModel::Credentials{address, "tok"}; });
    QSignalSpy errors(&model, &GoogleFontsModel::error);
    model.refresh();
    // wait() sees just the signals emitted while it runs, so the failure has to arrive through the
    // event loop and not inside refresh().
    ASSERT_TRUE(errors.wait(5000));
    const QString message = errors.front().at(0).toString();
    EXPECT_TRUE(message.contains(GetParam().expected, Qt::CaseInsensitive)) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(GoogleFontsModel, CatalogueFailures,
                         ::testing::Values(CatalogueFailure{"ReasonPhrase", true, "Status"},
                                           CatalogueFailure{"NothingListens", false, "refused"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AddressCase
{
    const char* name;
    const char* address;
    /// Empty: no note.
    const char* note;
};

class CatalogueAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(CatalogueAddress, APlainAddressIsNamedInTheTab)
{
    GoogleFontsWidget widget;
    const QString address = GetParam().address;
    // The settings withhold the token from an address that is not https.
    widget.model()->set_credential_source([address] { return GoogleFontsModel::Credentials{address, {}}; });
    // No event loop runs between show() and the checks, so the note must be in the label by the
    // time show() returns.
    widget.show();
    auto label = widget.findChild<QLabel*>("label_google_error");
    ASSERT_TRUE(label);
    const QString note = GetParam().note;
    // With an https address the label must be wholly empty, not just free of the note.
    if ( note.isEmpty() )
    {
        EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();
        return;
    }
    EXPECT_TRUE(label->text().contains(note)) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains("not https")) << label->text().toStdString();
    // A key in the address's query stays out of sight.
    EXPECT_FALSE(label->text().contains("secret")) << label->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    GoogleFontsWidget, CatalogueAddress,
    ::testing::Values(AddressCase{"Https", "https://127.0.0.1:9/webfonts", ""},
                      AddressCase{"Http", "http://127.0.0.1:9/webfonts?key=secret", "http://127.0.0.1:9/webfonts"},
                      AddressCase{"NoScheme", "127.0.0.1/webfonts", "127.0.0.1/webfonts"}),
    [](const auto& info) { return std::string(info.param.name); });

// Both loads go through one widget, so what the label says after the second also shows whether the
// first message was replaced.
TEST(ExternalFontWidget, AFailedLoadSaysWhyAndTheNextLoadStartsAfresh)
{
    ExternalFontWidget widget;
    auto edit_url = widget.findChild<QLineEdit*>("edit_url");
    auto button_load = widget.findChild<QPushButton*>("button_load");
    auto label = widget.findChild<QLabel*>("label_error");
    ASSERT_TRUE(edit_url && button_load && label);
    // The widget is never shown, so isVisible() would be false whatever the label's state;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(label->isHidden());

    auto load = [&](const QString& text) {
        edit_url->setText(text);
        // A new spy for each load keeps the end of an earlier load from counting as the end of
        // this one.
        QSignalSpy finished(widget.loader(), &FontLoader::finished);
        QTest::mouseClick(button_load, Qt::LeftButton);
        // A load may finish inside the click. Waiting then would run into the timeout, because
        // wait() ignores signals that came before it.
        if ( finished.isEmpty() )
        {
            ASSERT_TRUE(finished.wait(5000));
        }
        // Lets work queued by the finished signal run before the label is read.
        QCoreApplication::processEvents();
    };

    load(refused_address("/font.ttf"));
    EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(label->text().contains("refused", Qt::CaseInsensitive)) << label->text().toStdString();

    LocalHttpServer server;
    server.add("/missing.ttf", {404, "gone"});
    load(server.url("/missing.ttf").toString());
    EXPECT_FALSE(label->isHidden());
    // The text of the first load must be gone, and the next check makes sure that it was replaced
    // and not merely cleared.
    EXPECT_FALSE(label->text().contains("refused", Qt::CaseInsensitive)) << label->text().toStdString();
    EXPECT_FALSE(label->text().isEmpty());
}

} // namespace
