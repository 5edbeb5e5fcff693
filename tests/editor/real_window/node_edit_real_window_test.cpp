// The edit tool on a real X display: a vertex of a path selected with a click after F2
// and deleted with the Delete key leaves the path with one node fewer, not the path gone.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "io/registration.hpp"
#include "model/shapes/path.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

// Away from the red square at (256, 256), 80 units wide, which shows the zoom.
const std::vector<QPointF> corners{{340, 180}, {460, 200}, {440, 320}, {350, 300}};
constexpr int deleted = 1;

/// Adds to the document in @p path, whose last composition is the red square's, a group
/// of a blue fill and a closed path through the corners; false when it could not be saved.
bool add_path(const QString& path)
{
    auto document = test::read_document(path, "orvanth");
    if ( !document )
        return false;
    auto comp = document->assets()->compositions->values[0];
    auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(document.get())));
    group->name.set(QStringLiteral("Blue"));
    static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(document.get())))->color.set(QColor(0, 0, 255));
    auto shape = static_cast<model::Path*>(group->shapes.insert(std::make_unique<model::Path>(document.get())));
    math::bezier::Bezier bez;
    for ( QPointF corner : corners )
        bez.add_point(corner);
    bez.close();
    shape->shape.set(bez);
    shape->closed.set(true);
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && io::IoRegistry::instance().from_slug(QStringLiteral("orvanth"))->save(file, path, document.get(), {});
}

model::Path* find_path(const model::ShapeListProperty& shapes)
{
    for ( const auto& shape : shapes )
    {
        if ( auto path = qobject_cast<model::Path*>(shape.get()) )
            return path;
        if ( auto group = qobject_cast<model::Group*>(shape.get()) )
            if ( auto path = find_path(group->shapes) )
                return path;
    }
    return nullptr;
}

TEST(RealWindow, DeleteWithTheEditToolRemovesTheClickedVertexAndKeepsThePath)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QString path = scratch.filePath(QStringLiteral("nodes.rawr"));
    ASSERT_TRUE(test::write_red_square(path, QPointF(256, 256), 80));
    ASSERT_TRUE(add_path(path));

    QPointF inside = (corners[0] + corners[2]) / 2;
    QStringList points;
    for ( double value : {inside.x(), inside.y(), corners[deleted].x(), corners[deleted].y()} )
        points.push_back(QString::number(value));
    test::ScriptRun run = test::run_script("node_delete.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("node_delete")), points);
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"VERTEX", "SAVED", "CLOSED 0"}));

    auto saved = test::read_document(path, "orvanth");
    ASSERT_TRUE(saved) << output;
    model::Path* shape = find_path(saved->assets()->compositions->values[0]->shapes);
    ASSERT_TRUE(shape) << "the path was deleted with its node\n" << output;
    const auto& bez = shape->shape.get();
    ASSERT_EQ(bez.size(), int(corners.size()) - 1) << output;
    EXPECT_TRUE(bez.closed());
    std::vector<QPointF> kept = corners;
    kept.erase(kept.begin() + deleted);
    for ( int i = 0; i < bez.size(); i++ )
        EXPECT_EQ(bez[i].pos, kept[i]) << i;
}

} // namespace
