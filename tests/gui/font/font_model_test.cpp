/*
 * Checks the rows of FontModel: favourites on top, then the sorted families that pass the filter,
 * including those embedded in the current document. The tests change favourites, filters, writing
 * system or document and read the rows back through the item model interface. A
 * QAbstractItemModelTester watches each change in the fixture, so an inconsistent row signal fails
 * a test even where no expectation looks at it. Some expected lists come from QFontDatabase at the
 * time of the call, and that database also holds fonts installed by documents.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>

#include "font_test_support.hpp"
#include "gui/font/font_model.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"
#include "model/text/custom_font_database.hpp"

using namespace orvanth;
using namespace orvanth::gui::font;
using namespace orvanth::gui::font::test;

namespace {

QStringList rows(const FontModel& model)
{
    QStringList names;
    for ( int row = 0; row < model.rowCount(); row++ )
        names << model.index(row, 0).data().toString();
    return names;
}

// Repeats the order the model has to keep: case-sensitive, each name once. removeDuplicates()
// keeps the order of the list.
QStringList sorted_system_families()
{
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseSensitive);
    families.removeDuplicates();
    return families;
}

QString icon_name(const QModelIndex& index)
{
    return index.data(Qt::DecorationRole).value<QIcon>().name();
}

class FontModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if ( !have_fonts() )
            GTEST_SKIP() << "corpus fonts not found in " << fonts_dir().toStdString();
        // The rows are told apart by icon names, so a theme that knows these three names has to be
        // in place before icons are read.
        install_test_icon_theme({"favorite", "starred-symbolic", "non-starred-symbolic"});
    }

    FontModel model;
    // Declared after the model, so it is built on a finished one and destroyed first. In fatal
    // mode a broken model contract aborts at the point of the change.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(FontModelTest, ListsSystemFamiliesSortedAndFavouritesShiftThem)
{
    const QStringList families = sorted_system_families();
    ASSERT_TRUE(families.contains("Noto Sans"));
    EXPECT_EQ(rows(model), families);
    EXPECT_EQ(model.columnCount(), 2);
    // The list is flat: a row has no children.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    // Given unsorted, with one name twice and one that is not installed: three favourites remain,
    // in sorted order.
    model.set_favourites({"Noto Serif", "Amiri", "Amiri", "Not Installed"});
    EXPECT_EQ(model.favourites(), (QStringList{"Amiri", "Not Installed", "Noto Serif"}));
    // Existence is not checked: a starred family stays listed on top.
    EXPECT_EQ(rows(model).mid(0, 3), (QStringList{"Amiri", "Not Installed", "Noto Serif"}));
    // The three favourites push every family down by 3. index_for_font() gives the row in the full
    // list, also for a family that is on top as well.
    for ( int i = 0; i < families.size(); i++ )
        EXPECT_EQ(model.index_for_font(families[i]).row(), i + 3) << families[i].toStdString();
    // Lookups respect case, and a favourite that appears only on top has no row in the full list.
    EXPECT_FALSE(model.index_for_font("noto sans").isValid());
    EXPECT_FALSE(model.index_for_font("Not Installed").isValid());

    // A favourite shows twice; the star on both rows, the "favorite" mark only on top.
    const int listed = model.index_for_font("Amiri").row();
    EXPECT_EQ(icon_name(model.index(0, 0)), "favorite");
    EXPECT_EQ(icon_name(model.index(0, 1)), "starred-symbolic");
    EXPECT_TRUE(model.index(listed, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(icon_name(model.index(listed, 1)), "starred-symbolic");
    EXPECT_EQ(icon_name(model.index_for_font("Noto Mono").siblingAtColumn(1)), "non-starred-symbolic");
    EXPECT_TRUE(model.index(0, 0).data(Qt::FontRole).isNull());
    // One row past the end yields an invalid index, whose data is null.
    EXPECT_TRUE(model.index(model.rowCount(), 0).data().isNull());
}

TEST_F(FontModelTest, SingleFavouritesGoInSortedPlace)
{
    model.set_favourite("Noto Serif", true);
    model.set_favourite("Amiri", true);
    model.set_favourite("Noto Mono", true);
    // Added in the order Noto Serif, Amiri, Noto Mono, but listed by name.
    EXPECT_EQ(rows(model).mid(0, 3), (QStringList{"Amiri", "Noto Mono", "Noto Serif"}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Starring a family twice must not insert a second row.
    model.set_favourite("Amiri", true);
    EXPECT_EQ(inserted.count(), 0);
    model.toggle_favourite("Noto Mono");
    EXPECT_EQ(rows(model).mid(0, 2), (QStringList{"Amiri", "Noto Serif"}));
    // Two favourites are left after the toggle, so the row is 2 plus the place in the sorted list.
    EXPECT_EQ(model.index_for_font("Amiri").row(), 2 + sorted_system_families().indexOf("Amiri"));
}

TEST_F(FontModelTest, ReplacingNoFavouritesByNoneAnnouncesNothing)
{
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // Qt cannot express a change of zero rows: beginInsertRows() needs a last row not below the
    // first, so the empty case has to announce nothing.
    model.set_favourites({});
    EXPECT_EQ(inserted.count() + removed.count(), 0);
}

// Names only families that must or must not appear, so other fonts on the machine do not affect
// the result.
struct FilterCase
{
    const char* name;
    FontModel::FontFilters filters;
    QStringList listed;
    QStringList hidden;
};

class FontModelFilter : public FontModelTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FontModelFilter, Lists)
{
    model.set_font_filters(GetParam().filters);
    const QStringList names = rows(model);
    for ( const QString& name : GetParam().listed )
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    for ( const QString& name : GetParam().hidden )
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
}

// A pitch flag narrows the list only when the other one is absent: both together, or neither, let
// fixed and proportional families through.
INSTANTIATE_TEST_SUITE_P(Filters, FontModelFilter, ::testing::Values(
    FilterCase{"Monospaced", FontModel::MonospacedFonts, {"Noto Mono"}, {"Noto Sans", "Amiri"}},
    FilterCase{"Proportional", FontModel::ScalableFonts | FontModel::ProportionalFonts, {"Noto Sans", "Amiri"}, {"Noto Mono"}},
    FilterCase{"BothPitches", FontModel::MonospacedFonts | FontModel::ProportionalFonts, {"Noto Mono", "Noto Sans"}, {}},
    FilterCase{"Scalable", FontModel::ScalableFonts, {"Noto Mono", "Noto Sans", "Amiri"}, {}}
), [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(FontModelTest, FavouriteFailingTheFilterIsListedOnceItPasses)
{
    model.set_font_filters(FontModel::MonospacedFonts);
    model.set_favourite("Noto Sans", true);
    // value(0) gives an empty string for an empty list, where a plain index would be out of range.
    EXPECT_NE(rows(model).value(0), "Noto Sans");
    // The filter hides the row but does not remove the star, which is why the family returns with
    // the wider filter.
    EXPECT_EQ(model.favourites(), QStringList{"Noto Sans"});
    model.set_font_filters(FontModel::AllFonts);
    EXPECT_EQ(rows(model).value(0), "Noto Sans");
}

TEST_F(FontModelTest, WritingSystemRestrictsTheList)
{
    model.set_writing_system(QFontDatabase::Arabic);
    const QStringList names = rows(model);
    EXPECT_TRUE(names.contains("Amiri"));
    EXPECT_FALSE(names.contains("Noto Mono"));
}

TEST_F(FontModelTest, FollowsTheDocumentsEmbeddedFonts)
{
    model::Document first;
    model::Document second;
    ASSERT_TRUE(first.assets()->add_font(read_font("Yellowtail-Regular.ttf")));
    // A system family embedded too: never removed from the list.
    ASSERT_TRUE(first.assets()->add_font(read_font("NotoSerif-Regular.ttf")));
    ASSERT_TRUE(second.assets()->add_font(read_font("SourceSansPro-Regular.ttf")));
    // A precondition: families of the system stay listed for every document, so the checks on
    // removal would otherwise fail.
    ASSERT_FALSE(model::CustomFontDatabase::instance().is_system_family("Yellowtail"));

    model.set_favourite("Yellowtail", true);
    model.set_document(&first);
    QStringList names = rows(model);
    EXPECT_EQ(names.value(0), "Yellowtail");
    // The list was built before the documents installed their fonts.
    QStringList expected;
    // By now QFontDatabase also lists what both documents installed, among them a family of the
    // second one. Keeping system families only and adding "Yellowtail" gives the list for the
    // first document.
    for ( const QString& family : sorted_system_families() )
        if ( model::CustomFontDatabase::instance().is_system_family(family) )
            expected << family;
    expected << "Yellowtail";
    expected.sort(Qt::CaseSensitive);
    expected.removeDuplicates();
    // Row 0 is the favourite on top; the full list starts after it.
    EXPECT_EQ(names.mid(1), expected);

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // Setting the same document again must not add its families a second time.
    model.set_document(&first);
    EXPECT_EQ(inserted.count(), 0);

    model.set_document(&second);
    names = rows(model);
    // Gone from the top as well as from the list, while "Noto Serif", embedded in the first
    // document too, stays as a system family.
    EXPECT_FALSE(names.contains("Yellowtail"));
    EXPECT_TRUE(names.contains("Source Sans Pro"));
    EXPECT_TRUE(names.contains("Noto Serif"));
    // The star outlives the document that brought the font.
    EXPECT_EQ(model.favourites(), QStringList{"Yellowtail"});

    // Back in sorted place and starred; the top rows wait for the next rebuild.
    model.set_document(&first);
    EXPECT_EQ(rows(model), expected);
    EXPECT_EQ(icon_name(model.index_for_font("Yellowtail").siblingAtColumn(1)), "starred-symbolic");

    // A font added later is listed, and removing it (undo) takes it away again.
    ASSERT_TRUE(first.assets()->add_font(read_font("SourceSansPro-Regular.ttf")));
    EXPECT_TRUE(model.index_for_font("Source Sans Pro").isValid());
    // The undo removes the asset, and the model has to follow without another set_document().
    first.undo_stack().undo();
    EXPECT_FALSE(model.index_for_font("Source Sans Pro").isValid());
}

TEST_F(FontModelTest, SwitchingAwayFromADestroyedDocument)
{
    auto document = std::make_unique<model::Document>();
    ASSERT_TRUE(document->assets()->add_font(read_font("Yellowtail-Regular.ttf")));
    model.set_document(document.get());
    ASSERT_TRUE(model.index_for_font("Yellowtail").isValid());
    // The window may free a document before it hands the next one over.
    document.reset();
    model::Document next;
    // The model still knows the old document only by a pointer that is no longer valid, so it must
    // drop that document's families without reading from it.
    model.set_document(&next);
    EXPECT_FALSE(model.index_for_font("Yellowtail").isValid());
    // Detaches the model from `next`, which ends with this test body, before the fixture destroys
    // the model. The list must then equal the system's again.
    model.set_document(nullptr);
    EXPECT_EQ(rows(model), sorted_system_families());
}
