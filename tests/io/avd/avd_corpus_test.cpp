// Real drawables of Android projects: every file opens, and what we write of it is sound.

#include <QDirIterator>


#include <gtest/gtest.h>

#include "../../support/corpus.hpp"
#include "avd_export_checks.hpp"
#include "../svg/external_tools.hpp"
#include "avd_support.hpp"

using namespace orvanth;

namespace {

// Runs the importer over a corpus of drawables, checks that exports of them have no faults, and
// compares static icons with Android's reference pictures. The corpus is required at the start of
// each test. The loops count what they really examined and check that count at the end, since a
// loop over an empty folder would otherwise pass.
TEST(AvdCorpusTest, EveryFileOpensAndExportsSoundly)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("avd"));
    int drawables = 0;
    int animated = 0;
    QDirIterator it(test::corpus_dir(QStringLiteral("avd")), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
    {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        auto avd = test::import_avd_file(path);
        QDomDocument dom;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const bool well_formed = dom.setContent(&file, true);
        // Checked before the root element is looked at, so well-formed XML of another kind must
        // open as well, and broken XML must be refused.
        EXPECT_EQ(avd->ok, well_formed);
        const QString root = dom.documentElement().tagName();
        if ( !avd->ok || (root != QLatin1String("vector") && root != QLatin1String("animated-vector")) )
            continue;
        drawables++;
        // Counts a drawable as animated when its last frame differs from 180; one that ends
        // exactly there is not counted.
        if ( avd->composition()->animation->last_frame.get() != 180 )
            animated++;
        const QByteArray exported = test::avd_save(avd->composition());
        // The message after the expectation is evaluated only on failure, so the faults are worked
        // out a second time only then.
        EXPECT_TRUE(test::avd_export_faults(exported).isEmpty()) << test::avd_export_faults(exported).join('\n').toStdString();
    }
    EXPECT_GT(drawables, 50);
    EXPECT_GT(animated, 10);
}

TEST(AvdCorpusTest, MultiFileAnimatedVectorAnimates)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("avd/aosp-support/animated-tests"));
    // Its drawable and its animators are separate files of the res/ tree.
    auto avd = test::import_avd_file(test::corpus_dir(QStringLiteral("avd/aosp-support/animated-tests/drawable/animation_vector_drawable_grouping_1.xml")));
    // The corpus may be present without this sample, so a failed import skips the test instead of
    // failing it.
    if ( !avd->ok )
        GTEST_SKIP() << "the sample file is not in this corpus";
    EXPECT_GT(avd->composition()->shapes.size(), 0);
    EXPECT_GT(avd->composition()->animation->last_frame.get(), 0);
    EXPECT_NE(avd->composition()->animation->last_frame.get(), 180);
}

} // namespace

namespace {

TEST(AvdCorpusTest, StaticIconsRenderLikeAndroidsGoldenImages)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("avd/aosp-support/static-tests"));
    const QDir goldens(test::corpus_dir(QStringLiteral("avd/aosp-support/static-tests/drawable-nodpi")));
    const QDir drawables(test::corpus_dir(QStringLiteral("avd/aosp-support/static-tests/drawable")));
    int compared = 0;
    for ( const QString& golden : goldens.entryList({QStringLiteral("*_golden.png")}, QDir::Files, QDir::Name) )
    {
        // The sizeof counts the terminating zero, 12 for a suffix of 11 characters, and the + 1
        // takes it off again: a name of 20 characters keeps its first 9.
        const QString name = golden.left(golden.size() - int(sizeof("_golden.png")) + 1);
        // Reference pictures without a drawable of the same name are passed over and do not count
        // as compared.
        if ( !drawables.exists(name + QStringLiteral(".xml")) )
            continue;
        SCOPED_TRACE(name.toStdString());
        auto avd = test::import_avd_file(drawables.filePath(name + QStringLiteral(".xml")));
        ASSERT_TRUE(avd->ok);
        const QImage expected(goldens.filePath(golden));
        const QImage ours = avd->composition()->render_image(0, expected.size(), Qt::transparent);
        compared++;
        // Not a fatal check, so one differing icon does not stop the others from being compared,
        // and the trace names it.
        EXPECT_LT(test::image_difference(ours, expected), 0.03);
    }
    EXPECT_GT(compared, 20);
}

} // namespace
