/*
 * Checks the sticker rules at two levels. A table of cases calls the check function directly on a
 * composition built to order and compares whether it finds anything. A further test runs the
 * validation through a host and reads the modal dialogs it shows, using a reader queued before
 * each call. Both levels build their composition with the same helper, so side and image are what
 * a case varies.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "gui/window/sticker_validation.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "test_formats.hpp"

using namespace orvanth;
using gui::StickerService;

namespace {

// One row of the table: the side is used for both width and height, and issues is the expected
// outcome.
struct StickerCase
{
    const char* name;
    StickerService service;
    int side;
    bool image;
    bool issues;
};

class StickerCheckTest : public ::testing::TestWithParam<StickerCase>
{
};

/// A composition at 60 frames per second, 180 frames long.
void make_sticker(test::TestDocument& doc, int side, bool image)
{
    doc.composition->width.set(side);
    doc.composition->height.set(side);
    doc.composition->fps.set(60);
    // 180 frames at 60 per second last 3 seconds. The rows without issues share this timing, so a
    // finding in another row comes from its side or its image.
    doc.composition->animation->last_frame.set(180);
    if ( image )
    {
        // The image sits one level down, inside a layer, so a check that looked only at the
        // top-level shapes would miss it.
        auto layer = static_cast<model::Layer*>(doc.composition->shapes.insert(std::make_unique<model::Layer>(doc.document.get())));
        layer->shapes.insert(std::make_unique<model::Image>(doc.document.get()));
    }
}

} // namespace

TEST_P(StickerCheckTest, FindsWhatTheServiceRefuses)
{
    const StickerCase& row = GetParam();
    test::TestDocument doc;
    make_sticker(doc, row.side, row.image);

    auto findings = gui::check_sticker(row.service, doc.document.get(), doc.composition);
    EXPECT_EQ(!findings.empty(), row.issues);
    EXPECT_EQ(gui::StickerValidation::result_text(findings),
              row.issues ? QStringLiteral("Some issues detected") : QStringLiteral("No issues found"));
}

// 512 without an image passes for Telegram and fails for Discord, so the side is judged per
// service. The image rows use the side their service accepts, 512 or 320, which leaves the image
// as the only cause of a finding.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickerCheckTest,
    ::testing::Values(StickerCase{"TelegramAccepts512", StickerService::Telegram, 512, false, false},
                      StickerCase{"DiscordWants320", StickerService::Discord, 512, false, true},
                      StickerCase{"DiscordAccepts320", StickerService::Discord, 320, false, false},
                      StickerCase{"TelegramRefusesImages", StickerService::Telegram, 512, true, true},
                      StickerCase{"DiscordRefusesImages", StickerService::Discord, 320, true, true}),
    [](const ::testing::TestParamInfo<StickerCase>& info) { return std::string(info.param.name); });

namespace {

class StickerHost : public gui::StickerValidation::Host
{
public:
    model::Document* document() override { return doc.document.get(); }
    model::Composition* composition() override { return doc.composition; }
    QWidget* dialog_parent() override { return nullptr; }
    void warning(const QString&, const QString&) override {}

    test::TestDocument doc;
};

struct Report
{
    QString title;
    QStringList findings;
    QString result;
};

/// Reads the next modal report and closes it.
void read_report(Report& report)
{
    // The validate calls block in the dialog's own event loop, so this has to be queued before
    // them; the zero timer then fires inside that loop. The report is captured by reference and
    // must live until then.
    QTimer::singleShot(0, [&report] {
        auto dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        report.title = dialog->windowTitle();
        auto list = dialog->findChild<QListWidget*>(QStringLiteral("sticker_findings"));
        ASSERT_TRUE(list);
        for ( int i = 0; i < list->count(); ++i )
            report.findings.push_back(list->item(i)->text());
        report.result = dialog->findChild<QLabel*>(QStringLiteral("sticker_result"))->text();
        // Ends the dialog's event loop, which lets the blocked validate call return to the test.
        dialog->reject();
    });
}

} // namespace

TEST(StickerValidationTest, EachReportIsModalAndShowsOnlyItsOwnFindings)
{
    StickerHost host;
    make_sticker(host.doc, 512, true);
    gui::StickerValidation validation(host);

    Report refused;
    read_report(refused);
    validation.validate_tgs();
    EXPECT_EQ(refused.title, QStringLiteral("Validate Telegram Sticker"));
    EXPECT_FALSE(refused.findings.isEmpty());
    EXPECT_EQ(refused.result, QStringLiteral("Some issues detected"));

    // Without the image the next report starts afresh.
    host.doc.composition->shapes.remove(0);
    // A new report is needed because the reader appends findings and does not clear earlier ones.
    Report clean;
    read_report(clean);
    validation.validate_tgs();
    EXPECT_TRUE(clean.findings.isEmpty());
    EXPECT_EQ(clean.result, QStringLiteral("No issues found"));

    // The image is gone, but the composition is still 512 wide, which the Discord check refuses,
    // so issues are expected again.
    Report discord;
    read_report(discord);
    validation.validate_discord();
    EXPECT_EQ(discord.title, QStringLiteral("Validate Discord Sticker"));
    EXPECT_EQ(discord.result, QStringLiteral("Some issues detected"));
}
