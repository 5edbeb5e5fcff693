/*
 * Checks the text that the model printers and the signal tracer send to Qt's debug output. A
 * DebugCapture routes messages into one list at namespace scope, and the tests compare that list
 * with expected lines built by qt_form, so expectations follow the way the Qt in use formats its
 * values. Starting a capture clears the shared list, so captures must not overlap, and a test
 * reads its lines while its own capture is still the latest.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>

#include "app/debug/model_debug.hpp"

namespace {

// A Qt message handler is a plain function pointer with no user data, so the lines can't be kept
// in the DebugCapture object.
QStringList captured;

void capture_handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured.push_back(message);
}

// Collects the debug lines written while it lives.
class DebugCapture
{
public:
    DebugCapture() { captured.clear(); previous_ = qInstallMessageHandler(capture_handler); }
    // Puts back the handler found at the start, so later messages, such as those of other tests,
    // go where they went before.
    ~DebugCapture() { qInstallMessageHandler(previous_); }
    const QStringList& lines() const { return captured; }

private:
    QtMessageHandler previous_;
};

template<class T>
QString qt_form(const T& value)
{
    QString text;
    // The temporary QDebug ends with this statement, so text is complete before it is returned.
    QDebug(&text).nospace().noquote() << value;
    return text;
}

// One top-level row "parent" with the children "first" and "second".
void fill_tree(QStandardItemModel& model)
{
    // The raw pointers need no delete: appendRow hands the children to the parent and the parent
    // to the model.
    auto parent = new QStandardItem("parent");
    parent->appendRow(new QStandardItem("first"));
    parent->appendRow(new QStandardItem("second"));
    model.appendRow(parent);
}

} // namespace

TEST(ModelDebug, EmptyModelPrintsTheRootAndOneInvalidCell)
{
    QStandardItemModel model;
    DebugCapture capture;
    // Column 0 is asked for although the model has no columns, which is why a cell line with an
    // invalid QVariant is still expected.
    app::debug::print_model(&model, {0}, false, {Qt::DisplayRole});

    ASSERT_EQ(capture.lines().size(), 2);
    EXPECT_EQ(capture.lines()[0], " " + qt_form(QModelIndex()) + " rows 0 cols 0 ptr 0");
    EXPECT_EQ(capture.lines()[1], "   * " + qt_form(QVariant()));
}

TEST(ModelDebug, TreeIsPrintedDepthFirstWithIndentation)
{
    QStandardItemModel model;
    fill_tree(model);
    DebugCapture capture;
    app::debug::print_model(&model, {}, false, {Qt::DisplayRole});

    // A leaf has no columns under it, so its line comes without column lines.
    QStringList lines = capture.lines();
    // The root and "parent" give a heading and a cell line each, the two leaves a heading only: 2
    // + 2 + 1 + 1 = 6. Headings start with 1, 5 and 9 spaces, four more for each level.
    ASSERT_EQ(lines.size(), 6);
    QModelIndex parent = model.index(0, 0);
    QModelIndex first = model.index(0, 0, parent);
    QModelIndex second = model.index(1, 0, parent);
    EXPECT_TRUE(lines[0].startsWith(" " + qt_form(QModelIndex()) + " rows 1 cols 1"));
    EXPECT_EQ(lines[1], "   * " + qt_form(QVariant()));
    // The internal id differs from run to run, so it is taken from the index instead of being
    // written out.
    EXPECT_EQ(lines[2], "     " + qt_form(parent) + " rows 2 cols 1 ptr " + QString::number(parent.internalId()));
    EXPECT_EQ(lines[3], "       * " + qt_form(QVariant("parent")));
    EXPECT_EQ(lines[4], "         " + qt_form(first) + " rows 0 cols 0 ptr " + QString::number(first.internalId()));
    EXPECT_EQ(lines[5], "         " + qt_form(second) + " rows 0 cols 0 ptr " + QString::number(second.internalId()));
}

struct ColumnCase
{
    const char* name;
    std::vector<int> columns;
    std::vector<int> roles;
    bool show_flags;
    QStringList expected;
};

// Lets GoogleTest show a case by its name in messages instead of dumping the bytes of the struct.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

class ModelDebugColumns : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ModelDebugColumns, PrintsTheChosenColumnsRolesAndFlags)
{
    // The row's cells, and under its first cell a row of three columns.
    QStandardItemModel model(1, 3);
    for ( int column = 0; column < 3; ++column )
    {
        model.setData(model.index(0, column), QString("c%1").arg(column));
        model.setData(model.index(0, column), column * 10, Qt::UserRole);
    }
    // item(0, 0) is not null only because setData above created the item. The child row gives that
    // cell a column count of 3, the width used when no columns are listed.
    model.item(0, 0)->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    DebugCapture capture;
    app::debug::print_model_row(&model, model.index(0, 0), GetParam().columns, GetParam().show_flags,
                                GetParam().roles, 0);

    // Drops the heading line of the row, so the cases list cell lines only.
    QStringList columns = capture.lines().mid(1);
    EXPECT_EQ(columns.join("|").toStdString(), GetParam().expected.join("|").toStdString());
}

// The model's cells are default items whose flags nobody changes, so a fresh item supplies the
// expected text.
const QString flags = qt_form(QStandardItem().flags());

// User role values are ten times the column, so column 1 with both roles prints "c1" and 10 on one
// line, and the list {2, 1} prints c2 before c1.
INSTANTIATE_TEST_SUITE_P(Choices, ModelDebugColumns, ::testing::Values(
    ColumnCase{"NoColumnsMeansTheRowsColumns", {}, {Qt::DisplayRole}, false,
               {"   * " + qt_form(QVariant("c0")), "   * " + qt_form(QVariant("c1")), "   * " + qt_form(QVariant("c2"))}},
    ColumnCase{"ListedColumnsInTheirOrder", {2, 1}, {Qt::DisplayRole}, false,
               {"   * " + qt_form(QVariant("c2")), "   * " + qt_form(QVariant("c1"))}},
    ColumnCase{"TwoRolesShareTheLine", {1}, {Qt::DisplayRole, Qt::UserRole}, false,
               {"   * " + qt_form(QVariant("c1")) + "    * " + qt_form(QVariant(10))}},
    ColumnCase{"FlagsFollowEachRole", {0}, {Qt::DisplayRole}, true,
               {"   * " + qt_form(QVariant("c0")) + " " + flags}},
    ColumnCase{"NoRolesGiveAnEmptyLine", {0}, {}, false, {""}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(ModelDebug, TracedSignalsNameTheModelAndTheirArguments)
{
    QStandardItemModel model(1, 1);
    app::debug::connect_debug(&model, "tree");
    DebugCapture capture;

    // One signal comes from setData and two from clear, which makes the three lines below. The
    // edit role is stored as the display role, so the change reports both, 0 and 2.
    model.setData(model.index(0, 0), "changed");
    model.clear();

    QStringList lines = capture.lines();
    ASSERT_EQ(lines.size(), 3);
    QString cell;
    QDebug(&cell) << model.index(0, 0);
    // The printed index also holds a pointer and the model, so only the head and the tail of the
    // line are compared.
    EXPECT_TRUE(lines[0].startsWith("\"tree\" \"dataChanged\" QModelIndex(0,0,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("QList(0, 2)")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "\"tree\" \"modelAboutToBeReset\"");
    EXPECT_EQ(lines[2], "\"tree\" \"modelReset\"");
}

TEST(ModelDebug, TraceWithoutANameShowsOnlyTheSignal)
{
    QStandardItemModel model(0, 1);
    app::debug::connect_debug(&model, "");
    DebugCapture capture;
    // The model has no rows yet, so the new row is both first and last: "0 0" under the invalid
    // root index.
    model.appendRow(new QStandardItem("row"));

    EXPECT_EQ(capture.lines().join("|").toStdString(), QStringList({
        "\"rowsAboutToBeInserted\" " + qt_form(QModelIndex()) + " 0 0",
        "\"rowsInserted\" " + qt_form(QModelIndex()) + " 0 0",
    }).join("|").toStdString());
}
