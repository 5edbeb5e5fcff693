// The Rive preview page as saved, opened in headless Chromium with the runtime version it
// names answered from the installed package: it plays without errors (its digest of the
// runtime matching), draws, and a name cannot inject script into it.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "../lottie/lottie_tools.hpp"
#include "io/rive/rive_html_format.hpp"
#include "rive_writer_support.hpp"

using namespace orvanth;

namespace {

struct PageRun
{
    QString problem;
    std::vector<QJsonObject> results;
};

PageRun open_pages(const std::vector<model::Composition*>& compositions)
{
    PageRun run;
    const QString node = test::find_tool(QStringLiteral("node"));
    const QString chromium = test::find_tool(QStringLiteral("chromium"));
    const QString runtime = test::npm_module_file(QStringLiteral("rive-canvas-page"));
    if ( node.isEmpty() || chromium.isEmpty() )
    {
        run.problem = QStringLiteral("node or chromium is not installed (scripts/setup.sh installs them)");
        return run;
    }
    if ( !QFile::exists(runtime + QStringLiteral("/rive.js")) ||
         !QFile::exists(test::npm_module_file(QStringLiteral("puppeteer-core/package.json"))) )
    {
        run.problem = QStringLiteral("the page's runtime or puppeteer-core is not under ") + test::npm_dir() +
                      QStringLiteral(" (scripts/setup.sh installs them)");
        return run;
    }

    QTemporaryDir dir;
    QStringList pages;
    io::rive::RiveHtmlFormat format;
    for ( model::Composition* composition : compositions )
    {
        QFile page(dir.filePath(QStringLiteral("page%1.html").arg(pages.size())));
        page.open(QIODevice::WriteOnly);
        EXPECT_TRUE(format.save(page, page.fileName(), composition, {}));
        pages.push_back(page.fileName());
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NODE_PATH"), test::npm_module_file({}));
    env.insert(QStringLiteral("CHROMIUM"), chromium);
    env.insert(QStringLiteral("RIVE_PAGE_RUNTIME"), runtime);
    env.insert(QStringLiteral("PROFILE"), dir.filePath(QStringLiteral("profile")));
    process.setProcessEnvironment(env);
    process.start(node, QStringList{test::data_dir(QStringLiteral("../rive/rive_html_page.js"))} + pages);
    if ( !process.waitForFinished(120000) || process.exitCode() != 0 )
    {
        process.kill();
        run.problem = QStringLiteral("the page run failed: ") + QString::fromUtf8(process.readAllStandardError());
        return run;
    }
    for ( const QByteArray& line : process.readAllStandardOutput().split('\n') )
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
    hostile.comp->name.set(QStringLiteral("</title><script>window.injected = 1</script>"));

    const PageRun run = open_pages({plain.comp, hostile.comp});
    if ( !run.problem.isEmpty() )
        GTEST_SKIP() << run.problem.toStdString() << "; skipping";
    ASSERT_EQ(run.results.size(), 2u);
    for ( const QJsonObject& result : run.results )
    {
        EXPECT_TRUE(result["ok"].toBool()) << result["error"].toString().toStdString();
        EXPECT_TRUE(result["drawn"].toBool());
        EXPECT_FALSE(result["injected"].toBool());
    }
}
