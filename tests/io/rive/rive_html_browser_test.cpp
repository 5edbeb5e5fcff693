// The Rive preview page as saved, opened in headless Chromium with the runtime version it
// names answered from the installed package: it plays without errors (its digest of the
// runtime matching), draws, and a name cannot inject script into it.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "io/rive/rive_html_format.hpp"
#include "rive_browser.hpp"
#include "rive_writer_support.hpp"

using namespace orvanth;

namespace {

// An empty problem means the script ran, and results then holds one object for each non-blank line
// it printed. With a problem set, results stays empty.
struct PageRun
{
    QString problem;
    std::vector<QJsonObject> results;
};

PageRun open_pages(const std::vector<model::Composition*>& compositions)
{
    PageRun run;
    run.problem = test::rive_browser_missing({QStringLiteral("rive-canvas-page/rive.js")});
    if ( !run.problem.isEmpty() )
        return run;

    // Holds the pages and the browser profile. It is deleted when the function returns, so the
    // script has to run before that and only its parsed output leaves.
    QTemporaryDir dir;
    QStringList pages;
    io::rive::RiveHtmlFormat format;
    for ( model::Composition* composition : compositions )
    {
        QFile page(dir.filePath(QStringLiteral("page%1.html").arg(pages.size())));
        page.open(QIODevice::WriteOnly);
        EXPECT_TRUE(format.save(page, page.fileName(), composition, {}));
        // The file is still open here. Its destructor at the end of the iteration closes it, so
        // buffered bytes are on disk before the browser starts.
        pages.push_back(page.fileName());
    }

    QByteArray output;
    run.problem = test::run_rive_browser_script(
        QStringLiteral("rive_html_page.js"), pages,
        {{QStringLiteral("RIVE_PAGE_RUNTIME"), test::npm_module_file(QStringLiteral("rive-canvas-page"))},
         {QStringLiteral("PROFILE"), dir.filePath(QStringLiteral("profile"))}},
        output);
    if ( !run.problem.isEmpty() )
        return run;
    // A trailing newline leaves an empty last piece, which is passed over. A line that is not a
    // JSON object becomes an empty one, whose "ok" reads as false.
    for ( const QByteArray& line : output.split('\n') )
        if ( !line.trimmed().isEmpty() )
            run.results.push_back(QJsonDocument::fromJson(line).object());
    return run;
}

} // namespace

TEST(RiveHtmlBrowser, PagePlaysAndNamesStayText)
{
    test::ModelDocument plain;
    plain.add_box(plain.comp->shapes, QRectF(10, 10, 50, 50), Qt::red);
    test::ModelDocument hostile;
    hostile.add_box(hostile.comp->shapes, QRectF(10, 10, 50, 50), Qt::blue);
    // Written into the page unescaped, this name would end the title and run a script that sets
    // window.injected.
    hostile.comp->name.set(QStringLiteral("</title><script>window.injected = 1</script>"));

    const PageRun run = open_pages({plain.comp, hostile.comp});
    if ( !run.problem.isEmpty() )
        GTEST_SKIP() << run.problem.toStdString() << "; skipping";
    // Without the count, an empty result list would pass the loop below unchecked.
    ASSERT_EQ(run.results.size(), 2u);
    for ( const QJsonObject& result : run.results )
    {
        EXPECT_TRUE(result["ok"].toBool()) << result["error"].toString().toStdString();
        EXPECT_TRUE(result["drawn"].toBool());
        EXPECT_FALSE(result["injected"].toBool());
    }
}
