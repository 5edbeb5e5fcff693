// A new document's backup copy through a crash in the real window: saved under a typed
// full path, edited, autosaved beside its file, the editor killed, the file opened
// again and its backup loaded and saved. The save dialogs of new documents open on the
// folder last used. The saved files are read back with the model.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

/// How many groups holding a rectangle the first layer of @p document's composition holds.
int drawn_rectangles(model::Document& document)
{
    auto comp = document.assets()->compositions->values[0];
    if ( comp->shapes.size() != 1 )
        return -1;
    auto layer = qobject_cast<model::Layer*>(comp->shapes[0]);
    if ( !layer )
        return -1;
    int count = 0;
    for ( const auto& shape : layer->shapes )
        if ( auto group = qobject_cast<model::Group*>(shape.get()) )
            for ( const auto& child : group->shapes )
                if ( qobject_cast<model::Rect*>(child.get()) )
                    count++;
    return count;
}

TEST(RealWindow, NewDocumentSavedByFullPathAutosavedBesideItsFileIsRecoveredAfterKill)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;

    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QDir folder(scratch.path());
    const QString last = folder.filePath(QStringLiteral("last"));
    ASSERT_TRUE(QDir().mkpath(last));
    ASSERT_TRUE(test::write_settings(scratch.path(), QStringLiteral(
        "[open_save]\nnative_dialog=false\nbackup_frequency=1\npath=%1\n").arg(last).toUtf8()));

    test::ScriptRun run = test::run_script("new_document_backup.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("new_document_backup")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"FIRST IN LAST", "BACKUP WRITTEN", "OFFERED", "RECOVERED",
                                            "SAVED BESIDE", "CLOSED 0"}));

    // The file held one rectangle when the editor was killed; the backup brought the second back.
    auto recovered = test::read_document(folder.filePath(QStringLiteral("docs/anim.rawr")), "orvanth");
    ASSERT_TRUE(recovered) << output;
    EXPECT_EQ(drawn_rectangles(*recovered), 2) << output;

    // The copy went beside the file, not to the backup folder, and closing removed it.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("docs/.anim.rawr.bak.rawr")))) << output;
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("home/data/orvanth/orvanth/backup")))
                    .entryList(QDir::Files | QDir::Hidden).isEmpty()) << output;
    EXPECT_TRUE(QDir(last).entryList(QDir::Files | QDir::Hidden) == QStringList{QStringLiteral("first.rawr")})
        << output;
}

} // namespace
