// Our Rive exports in the Rive web runtime (the player Rive files are made for): each must
// load without errors with its artboards, animation and state machine, and the low-level
// runtime must draw its first artboard as we draw the composition, at the start, the
// middle and the end. The runtime runs in headless Chromium driven by puppeteer-core,
// with everything served from 127.0.0.1 by the test's own script.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "rive_browser.hpp"
#include "support/corpus.hpp"
#include "rive_round_trip_scene.hpp"

using namespace orvanth;

namespace {

/// The drawings agree when a smaller share of pixels differ by more than the tolerance.
constexpr double agreeing_share = 0.03;

struct Scene
{
    const char* name;
    std::function<void(test::ModelDocument&)> build;
};

void gradient_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("gradient"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(10, 10, 80, 60), Qt::black);
    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->start_point.set(QPointF(10, 0));
    gradient->end_point.set(QPointF(90, 0));
    static_cast<model::Fill*>(group->shapes[0])->use.set_value(QVariant::fromValue(gradient));
}

void turned_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("turned"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 40, 20), QColor(0, 150, 0));
    group->transform->anchor_point.set(QPointF(10, 5));
    group->transform->position.set(QPointF(50, 50));
    group->transform->rotation.set_keyframe(0, 0.f);
    group->transform->rotation.set_keyframe(60, 180.f);
    group->transform->scale.set_keyframe(0, QVector2D(1, 1));
    group->transform->scale.set_keyframe(60, QVector2D(1.5f, 0.5f));
    // A second composition: a second artboard.
    auto other = doc.add_composition(50, 50);
    doc.add_box(other->shapes, QRectF(5, 5, 20, 20), Qt::red);
}

void morphing_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("morphing"));
    // A path whose points move, under a radial gradient.
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto fill = doc.add<model::Fill>(group->shapes);
    auto path = doc.add<model::Path>(group->shapes);
    path->closed.set(true);
    auto shape = [](double reach) {
        math::bezier::Bezier bezier;
        bezier.points().push_back(math::bezier::Point({20, 20}, {20, 20}, {20 + reach / 2, 10}, math::bezier::Corner));
        bezier.points().push_back(math::bezier::Point({20 + reach, 20}, {20 + reach, 20}, {20 + reach, 20}, math::bezier::Corner));
        bezier.points().push_back(math::bezier::Point({20, 20 + reach}, {20, 20 + reach}, {20, 20 + reach}, math::bezier::Corner));
        bezier.set_closed(true);
        return bezier;
    };
    path->shape.set_keyframe(0, shape(30));
    path->shape.set_keyframe(60, shape(70));

    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set(QGradientStops{{0, QColor(255, 255, 0)}, {1, QColor(0, 128, 0)}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->type.set(model::Gradient::Radial);
    gradient->start_point.set(QPointF(30, 30));
    gradient->highlight.set(QPointF(30, 30));
    gradient->end_point.set(QPointF(80, 30));
    fill->use.set_value(QVariant::fromValue(gradient));
}

void eased_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("eased"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 20, 20), QColor(0, 0, 200));
    // Eased in hard: at the middle the box has hardly moved, where a straight run has it halfway.
    group->transform->position.set_keyframe(0, QPointF(10, 40))->set_transition(
        model::KeyframeTransition(QPointF(0.9, 0), QPointF(1, 1)));
    group->transform->position.set_keyframe(60, QPointF(70, 40));
    // Held: opaque up to the last frames, where a straight run has it half faded at the middle.
    group->opacity.set_keyframe(0, 1.f)->set_transition(model::KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true));
    group->opacity.set_keyframe(50, 0.1f);
}

const Scene scenes[] = {
    {"shapes_animated", [](test::ModelDocument& doc) { test::build_round_trip_scene(doc); }},
    {"gradient_fill", gradient_scene},
    {"turned_about_anchor", turned_scene},
    {"morphing_path_under_radial_gradient", morphing_scene},
    {"eased_and_held_keys", eased_scene},
};

/// Frames compared: the first, the middle and the last one shown.
std::vector<double> sample_frames(model::Composition* comp)
{
    const double first = comp->animation->first_frame.get();
    const double last = comp->animation->last_frame.get() - 1;
    return {first, (first + last) / 2, last};
}

struct Outcome
{
    QJsonObject result;
    std::unique_ptr<test::ModelDocument> doc;
};

/// Every scene exported and run in one browser run for the whole suite.
class RuntimeRuns
{
public:
    QString problem;

    static RuntimeRuns& get()
    {
        static RuntimeRuns runs;
        return runs;
    }

    const Outcome& outcome(const Scene& scene) const { return outcomes.at(scene.name); }
    QImage frame(const Scene& scene, int index) const
    {
        return QImage(dir.filePath(QStringLiteral("%1-%2.png").arg(scene.name).arg(index)));
    }

private:
    RuntimeRuns()
    {
        problem = test::rive_browser_missing({QStringLiteral("@rive-app/canvas/rive.js"),
                                              QStringLiteral("@rive-app/canvas-advanced/canvas_advanced.mjs")});
        if ( !problem.isEmpty() )
            return;

        QFile list(dir.filePath(QStringLiteral("files.tsv")));
        if ( !dir.isValid() || !list.open(QIODevice::WriteOnly) )
        {
            problem = QStringLiteral("no temporary folder");
            return;
        }
        for ( const Scene& scene : scenes )
        {
            Outcome& outcome = outcomes[scene.name];
            outcome.doc = std::make_unique<test::ModelDocument>();
            scene.build(*outcome.doc);
            model::Composition* comp = outcome.doc->comp;
            const QString file = dir.filePath(QString::fromLatin1(scene.name) + QStringLiteral(".riv"));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(test::export_rive(comp).bytes);
            out.close();
            QStringList seconds;
            for ( double frame : sample_frames(comp) )
                seconds.push_back(QString::number((frame - comp->animation->first_frame.get()) / comp->fps.get()));
            list.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                           .arg(file).arg(comp->width.get()).arg(comp->height.get())
                           .arg(seconds.join(','), dir.filePath(QString::fromLatin1(scene.name) + QStringLiteral("-")))
                           .toUtf8());
        }
        // Files of other tools, read and written back: the export of what we import.
        for ( const QString& path : test::corpus_files(QStringLiteral("rive/player-rivs"), {QStringLiteral("*.riv")}) )
        {
            auto imported = test::import_rive([&path] {
                QFile in(path);
                in.open(QIODevice::ReadOnly);
                return in.readAll();
            }());
            if ( !imported->ok )
                continue;
            const QString name = QFileInfo(path).baseName();
            const QString file = dir.filePath(QStringLiteral("corpus-") + name + QStringLiteral(".riv"));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(test::export_rive(imported->main()).bytes);
            out.close();
            corpus_artboards[name] = imported->composition_count();
            list.write(QStringLiteral("%1\t1\t1\t-\t-\n").arg(file).toUtf8());
        }
        list.close();

        QByteArray output;
        problem = test::run_rive_browser_script(
            QStringLiteral("rive_runtime_frames.js"), {list.fileName()},
            {{QStringLiteral("RIVE_CANVAS"), test::npm_module_file(QStringLiteral("@rive-app/canvas"))},
             {QStringLiteral("RIVE_ADVANCED"), test::npm_module_file(QStringLiteral("@rive-app/canvas-advanced"))},
             {QStringLiteral("PROFILE"), dir.filePath(QStringLiteral("profile"))}},
            output);
        if ( !problem.isEmpty() )
            return;
        const QList<QByteArray> lines = output.split('\n');
        int index = 0;
        for ( const Scene& scene : scenes )
            outcomes[scene.name].result = QJsonDocument::fromJson(lines.value(index++)).object();
        for ( const auto& [name, artboards] : corpus_artboards )
            corpus_results[name] = QJsonDocument::fromJson(lines.value(index++)).object();
    }

    QTemporaryDir dir;
    std::map<std::string, Outcome> outcomes;

public:
    /// Per corpus file read and written back: how many artboards the export has, and what the runtime said.
    std::map<QString, int> corpus_artboards;
    std::map<QString, QJsonObject> corpus_results;
};

void PrintTo(const Scene& scene, std::ostream* out)
{
    *out << scene.name;
}

class RiveRuntime : public ::testing::TestWithParam<Scene>
{};

} // namespace

TEST_P(RiveRuntime, LoadsAndDrawsAsWeDo)
{
    const RuntimeRuns& runs = RuntimeRuns::get();
    if ( !runs.problem.isEmpty() )
        GTEST_SKIP() << runs.problem.toStdString() << "; skipping";
    const Outcome& outcome = runs.outcome(GetParam());
    ASSERT_TRUE(outcome.result["ok"].toBool()) << outcome.result["error"].toString().toStdString();

    const auto& compositions = outcome.doc->document->assets()->compositions->values;
    const QJsonArray artboards = outcome.result["artboards"].toArray();
    ASSERT_EQ(artboards.size(), compositions.size());
    for ( int i = 0; i < artboards.size(); i++ )
    {
        EXPECT_EQ(artboards[i].toObject()["name"].toString(), compositions[i]->name.get());
        EXPECT_EQ(artboards[i].toObject()["animations"].toArray().size(), 1);
        EXPECT_EQ(artboards[i].toObject()["stateMachines"].toArray().size(), 1);
    }

    model::Composition* comp = outcome.doc->comp;
    const std::vector<double> frames = sample_frames(comp);
    for ( int i = 0; i < int(frames.size()); i++ )
    {
        const QImage theirs = runs.frame(GetParam(), i);
        ASSERT_FALSE(theirs.isNull());
        QImage flat(theirs.size(), QImage::Format_ARGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, theirs);
        const QImage ours = comp->render_image(float(frames[i]), comp->size(), Qt::white);
        const double share = test::differing_share(ours, flat);
        EXPECT_LT(share, agreeing_share) << "frame " << frames[i];
        if ( share >= agreeing_share )
        {
            const QString stem = QDir::temp().filePath(QStringLiteral("%1-%2").arg(GetParam().name).arg(frames[i]));
            ours.save(stem + QStringLiteral("-ours.png"));
            flat.save(stem + QStringLiteral("-rive.png"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, RiveRuntime, ::testing::ValuesIn(scenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever we make of a file of other tools, its export must load in the runtime.
TEST(RiveRuntimeCorpus, ExportsOfImportedFilesLoad)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("rive/player-rivs"));
    const RuntimeRuns& runs = RuntimeRuns::get();
    if ( !runs.problem.isEmpty() )
        GTEST_SKIP() << runs.problem.toStdString() << "; skipping";
    ASSERT_FALSE(runs.corpus_artboards.empty());
    for ( const auto& [name, artboards] : runs.corpus_artboards )
    {
        const QJsonObject result = runs.corpus_results.at(name);
        EXPECT_TRUE(result["ok"].toBool()) << name.toStdString() << ": " << result["error"].toString().toStdString();
        EXPECT_EQ(result["artboards"].toArray().size(), artboards) << name.toStdString();
    }
}
