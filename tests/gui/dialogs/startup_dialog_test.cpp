/*
 * Checks the startup dialog, which makes a new document either from typed settings or from a
 * chosen template. The base fixture opens the dialog and puts known values in its fields; a
 * derived one opens it again over two templates written to a temporary folder. The tests change
 * the fields, call create() and inspect the document it returns. Time is kept in frames in the
 * document but shown in seconds or frames, so many of the expected numbers are a duration
 * multiplied or divided by the frame rate.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "../window/window_fixture.hpp"
#include "app/settings/settings.hpp"
#include "dialog_support.hpp"
#include "gui/dialogs/startup_dialog.hpp"
#include "gui/settings/document_templates.hpp"
#include "gui/widgets/spin_2d.hpp"
#include "model/shapes/layer.hpp"

using namespace orvanth;
using test::child;

namespace {

struct StartupFixture : ::testing::Test
{
    void SetUp() override
    {
        test::prepare_window_environment();
        dialog = std::make_unique<gui::StartupDialog>();
        size = child<gui::Spin2D>(dialog.get(), "spin_size");
        fps = child<QDoubleSpinBox>(dialog.get(), "spin_fps");
        duration = child<QDoubleSpinBox>(dialog.get(), "spin_duration");
        units = child<QComboBox>(dialog.get(), "combo_time_units");
        // Known starting values, whatever the dialog opens with: 3 seconds at 60 fps, which makes
        // 180 frames.
        size->set_value(512, 512);
        fps->setValue(60);
        duration->setValue(3);
    }

    // Index 0 shows frames and index 1 seconds. QComboBox emits activated only when a user picks
    // an entry, so the signal is sent by hand after the index is set.
    void choose_unit(int index)
    {
        units->setCurrentIndex(index);
        Q_EMIT units->activated(index);
    }

    std::unique_ptr<gui::StartupDialog> dialog;
    gui::Spin2D* size = nullptr;
    QDoubleSpinBox* fps = nullptr;
    QDoubleSpinBox* duration = nullptr;
    QComboBox* units = nullptr;
};

TEST_F(StartupFixture, TypedSettingsMakeOneCompositionWithACentredLayer)
{
    size->set_value(640, 360);
    auto document = dialog->create();
    ASSERT_TRUE(document);
    auto& comps = document->assets()->compositions->values;
    ASSERT_EQ(comps.size(), 1);
    model::Composition* comp = comps[0];
    EXPECT_EQ(comp->width.get(), 640);
    EXPECT_EQ(comp->height.get(), 360);
    EXPECT_EQ(comp->fps.get(), 60);
    EXPECT_EQ(comp->animation->last_frame.get(), 180);
    ASSERT_EQ(comp->shapes.size(), 1);
    auto layer = qobject_cast<model::Layer*>(comp->shapes[0]);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->animation->last_frame.get(), 180);
    // Both points are the middle of 640x360. Being equal they cancel out, so the layer's content
    // is not shifted, yet it turns and scales about the centre.
    EXPECT_EQ(layer->transform->position.get(), QPointF(320, 180));
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(320, 180));
    EXPECT_EQ(layer->name.get(), layer->type_name_human());
}

TEST_F(StartupFixture, SwitchingUnitsConvertsTheDuration)
{
    EXPECT_EQ(duration->suffix(), "'");
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 180);
    EXPECT_EQ(duration->decimals(), 0);
    EXPECT_EQ(duration->suffix(), "f");

    // The unit already shown changes nothing.
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 180);

    duration->setValue(100);
    // 100 frames at 60 fps are 1.666 seconds, which the two decimals of the field round to 1.67.
    choose_unit(1);
    EXPECT_DOUBLE_EQ(duration->value(), 1.67);
    EXPECT_EQ(duration->decimals(), 2);
}

TEST_F(StartupFixture, LongDurationsAreNotClampedSilently)
{
    // 300 seconds at 60 fps are 18000 frames. A spin box cuts a value to its maximum without
    // notice, so the range must be wide enough in both units, and be so before the converted value
    // is set.
    duration->setValue(300);
    choose_unit(0);
    EXPECT_DOUBLE_EQ(duration->value(), 18000);
    auto document = dialog->create();
    EXPECT_EQ(document->assets()->compositions->values[0]->animation->last_frame.get(), 18000);

    choose_unit(1);
    duration->setValue(36000);
    EXPECT_DOUBLE_EQ(duration->value(), 36000);
}

TEST_F(StartupFixture, ShowAtStartupIsStoredAtOnce)
{
    auto check = child<QCheckBox>(dialog.get(), "check_show_at_startup");
    // The setting and the box both start as on, so the click is sure to turn them off.
    app::settings::set(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true);
    check->setChecked(true);
    check->click();
    // The fallback is the opposite of the expected value here and in the checks below, so a
    // setting that was never stored would fail the test.
    EXPECT_FALSE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
    dialog->reject();
    EXPECT_FALSE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true));
    check->click();
    EXPECT_TRUE(app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), false));
}

/// Writes a template of two compositions: the main one named @p name, ending at frame 90,
/// with a layer inside a layer; and a precomposition of its own size and length with a layer.
void write_template(const QString& path, const QString& name, int width, int height, float fps)
{
    // The main composition ends at frame 90 and the second one at 70, so a test can tell which of
    // them a change of length has reached.
    test::DialogDocument doc(width, height, 90, fps);
    doc.composition->name.set(name);
    auto outer = static_cast<model::Layer*>(doc.composition->shapes.insert(std::make_unique<model::Layer>(doc.document.get())));
    outer->animation->last_frame.set(90);
    outer->shapes.insert(std::make_unique<model::Layer>(doc.document.get()));
    model::Composition* second = doc.document->assets()->add_comp_no_undo();
    second->name.set(QStringLiteral("Second"));
    second->width.set(64);
    second->animation->last_frame.set(70);
    auto inner = static_cast<model::Layer*>(second->shapes.insert(std::make_unique<model::Layer>(doc.document.get())));
    inner->animation->last_frame.set(70);
    QFile file(path);
    io::orvanth::OrvanthFormat format;
    // A failed assertion in a helper ends only the helper; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(format.save(file, path, doc.composition, {}));
}

/// The dialog over a template folder of the test's own.
struct StartupPresets : StartupFixture
{
    void SetUp() override
    {
        // The files are written before the template list is made, so that it finds them in the
        // folder.
        write_template(folder.filePath(QStringLiteral("banner.rawr")), QStringLiteral("Banner"), 1920, 1080, 30);
        write_template(folder.filePath(QStringLiteral("square.rawr")), QStringLiteral("Square"), 300, 300, 25);
        templates = std::make_unique<gui::settings::DocumentTemplates>(QStringList{folder.path()}, folder.path());
        StartupFixture::SetUp();
        // The base SetUp has opened a dialog without these templates. Replacing it destroys its
        // widgets, so each pointer the base fixture looked up must be fetched again.
        dialog = std::make_unique<gui::StartupDialog>(*templates);
        size = child<gui::Spin2D>(dialog.get(), "spin_size");
        fps = child<QDoubleSpinBox>(dialog.get(), "spin_fps");
        duration = child<QDoubleSpinBox>(dialog.get(), "spin_duration");
        units = child<QComboBox>(dialog.get(), "combo_time_units");
        table = child<QTableWidget>(dialog.get(), "view_presets");
    }

    void TearDown() override
    {
        // The dialog belongs to the base fixture and would outlive templates, which it was given
        // by reference, so it is destroyed first.
        dialog.reset();
    }

    QStringList row(int index) const
    {
        QStringList cells;
        for ( int column = 0; column < table->columnCount(); column++ )
            cells.push_back(table->item(index, column)->text());
        return cells;
    }

    // Setting the current cell in code does not send clicked, so the signal is emitted as well to
    // act like a real click.
    void pick(int index)
    {
        table->setCurrentCell(index, 0);
        Q_EMIT table->clicked(table->model()->index(index, 0));
    }

    QTemporaryDir folder;
    std::unique_ptr<gui::settings::DocumentTemplates> templates;
    QTableWidget* table = nullptr;
};

TEST_F(StartupPresets, EachTemplateIsARowWithItsSizeRateAspectAndDuration)
{
    ASSERT_EQ(table->rowCount(), 2);
    // 1920x1080 reduces by 120 to 16:9. Both templates end at frame 90, which is 3 seconds at 30
    // fps but 3.6 at 25; shown in frames, both rows read 90f.
    EXPECT_EQ(row(0), (QStringList{"Banner", "1920x1080", "30 fps", "16:9", "3'"}));
    EXPECT_EQ(row(1), (QStringList{"Square", "300x300", "25 fps", "1:1", "3.6'"}));
    EXPECT_FALSE(table->currentIndex().isValid());
    choose_unit(0);
    EXPECT_EQ(table->item(0, 4)->text(), "90f");
    EXPECT_EQ(table->item(1, 4)->text(), "90f");
}

TEST_F(StartupPresets, APickedTemplateFillsTheFieldsAndItsMainCompositionGetsWhatIsTypedAfterwards)
{
    pick(1);
    EXPECT_EQ(size->value_size(), QSizeF(300, 300));
    EXPECT_DOUBLE_EQ(fps->value(), 25);
    EXPECT_DOUBLE_EQ(duration->value(), 3.6);

    // Typed after the pick, because picking a template overwrites the fields. 2 seconds at 20 fps
    // give the 40 frames expected of the main composition.
    size->set_value(200, 100);
    fps->setValue(20);
    duration->setValue(2);
    auto document = dialog->create();
    ASSERT_TRUE(document);
    auto& comps = document->assets()->compositions->values;
    // The template's two compositions, not one made from the fields.
    ASSERT_EQ(comps.size(), 2);
    model::Composition* main = comps[0];
    EXPECT_EQ(main->width.get(), 200);
    EXPECT_EQ(main->height.get(), 100);
    EXPECT_EQ(main->fps.get(), 20);
    EXPECT_EQ(main->animation->last_frame.get(), 40);
    ASSERT_EQ(main->shapes.size(), 1);
    auto outer = qobject_cast<model::Layer*>(main->shapes[0]);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->animation->last_frame.get(), 40);
    ASSERT_EQ(outer->shapes.size(), 1);
    // The new length must reach layers at every depth, not just those directly in the composition.
    EXPECT_EQ(qobject_cast<model::Layer*>(outer->shapes[0])->animation->last_frame.get(), 40);

    // A precomposition keeps its own size and timing.
    model::Composition* second = comps[1];
    EXPECT_EQ(second->width.get(), 64);
    EXPECT_EQ(second->animation->last_frame.get(), 70);
    EXPECT_EQ(qobject_cast<model::Layer*>(second->shapes[0])->animation->last_frame.get(), 70);
}

TEST_F(StartupPresets, ReloadingWhileOpenListsEachTemplateOnce)
{
    // The open dialog has to rebuild its table on each load: adding to it instead would leave six
    // rows after two loads.
    templates->load();
    templates->load();
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(row(0).value(0), "Banner");
}

TEST_F(StartupPresets, ATemplateThatNoLongerReadsGivesTheTypedDocument)
{
    // The template is picked while its file exists and is read again only by create(), which then
    // fails to find it and falls back to the fields.
    pick(0);
    QFile::remove(folder.filePath(QStringLiteral("banner.rawr")));
    size->set_value(64, 32);
    auto document = dialog->create();
    ASSERT_TRUE(document);
    // One composition shows that the document was built from the fields, as the template has two.
    ASSERT_EQ(document->assets()->compositions->values.size(), 1);
    model::Composition* comp = document->assets()->compositions->values[0];
    EXPECT_EQ(comp->width.get(), 64);
    ASSERT_EQ(comp->shapes.size(), 1);
    EXPECT_EQ(comp->shapes[0]->name.get(), comp->shapes[0]->type_name_human());
}

} // namespace
