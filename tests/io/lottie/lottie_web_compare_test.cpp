// Small files of our own, each showing one way our drawing once parted from lottie-web's
// (the player people check their files with): both draw the same frame and must agree.
// lottie-web runs in headless Chromium, driven by puppeteer-core, with everything served
// from 127.0.0.1 by the test's own script.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <optional>

#include "lottie_import_helpers.hpp"
#include "lottie_tools.hpp"

using namespace orvanth;

namespace {

/// A pixel differs when one of its channels is off by more than this.
constexpr int channel_tolerance = 32;
/// The drawings agree when a smaller share of pixels differ.
constexpr double differing_share = 0.05;

// One comparison. The name serves twice, as the test's suffix and as the file name of the
// reference PNG, so it must be unique and made of letters, digits and underscores. The frame
// counts from the composition's first frame, not from zero.
struct Fixture
{
    const char* name;
    const char* file;
    int frame;
};

// The order here carries meaning: the list given to the script is written in it, and the script's
// answers are matched back to it by position.
const Fixture fixtures[] = {
    {"colours_of_late_4x_files", "late_4x_colours.json", 0},
    {"colours_of_early_4x_files", "early_4x_colours.json", 0},
    {"fill_colour_fourth_component", "fill_colour_alpha.json", 0},
    {"split_position_eased_per_axis", "split_position_easing.json", 6},
    {"trim_across_groups", "trim_across_groups.json", 0},
    {"gradient_opacity_stops", "gradient_opacity_stops.json", 0},
    {"mask_on_precomposition_layer", "precomp_mask.json", 0},
    {"mask_modes_combined_in_order", "mask_modes.json", 0},
    {"round_corners_keep_curved_points", "round_corners_curved_point.json", 0},
};

// The same path goes to the script and to our importer, so both read one file.
QString fixture_path(const Fixture& fixture)
{
    return test::data_dir(QStringLiteral("lottie/reference/") + QString::fromLatin1(fixture.file));
}

// Paints the image over opaque white, scaled to the given size. Transparent areas then compare as
// they would look on a white page, and RGB32 gives the 32-bit pixels that the QRgb casts below
// rely on.
QImage on_white(const QImage& image, const QSize& size)
{
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return flat;
}

// The share, from 0 to 1, of pixels that differ. Both images are brought to the reference's size
// first, so one pair of loop bounds fits both. The reference must not be empty, or the final
// division would be zero by zero.
double differing(const QImage& ours, const QImage& reference)
{
    const QImage a = on_white(reference, reference.size());
    const QImage b = on_white(ours, reference.size());
    qint64 off = 0;
    for ( int y = 0; y < a.height(); y++ )
    {
        auto line_a = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        auto line_b = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for ( int x = 0; x < a.width(); x++ )
        {
            // The worst channel decides, so a strong shift in one colour is not averaged away: red
            // 255 against 223 is off by 32 and still agrees, 255 against 222 counts as differing.
            const int d = std::max({std::abs(qRed(line_a[x]) - qRed(line_b[x])),
                                    std::abs(qGreen(line_a[x]) - qGreen(line_b[x])),
                                    std::abs(qBlue(line_a[x]) - qBlue(line_b[x]))});
            if ( d > channel_tolerance )
                off++;
        }
    }
    // The width is widened before the product, which keeps it from overflowing an int. On a 100 by
    // 100 frame, 499 differing pixels give 0.0499 and pass, while 500 give 0.05 and fail.
    return double(off) / (qint64(a.width()) * a.height());
}

/// lottie-web's drawings of every fixture, made in one browser run for the whole suite.
class LottieWebFrames
{
public:
    /// Why the drawings could not be made; empty when they were.
    QString problem;

    // The first call runs the browser, later ones reuse its result. Being static, the object also
    // keeps the temporary folder, and the PNGs in it, until the program ends.
    static LottieWebFrames& get()
    {
        static LottieWebFrames frames;
        return frames;
    }

    // Reads the PNG from disk on each call; the image is null when the file is missing or
    // unreadable.
    QImage frame(const Fixture& fixture) const
    {
        return QImage(dir.filePath(QString::fromLatin1(fixture.name) + QStringLiteral(".png")));
    }

    // What the script said about this fixture, "ok" being the answer the test wants.
    QString outcome(const Fixture& fixture) const
    {
        auto found = outcomes.find(QString::fromLatin1(fixture.name));
        return found == outcomes.end() ? QStringLiteral("no answer") : found->second;
    }

private:
    // Ends in one of two states: a reason in problem and no outcomes, or an empty problem and an
    // outcome for each fixture.
    LottieWebFrames()
    {
        const QString node = test::find_tool(QStringLiteral("node"));
        const QString chromium = test::find_tool(QStringLiteral("chromium"));
        const QString player = test::npm_module_file(QStringLiteral("lottie-web-reference/build/player/lottie.min.js"));
        const QString driver = test::npm_module_file(QStringLiteral("puppeteer-core/package.json"));
        if ( node.isEmpty() || chromium.isEmpty() )
        {
            problem = QStringLiteral("node or chromium is not installed (scripts/setup.sh installs them)");
            return;
        }
        if ( !QFile::exists(player) || !QFile::exists(driver) )
        {
            problem = QStringLiteral("lottie-web or puppeteer-core is not under ") + test::npm_dir() +
                      QStringLiteral(" (scripts/setup.sh installs them)");
            return;
        }

        QFile list(dir.filePath(QStringLiteral("frames.tsv")));
        if ( !dir.isValid() || !list.open(QIODevice::WriteOnly) )
        {
            problem = QStringLiteral("no temporary folder");
            return;
        }
        // One row per fixture, tab-separated: input path, frame, width, height, output PNG.
        for ( const Fixture& fixture : fixtures )
        {
            // An unreadable file gives the invalid size, so its row carries -1 for both sides.
            const QSize size = file_size(fixture);
            list.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                           .arg(fixture_path(fixture))
                           .arg(fixture.frame)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(dir.filePath(QString::fromLatin1(fixture.name) + QStringLiteral(".png")))
                           .toUtf8());
        }
        // Closing flushes the rows to disk, which must happen before the script starts reading
        // them.
        list.close();

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty file name yields the node_modules folder itself, where Node then looks for
        // modules that do not lie beside the script.
        env.insert(QStringLiteral("NODE_PATH"), test::npm_module_file({}));
        env.insert(QStringLiteral("CHROMIUM"), chromium);
        env.insert(QStringLiteral("LOTTIE_PLAYER"), player);
        env.insert(QStringLiteral("PROFILE"), dir.filePath(QStringLiteral("profile")));
        process.setProcessEnvironment(env);
        process.start(node, {test::data_dir(QStringLiteral("../lottie/lottie_web_frames.js")), list.fileName()});
        // Three minutes for the whole batch, not for each fixture. A node that cannot be started
        // ends up here too. The second wait lets the killed process end before its QProcess is
        // destroyed.
        if ( !process.waitForFinished(180000) )
        {
            process.kill();
            process.waitForFinished();
            problem = QStringLiteral("the lottie-web run did not finish");
            return;
        }
        if ( process.exitCode() != 0 )
        {
            problem = QStringLiteral("the lottie-web run failed: ") + QString::fromUtf8(process.readAllStandardError());
            return;
        }
        // Answers are read by position, one line per fixture. If the script printed too few lines,
        // value() gives an empty string, which the test then rejects because it is not "ok".
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
        int index = 0;
        for ( const Fixture& fixture : fixtures )
            outcomes[QString::fromLatin1(fixture.name)] = lines.value(index++).trimmed();
    }

    // The canvas size as the file states it, so that the browser can draw at the composition's own
    // size; a missing or non-numeric side becomes 0.
    static QSize file_size(const Fixture& fixture)
    {
        QFile file(fixture_path(fixture));
        if ( !file.open(QIODevice::ReadOnly) )
            return {};
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        return QSize(json[QStringLiteral("w")].toInt(), json[QStringLiteral("h")].toInt());
    }

    QTemporaryDir dir;
    std::map<QString, QString> outcomes;
};

class LottieWebCompare : public ::testing::TestWithParam<Fixture>
{};

} // namespace

// A reason in problem skips the test, a failed or unfinished browser run included. Once the run
// has succeeded, a bad answer or a missing picture for this fixture is a failure.
TEST_P(LottieWebCompare, DrawsTheFrameAsLottieWeb)
{
    const LottieWebFrames& frames = LottieWebFrames::get();
    if ( !frames.problem.isEmpty() )
        GTEST_SKIP() << frames.problem.toStdString() << "; skipping";
    ASSERT_EQ(frames.outcome(GetParam()), QStringLiteral("ok"));
    const QImage reference = frames.frame(GetParam());
    ASSERT_FALSE(reference.isNull());

    QFile file(fixture_path(GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    test::LottieImport run = test::import_lottie(file.readAll(), QFileInfo(file).absolutePath());
    ASSERT_TRUE(run.ok);
    // The fixture's frame is added to the composition's first frame: with a first frame of 10,
    // frame 6 is drawn at time 16.
    const QImage ours = run.main()->render_image(float(run.main()->animation->first_frame.get() + GetParam().frame),
                                                 reference.size());
    // EXPECT rather than ASSERT, because the test must go on to the block below that saves both
    // pictures.
    EXPECT_LT(differing(ours, reference), differing_share)
        << "saved as " << QDir::temp().filePath(QString::fromLatin1(GetParam().name)).toStdString() << "-{ours,lottie-web}.png";
    if ( HasFailure() )
    {
        const QString stem = QDir::temp().filePath(QString::fromLatin1(GetParam().name));
        ours.save(stem + QStringLiteral("-ours.png"));
        reference.save(stem + QStringLiteral("-lottie-web.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LottieWebCompare, ::testing::ValuesIn(fixtures),
                         [](const auto& info) { return std::string(info.param.name); });
