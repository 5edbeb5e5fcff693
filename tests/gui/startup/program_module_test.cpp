#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gui/program_module.hpp"

using namespace orvanth;

namespace {

// Only a program inside the build tree may open the modules built there: the check must not
// take a sibling folder sharing the tree's name as its prefix, nor miss a link into the tree.
TEST(ProgramModule, OnlyFilesInsideTheTreeLieInIt)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QDir root(scratch.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("build/src/editor")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("build2/src")));
    for ( const char* name : {"build/src/editor/orvanth", "build2/src/orvanth", "orvanth"} )
    {
        QFile file(root.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("build/src/editor/orvanth")), root.filePath(QStringLiteral("linked"))));

    const QString tree = root.filePath(QStringLiteral("build"));
    struct Case
    {
        const char* file;
        bool inside;
    };
    for ( const Case& c : {Case{"build/src/editor/orvanth", true}, Case{"build2/src/orvanth", false}, Case{"orvanth", false},
                           Case{"linked", true}, Case{"build/missing", false}} )
        EXPECT_EQ(gui::lies_in_tree(root.filePath(QLatin1String(c.file)), tree), c.inside) << c.file;
    EXPECT_FALSE(gui::lies_in_tree(tree, tree));
    EXPECT_FALSE(gui::lies_in_tree(root.filePath(QStringLiteral("orvanth")), root.filePath(QStringLiteral("absent"))));
}

} // namespace
