/*
 * Runs web previews against a recording host and a handler that catches the file addresses meant
 * for the browser. A page case follows one preview through its whole life: the page is written
 * into a folder below a temporary directory, opened, and removed with the preview object. The
 * other tests cover failures, where a warning is expected and nothing may be opened. The catcher
 * has to exist before a preview starts, or the address would go to the desktop.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "gui/window/web_preview.hpp"
#include "test_formats.hpp"
#include "url_catcher.hpp"

using namespace orvanth;
using gui::WebPreview;

namespace {

class PreviewHost : public WebPreview::Host
{
public:
    model::Document* document() override { return doc.document.get(); }
    model::Composition* composition() override { return doc.composition; }
    QWidget* dialog_parent() override { return nullptr; }
    void follow_format(io::ImportExport* format, const QString& text) override
    {
        followed = format;
        status_text = text;
    }
    void stop_following(io::ImportExport* format) override { stopped = format; }
    void warning(const QString& title, const QString& text) override { warnings.push_back(title + ": " + text); }

    test::TestDocument doc;
    io::ImportExport* followed = nullptr;
    io::ImportExport* stopped = nullptr;
    QString status_text;
    QStringList warnings;
};

// A file that cannot be opened gives an empty array, so a search for a marker in it fails instead
// of passing unnoticed.
QByteArray read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

enum class Page
{
    LottieSvg,
    LottieCanvas,
    Svg,
    Rive,
};

// Pairs a kind of preview with a piece of text that shows the right page was written.
struct PageCase
{
    const char* name;
    Page page;
    const char* marker;
};

class WebPreviewPageTest : public ::testing::TestWithParam<PageCase>
{
};

} // namespace

TEST_P(WebPreviewPageTest, WritesAPrivatePageOpensItAndRemovesItAtTheEnd)
{
    const PageCase& row = GetParam();
    QTemporaryDir temp;
    PreviewHost host;
    test::UrlCatcher browser;
    // Declared outside the block below, because the path is needed after the preview has been
    // destroyed at the block's end to see that the file is gone.
    QString page;
    {
        WebPreview preview(host, nullptr, temp.path());
        switch ( row.page )
        {
            case Page::LottieSvg: preview.preview_lottie(QStringLiteral("svg")); break;
            case Page::LottieCanvas: preview.preview_lottie(QStringLiteral("canvas")); break;
            case Page::Svg: preview.preview_svg(); break;
            case Page::Rive: preview.preview_rive(); break;
        }

        EXPECT_TRUE(host.warnings.isEmpty()) << host.warnings.join('\n').toStdString();
        // Stops the test on a wrong count, since the next line reads the first entry.
        ASSERT_EQ(browser.opened.size(), 1);
        page = browser.opened[0].toLocalFile();
        EXPECT_TRUE(page.endsWith(".html"));
        EXPECT_TRUE(read_file(page).contains(row.marker));
        // Only the owner may list or read the folder the browser reads from.
        QFileInfo folder(QFileInfo(page).absolutePath());
        EXPECT_EQ(folder.absolutePath(), QDir(temp.path()).absolutePath());
        // Qt reports the current user's rights beside the owner's, so the three user flags are
        // masked out first. What remains must be exactly read, write and execute for the owner; a
        // single group or other bit makes the comparison fail.
        EXPECT_EQ(folder.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(host.status_text, QStringLiteral("Web Preview"));
        // Two null pointers would be equal too, but the status text above is only set by
        // follow_format, so a format was followed. Only the addresses are compared; the format
        // itself is not used.
        EXPECT_EQ(host.followed, host.stopped);
    }
    EXPECT_FALSE(QFile::exists(page)) << "previews are cleaned up";
    // The preview's own folder has to go as well, not just the page in it.
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WebPreviewPageTest,
                         ::testing::Values(PageCase{"LottieSvgRenderer", Page::LottieSvg, "renderer: 'svg'"},
                                           PageCase{"LottieCanvasRenderer", Page::LottieCanvas, "renderer: 'canvas'"},
                                           PageCase{"AnimatedSvg", Page::Svg, "<svg"},
                                           PageCase{"RiveRuntime", Page::Rive, "new rive.Rive("}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(WebPreviewTest, NoSafeTemporaryFolderWritesNothing)
{
    PreviewHost host;
    test::UrlCatcher browser;
    WebPreview preview(host, nullptr, QString());
    preview.preview_svg();

    // The failure is reported once through the host, and with no page written there is nothing to
    // open.
    EXPECT_EQ(host.warnings, QStringList{"Web Preview: Could not create file"});
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_TRUE(preview.folder().isEmpty()) << "no folder is made outside the private temporary folder";
}

TEST(WebPreviewTest, AFailedPageLeavesNoFile)
{
    QTemporaryDir temp;
    PreviewHost host;
    test::UrlCatcher browser;
    test::ScriptedFormat failing(QStringLiteral("html"), false, true);
    // The scripted format writes its bytes before it reports failure, so this covers a save that
    // breaks off after output has been produced.
    failing.succeeds = false;
    WebPreview preview(host, nullptr, temp.path());
    preview.preview(failing, {});

    EXPECT_EQ(host.warnings, QStringList{"Web Preview: Could not create file"});
    EXPECT_TRUE(browser.opened.isEmpty());
    // Checked while the preview is still alive, so an empty folder is due to the handling of the
    // failed save and not to the final cleanup.
    EXPECT_TRUE(QDir(preview.folder()).isEmpty());
}
