/*
 * Checks the list of Python snippets, first through its model and then through the dock with its
 * buttons. Each test points the data folder at a temporary one, so the files there are exactly
 * those the test writes. Rows and files are separate: a new snippet has no file until it is
 * edited, and a removed row leaves its file behind. The dock test also catches the request to open
 * a file, so no editor is started.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include "gui/item_models/python_snippet_model.hpp"
#include "gui/widgets/snippet_list_widget.hpp"
#include "plugin/snippet.hpp"

using namespace orvanth;

namespace {

/// Records what the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // A slot, because QDesktopServices calls its handler by method name.
    void open(const QUrl& url) { opened.push_back(url); }
};

/// A data folder of the test's own, so the snippets folder starts empty.
class Snippets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        old_home = qgetenv("XDG_DATA_HOME");
        // Must come before snippet_path() is asked, since the folder is derived from this
        // variable.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        folder = plugin::Snippet::snippet_path();
    }

    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", old_home);
    }

    void write(const QString& name, const QByteArray& text)
    {
        // The snippets folder does not exist in a new data folder, and opening a file for writing
        // would not create it.
        QDir().mkpath(folder);
        QFile file(QDir(folder).filePath(name));
        file.open(QFile::WriteOnly);
        file.write(text);
    }

    // The names in row order, as the view displays them.
    QStringList names(const gui::item_models::PythonSnippetModel& model) const
    {
        QStringList result;
        for ( int i = 0; i < model.rowCount(); i++ )
            result.push_back(model.data(model.index(i, 0), Qt::DisplayRole).toString());
        return result;
    }

    QTemporaryDir home;
    QByteArray old_home;
    QString folder;
};

// The first snippet gets the bare name and the next ones the lowest free number, starting at 1. So
// three calls give "New Snippet", "New Snippet 1" and "New Snippet 2".
TEST_F(Snippets, NewSnippetsGetTheFirstFreeName)
{
    gui::item_models::PythonSnippetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reload();
    model.append();
    model.append();
    QModelIndex third = model.append();
    EXPECT_EQ(third.row(), 2);
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("New Snippet"), QStringLiteral("New Snippet 1"),
                                         QStringLiteral("New Snippet 2")}));
    // Nothing is written before the user edits one.
    EXPECT_FALSE(QDir(folder).exists(QStringLiteral("New Snippet.py")));
}

TEST_F(Snippets, RenamingFiltersTheNameAndMovesAnExistingFile)
{
    write(QStringLiteral("first.py"), "print(1)\n");
    write(QStringLiteral("a(b).py"), "print(2)\n");
    gui::item_models::PythonSnippetModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.reload();
    // Characters not allowed in a name are filtered on loading, so "a(b)" is listed as "ab". The
    // rows are sorted by the resulting name.
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("ab"), QStringLiteral("first")}));
    // The row is called "ab" but the file is still "a(b).py", and the source reads as empty.
    EXPECT_TRUE(model.snippet(model.index(0, 0)).get_source().isEmpty());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The star and the question mark are filtered out. The file moves along with the row, and its
    // contents stay the same.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("my*script?"), Qt::EditRole));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(names(model).value(1), QStringLiteral("myscript"));
    EXPECT_TRUE(QDir(folder).exists(QStringLiteral("myscript.py")));
    EXPECT_FALSE(QDir(folder).exists(QStringLiteral("first.py")));
    EXPECT_EQ(model.snippet(model.index(1, 0)).get_source(), QStringLiteral("print(1)\n"));

    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("???"), Qt::EditRole));
    EXPECT_EQ(names(model).value(1), QStringLiteral("myscript"));
    EXPECT_FALSE(model.setData(model.index(5, 0), QStringLiteral("x"), Qt::EditRole));

    // A snippet never edited has no file to follow, so it keeps its name.
    QModelIndex fresh = model.append();
    model.setData(fresh, QStringLiteral("other"), Qt::EditRole);
    EXPECT_EQ(model.data(fresh, Qt::DisplayRole).toString(), QStringLiteral("New Snippet"));

    // Three rows become two. A range that reaches past the end or starts below 0 is refused as a
    // whole, so the two remaining rows stay.
    EXPECT_TRUE(model.removeRows(0, 1));
    EXPECT_FALSE(model.removeRows(0, 5));
    EXPECT_FALSE(model.removeRows(-1, 1));
    EXPECT_EQ(names(model), (QStringList{QStringLiteral("myscript"), QStringLiteral("New Snippet")}));
}

TEST_F(Snippets, TheDockEditsRunsAndDeletes)
{
    write(QStringLiteral("run_me.py"), "print('ran')\n");
    write(QStringLiteral("empty.py"), "");
    UrlRecorder recorder;
    // Sends requests for file addresses to the recorder for the length of this test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    gui::SnippetListWidget widget;
    auto view = widget.findChild<QListView*>(QStringLiteral("list_view"));
    // The object names do not tell what the buttons do, but the clicks below show it: toolButton
    // adds, _2 edits, _3 deletes, _4 runs and _5 reloads.
    auto button = [&widget](const char* name) { return widget.findChild<QToolButton*>(QLatin1String(name)); };
    QSignalSpy runs(&widget, &gui::SnippetListWidget::run_snippet);
    QSignalSpy warnings(&widget, &gui::SnippetListWidget::warning);

    // Sorted by name, "empty" is row 0 and "run_me" is row 1.
    view->setCurrentIndex(view->model()->index(1, 0));
    button("toolButton_4")->click();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0][0].toString(), QStringLiteral("print('ran')\n"));
    view->setCurrentIndex(view->model()->index(0, 0));
    // The snippet has no source, so no second run is reported.
    button("toolButton_4")->click();
    EXPECT_EQ(runs.size(), 1);

    button("toolButton")->click();
    // The new row becomes the current one, which is why the edit button below acts on it without
    // another selection.
    EXPECT_EQ(view->currentIndex().row(), 2);
    button("toolButton_2")->click();
    EXPECT_TRUE(warnings.isEmpty());
    const QString created = QDir(folder).filePath(QStringLiteral("New Snippet.py"));
    ASSERT_TRUE(QFile::exists(created));
    QFile file(created);
    file.open(QFile::ReadOnly);
    // The first edit writes the file with a header comment before the desktop is asked to open it.
    EXPECT_TRUE(file.readLine().startsWith("# Orvanth snippet"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0], QUrl::fromLocalFile(created));

    // Without a current row the delete button must leave the list as it is.
    view->setCurrentIndex({});
    button("toolButton_3")->click();
    EXPECT_EQ(view->model()->rowCount(), 3);
    view->setCurrentIndex(view->model()->index(0, 0));
    button("toolButton_3")->click();
    EXPECT_EQ(view->model()->rowCount(), 2);
    // Deleting a row leaves the file: it is listed again on reload.
    button("toolButton_5")->click();
    // Row 0 was "empty", and its file is still there. Together with "run_me" and the new snippet's
    // file, that makes three rows again.
    EXPECT_EQ(view->model()->rowCount(), 3);
    // The recorder is a local object, so the handler has to be removed before it goes out of
    // scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

} // namespace

#include "snippet_list_test.moc"
