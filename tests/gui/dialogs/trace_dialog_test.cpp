/*
 * Drives the trace dialog on small images painted in the tests and checks its presets, preview,
 * colour list, stored options and the shapes it creates. The fixture puts an image node into a
 * document, clears the undo stack and opens the dialog on that node. Tests then act on widgets
 * found by object name and read the outcome from the preview scene, the settings or the group that
 * created() returns. Settings outlive a single dialog, so the fixture resets the advanced flag
 * before each test. One suite compares the number of curves with the potrace command and is
 * skipped where that is not installed.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "../window/window_fixture.hpp"
#include "dialog_support.hpp"
#include "gui/dialogs/trace_dialog.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/path.hpp"

using namespace orvanth;
using test::child;

namespace {

const QString internal = QStringLiteral("internal");

// The colour itself is kept under the display role, not a text for it. The row must exist, as
// item() returns null outside the list.
QColor item_color(QListWidget* list, int row)
{
    return list->item(row)->data(Qt::DisplayRole).value<QColor>();
}

struct TraceFixture : ::testing::Test
{
    void SetUp() override
    {
        test::prepare_window_environment();
        // Accepting a dialog with the advanced face open stores this flag as true, and a later
        // dialog would then open on that face.
        app::settings::set(internal, QStringLiteral("trace_dialog_button_advanced"), false);
    }

    /// An image node over @p image in the composition, named "pic".
    model::Image* add_image(const QImage& image)
    {
        // The bitmap lives in the document's assets and the node only refers to it, so it is added
        // before the node can be pointed at it.
        model::Bitmap* bitmap = doc.document->assets()->add_image(image);
        auto node = std::make_unique<model::Image>(doc.document.get());
        node->name.set(QStringLiteral("pic"));
        node->image.set_ref(bitmap);
        auto raw = static_cast<model::Image*>(doc.composition->shapes.insert(std::move(node)));
        // Drops whatever building the scene may have pushed, so that the stack counts in the tests
        // cover only the dialog's own steps.
        doc.document->undo_stack().clear();
        return raw;
    }

    void open(const QImage& image)
    {
        dialog = std::make_unique<gui::TraceDialog>(add_image(image), nullptr);
    }

    void advanced()
    {
        child<QPushButton>(dialog.get(), "button_advanced")->setChecked(true);
    }

    // Fills the palette directly, without the dialog's add button or its colour detection, so a
    // test knows exactly which colours are traced. The list widget takes ownership of the added
    // items, and clear() deletes the old ones.
    void set_colors(std::initializer_list<QColor> colors)
    {
        auto list = child<QListWidget>(dialog.get(), "list_colors");
        list->clear();
        for ( const QColor& color : colors )
        {
            auto item = new QListWidgetItem();
            item->setData(Qt::DisplayRole, color);
            list->addItem(item);
        }
    }

    /// The two clipping frames of the preview: the traced result, then the bitmap.
    std::pair<QGraphicsRectItem*, QGraphicsRectItem*> frames()
    {
        std::vector<QGraphicsRectItem*> found;
        // Ascending order lists the bottom item first, which puts the traced result ahead of the
        // bitmap. Only top-level items that clip their children count as frames, and the
        // static_cast relies on these being rectangles.
        for ( QGraphicsItem* item : child<QGraphicsView>(dialog.get(), "preview")->scene()->items(Qt::AscendingOrder) )
            if ( !item->parentItem() && item->flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape) )
                found.push_back(static_cast<QGraphicsRectItem*>(item));
        // EXPECT does not stop the function, but at() throws if a frame is missing, so the test
        // fails there instead of reading past the vector.
        EXPECT_EQ(found.size(), 2u);
        return {found.at(0), found.at(1)};
    }

    // Declared before the dialog and so destroyed after it, because the dialog works on a node
    // inside this document.
    test::DialogDocument doc;
    std::unique_ptr<gui::TraceDialog> dialog;
};

// The format has an alpha channel, so areas not painted stay transparent unless a background is
// given. Rectangles are painted in the order listed, a later one over an earlier one.
QImage filled(QSize size, std::initializer_list<std::pair<QRect, QColor>> rects, QColor background = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    for ( const auto& [rect, color] : rects )
        painter.fillRect(rect, color);
    return image;
}

struct PixelCase
{
    const char* name;
    QSize size;
    bool pixel_allowed;
};

class TracePixelLimit : public TraceFixture, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(TracePixelLimit, OffersPixelTracingOnlyForSmallImages)
{
    const PixelCase& c = GetParam();
    // The cases share the same two colours, red on white, so only the size can decide whether
    // pixel tracing is offered.
    open(filled(c.size, {{QRect(QPoint(0, 0), c.size / 2), Qt::red}}, Qt::white));
    auto combo = child<QComboBox>(dialog.get(), "combo_mode");
    auto model = qobject_cast<QStandardItemModel*>(combo->model());
    // Single rows of a combo box can be disabled only through its item model, and the cast gives
    // null if that model is of another type.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->item(3)->isEnabled(), c.pixel_allowed);
    // The preset must follow the mode: if only one of them were disabled, pixel tracing could
    // still be chosen through the other.
    auto preset = child<QListWidget>(dialog.get(), "list_presets")->item(2);
    EXPECT_EQ(preset->flags().testFlag(Qt::ItemIsEnabled), c.pixel_allowed);
}

// The limit holds for each side and includes 128 itself. 100 x 129 has 12900 pixels, fewer than
// the 16384 of 128 x 128, and is still refused, so it is not the area that counts.
INSTANTIATE_TEST_SUITE_P(Cases, TracePixelLimit, ::testing::Values(
    PixelCase{"Wide", QSize(200, 100), false},
    PixelCase{"Tall", QSize(100, 129), false},
    PixelCase{"AtTheLimit", QSize(128, 128), true}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceFixture, EveryPresetShowsItsPictureAtTheListsIconSize)
{
    open(filled(QSize(64, 64), {{QRect(0, 0, 32, 32), Qt::red}}, Qt::white));
    auto list = child<QListWidget>(dialog.get(), "list_presets");
    ASSERT_EQ(list->count(), 3);
    std::vector<QImage> pictures;
    for ( int row = 0; row < list->count(); row++ )
    {
        // The pixmap is asked for at the list's own icon size, so the size check below pins both
        // that setting and the picture drawn for it.
        QImage picture = list->item(row)->icon().pixmap(list->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull()) << list->item(row)->text().toStdString();
        EXPECT_EQ(picture.size(), QSize(128, 128));
        // Not blank: more than one colour in it.
        EXPECT_NE(picture.pixel(0, 0), picture.pixel(64, 100)) << list->item(row)->text().toStdString();
        // Comparing with the pictures collected so far covers each pair once, so no two presets
        // can share a picture.
        for ( const QImage& other : pictures )
            EXPECT_NE(picture, other);
        pictures.push_back(picture);
    }
}

TEST_F(TraceFixture, SmallImageWithFewColoursOpensOnPixelArtWithoutOutlines)
{
    open(filled(QSize(64, 64), {{QRect(0, 0, 32, 32), Qt::red}, {QRect(32, 32, 32, 32), Qt::blue}}, Qt::white));
    // No preset has been clicked: the dialog itself picked this row for a 64 x 64 image with three
    // colours.
    EXPECT_EQ(child<QListWidget>(dialog.get(), "list_presets")->currentRow(), 2);
    auto [result, bitmap] = frames();
    // Without this check an empty preview would pass, as the loop below would have nothing to look
    // at.
    ASSERT_FALSE(result->childItems().isEmpty());
    for ( QGraphicsItem* item : result->childItems() )
    {
        // Graphics items are not QObjects, so the cast is dynamic_cast. The pen is only available
        // from the shape base class on.
        auto shape = dynamic_cast<QAbstractGraphicsShapeItem*>(item);
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->pen().style(), Qt::NoPen);
    }
}

TEST_F(TraceFixture, SliderSplitsResultAndBitmap)
{
    open(filled(QSize(200, 100), {{QRect(0, 0, 100, 100), Qt::red}}, Qt::white));
    // QSlider emits this signal while a user drags the handle and not on setValue(), so the test
    // emits it directly. 37 percent of 200 is 74: the result gets the first 74 pixels and the
    // bitmap the other 126, with no gap or overlap.
    Q_EMIT child<QSlider>(dialog.get(), "preview_slider")->sliderMoved(37);
    auto [result, bitmap] = frames();
    EXPECT_EQ(result->rect(), QRectF(0, 0, 74, 100));
    EXPECT_EQ(bitmap->rect(), QRectF(74, 0, 126, 100));
}

TEST_F(TraceFixture, ColourListEditing)
{
    open(filled(QSize(32, 32), {{QRect(0, 0, 16, 16), Qt::red}}, Qt::white));
    advanced();
    set_colors({Qt::red, Qt::green, Qt::blue});
    auto list = child<QListWidget>(dialog.get(), "list_colors");
    auto count = child<QSpinBox>(dialog.get(), "spin_color_count");
    auto remove = child<QToolButton>(dialog.get(), "toolButton_2");
    // With no current row the remove button takes the last colour, here blue. With a current row
    // it takes that one, as the next removal shows.
    list->setCurrentRow(-1);
    remove->click();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(item_color(list, 1), QColor(Qt::green));
    EXPECT_EQ(count->value(), 2);
    list->setCurrentRow(0);
    remove->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(item_color(list, 0), QColor(Qt::green));
    // The first click removes the last remaining colour, and the second one meets an empty list
    // and must do nothing.
    remove->click();
    remove->click();
    EXPECT_EQ(list->count(), 0);
    child<QToolButton>(dialog.get(), "toolButton")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(item_color(list, 0), QColor(Qt::black));
    EXPECT_EQ(count->value(), 1);

    // Detecting with a count of 0 empties the list.
    count->setValue(0);
    child<QPushButton>(dialog.get(), "button_detect_colors")->click();
    EXPECT_EQ(list->count(), 0);
}

TEST_F(TraceFixture, RememberedAdvancedFaceOpensWithEdgePaletteAndRevertsToDefaults)
{
    // Written before open(), since the dialog reads the flag while it is being built. This
    // overrides the false set by the fixture.
    app::settings::set(internal, QStringLiteral("trace_dialog_button_advanced"), true);
    open(filled(QSize(40, 20), {{QRect(0, 0, 20, 20), Qt::red}, {QRect(20, 0, 20, 20), Qt::blue}}));
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "spin_min_area")->value(), 16);
    EXPECT_EQ(child<QDoubleSpinBox>(dialog.get(), "spin_smoothness")->value(), 75);
    EXPECT_EQ(child<QComboBox>(dialog.get(), "combo_mode")->currentIndex(), 1);
    auto list = child<QListWidget>(dialog.get(), "list_colors");
    // A set, because the order in which colours are detected does not matter here. The transparent
    // background must not add a colour. Both rgb() and qRgb() give full alpha, so the values can
    // be compared directly.
    QSet<QRgb> colors;
    for ( int row = 0; row < list->count(); row++ )
        colors.insert(item_color(list, row).rgb());
    EXPECT_EQ(colors, QSet<QRgb>({qRgb(255, 0, 0), qRgb(0, 0, 255)}));
    EXPECT_EQ(child<QSpinBox>(dialog.get(), "spin_color_count")->value(), list->count());

    auto tolerance = child<QSpinBox>(dialog.get(), "spin_tolerance");
    // The default is read from the settings, so the test does not depend on its value. Adding 7
    // makes sure the field really differs before the button resets it.
    int tolerance_default = app::settings::get_default<int>(internal, QStringLiteral("trace_dialog_spin_tolerance"));
    tolerance->setValue(tolerance_default + 7);
    child<QComboBox>(dialog.get(), "combo_mode")->setCurrentIndex(0);
    child<QPushButton>(dialog.get(), "button_defaults")->click();
    EXPECT_EQ(tolerance->value(), tolerance_default);
    EXPECT_EQ(child<QComboBox>(dialog.get(), "combo_mode")->currentIndex(), 1);
    dialog->reject();
}

TEST_F(TraceFixture, EnterDoesNotCloseTheDialog)
{
    open(filled(QSize(32, 32), {{QRect(0, 0, 16, 16), Qt::red}}, Qt::white));
    dialog->show();
    auto spin = child<QSpinBox>(dialog.get(), "spin_posterize");
    spin->setFocus();
    // The main Return key and the keypad's Enter have different key codes, and QDialog reacts to
    // both.
    for ( int key : {Qt::Key_Return, Qt::Key_Enter} )
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // A key press the spin box does not accept travels up to the dialog, where QDialog would
        // normally click the default button.
        QApplication::sendEvent(spin, &press);
    }
    EXPECT_TRUE(dialog->isVisible());
    // 0 is also the result of a rejected dialog, so it takes the visibility check above to show
    // that nothing closed it.
    EXPECT_EQ(dialog->result(), 0);
    dialog->reject();
}

TEST_F(TraceFixture, CancelStoresNothingAndOkStoresTheOptions)
{
    const QString key = QStringLiteral("trace_dialog_spin_tolerance");
    const QString algo = QStringLiteral("color_quantization_dialog_combo_algo");
    // -1 marks a setting with no stored value. Adding 30 to what was read gives a value that
    // differs from it in either case.
    int tolerance_before = app::settings::get<int>(internal, key, -1);
    int algo_before = app::settings::get<int>(internal, algo, -1);

    open(filled(QSize(32, 32), {{QRect(0, 0, 16, 16), Qt::red}}, Qt::white));
    child<QSpinBox>(dialog.get(), "spin_tolerance")->setValue(tolerance_before + 30);
    dialog->reject();
    EXPECT_EQ(app::settings::get<int>(internal, key, -1), tolerance_before);
    // A rejected dialog must leave no traced group behind, just as it stores no options.
    EXPECT_EQ(dialog->created(), nullptr);

    // The new dialog is built before the assignment destroys the rejected one. The document now
    // holds a second image node, and the dialog works on that one.
    dialog = std::make_unique<gui::TraceDialog>(add_image(filled(QSize(32, 32), {}, Qt::white)), nullptr);
    advanced();
    child<QSpinBox>(dialog.get(), "spin_tolerance")->setValue(tolerance_before + 30);
    // Searched before the options dialog is opened, so an empty result shows that the algorithm
    // box is not part of the trace dialog itself.
    auto quantize = dialog->findChildren<QComboBox*>(QStringLiteral("combo_algo"));
    // The quantisation dialog has no parent: reach it through the trace dialog's button.
    test::answer_modal<QDialog>([](QDialog* options) {
        child<QComboBox>(options, "combo_algo")->setCurrentIndex(0);
        options->accept();
    });
    // The answer is set up before this click because the click opens a modal dialog, which has to
    // be closed before the test can go on.
    child<QToolButton>(dialog.get(), "button_quantize_options")->click();
    EXPECT_TRUE(quantize.isEmpty());
    child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(app::settings::get<int>(internal, key, -1), tolerance_before + 30);
    EXPECT_EQ(app::settings::get<int>(internal, algo, -1), 0);
    EXPECT_TRUE(app::settings::get<bool>(internal, QStringLiteral("trace_dialog_button_advanced"), false));
    // Puts the previous algorithm back for the tests that follow. If none was stored, 2 is
    // written, as the -1 marker is no algorithm.
    app::settings::set(internal, algo, algo_before < 0 ? 2 : algo_before);
}

TEST_F(TraceFixture, OkIsOneUndoStepWithAGroupPerColour)
{
    open(filled(QSize(40, 20), {{QRect(0, 0, 20, 20), Qt::red}, {QRect(20, 0, 20, 20), Qt::blue}}));
    advanced();
    child<QComboBox>(dialog.get(), "combo_mode")->setCurrentIndex(1);
    set_colors({Qt::red, Qt::blue});
    // Taken after the dialog was opened and its options set, so the later comparison covers just
    // what Ok does to the document.
    QByteArray before = doc.native();
    child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->click();

    auto traced = qobject_cast<model::Group*>(dialog->created());
    ASSERT_TRUE(traced);
    EXPECT_EQ(traced->name.get(), "Traced pic");
    // The image node stays at index 0 and the traced group is inserted after it, not in its place.
    ASSERT_EQ(doc.composition->shapes.size(), 2);
    EXPECT_EQ(doc.composition->shapes[1], traced);
    QStringList names;
    for ( int i = 0; i < traced->shapes.size(); i++ )
        names.push_back(traced->shapes[i]->name.get());
    // Sorting makes the check independent of the order in which the colours were traced. Each
    // child group is named after its colour.
    names.sort();
    EXPECT_EQ(names, QStringList({"#0000ff", "#ff0000"}));
    ASSERT_EQ(doc.document->undo_stack().count(), 1);

    QByteArray after = doc.native();
    doc.document->undo_stack().undo();
    EXPECT_EQ(doc.native(), before);
    doc.document->undo_stack().redo();
    EXPECT_EQ(doc.native(), after);
}

/// Closed curves potrace's own command finds in @p image (opaque pixels black) with @p turdsize.
int potrace_curves(const QImage& image, int turdsize)
{
    // The directory and the bitmap in it are deleted on return, so the process has to finish
    // within this function.
    QTemporaryDir dir;
    QString pbm = dir.filePath("in.pbm");
    QImage mono(image.size(), QImage::Format_Mono);
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            mono.setPixel(x, y, qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0);
    // The pixels are indices, and the table makes index 1 black. Potrace traces the black part of
    // a bitmap, so the opaque pixels are what gets traced.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    if ( !mono.save(pbm, "PBM") )
        return -1;
    QProcess potrace;
    // With --flat the SVG holds the whole image as a single path, and -o - sends it to standard
    // output. The value after -t is the size up to which specks are dropped.
    potrace.start(QStringLiteral("potrace"), {"-b", "svg", "--flat", "-t", QString::number(turdsize), "-o", "-", pbm});
    if ( !potrace.waitForFinished(60000) || potrace.exitCode() != 0 )
        return -1;
    // Each closed curve ends with a z command, so counting that letter counts the curves. Counting
    // starts at the first path, so letters in the header do not add to the number. No path at all
    // means 0 curves.
    QByteArray svg = potrace.readAllStandardOutput();
    int start = svg.indexOf("<path");
    return start < 0 ? 0 : int(svg.mid(start).count('z') + svg.mid(start).count('Z'));
}

struct CurveCase
{
    const char* name;
    QImage image;
    int min_area;
};

class TracePotrace : public TraceFixture, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(TracePotrace, FindsAsManyCurvesAsPotrace)
{
    if ( QStandardPaths::findExecutable(QStringLiteral("potrace")).isEmpty() )
        GTEST_SKIP() << "the potrace command is not installed";
    const CurveCase& c = GetParam();
    int expected = potrace_curves(c.image, c.min_area);
    // Stops on -1, when the command failed, and on 0, when a comparison would prove nothing.
    ASSERT_GT(expected, 0);

    open(c.image);
    advanced();
    child<QComboBox>(dialog.get(), "combo_mode")->setCurrentIndex(0);
    // The same number went to potrace as its speck size, so both sides drop the same small areas.
    child<QSpinBox>(dialog.get(), "spin_min_area")->setValue(c.min_area);
    child<QDialogButtonBox>(dialog.get(), "buttonBox")->button(QDialogButtonBox::Ok)->click();
    auto traced = qobject_cast<model::Group*>(dialog->created());
    ASSERT_TRUE(traced);
    int paths = 0;
    // Only Path children are counted; a child of another type makes the cast null and adds 0.
    for ( int i = 0; i < traced->shapes.size(); i++ )
        paths += qobject_cast<model::Path*>(traced->shapes[i]) != nullptr;
    EXPECT_EQ(paths, expected);
}

// Five outlines in all: the 10 x 10 square, the outside and the hole of the ring, and two specks
// of 1 and 9 pixels. A minimum of 2 drops the single pixel, and a minimum of 0 keeps it.
QImage ring_and_specks()
{
    QImage image = filled(QSize(60, 40), {{QRect(5, 5, 10, 10), Qt::black}, {QRect(20, 5, 30, 30), Qt::black},
                                          {QRect(52, 30, 1, 1), Qt::black}, {QRect(54, 2, 3, 3), Qt::black}});
    QPainter painter(&image);
    // Painting transparent over black in the normal mode would change nothing. Clear mode erases
    // the pixels and so cuts the hole.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(27, 12, 16, 16), Qt::transparent);
    return image;
}

// Three circles around the same centre, 24,24: a disc 40 wide, a hole 20 wide and a disc 8 wide
// inside the hole. This gives curves nested three deep. Drawing without antialiasing leaves pixels
// either opaque or transparent, so the alpha threshold of 128 has no borderline cases.
QImage disc()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(4, 4, 40, 40));
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawEllipse(QRect(14, 14, 20, 20));
    // Back to normal painting, as the inner disc would otherwise be erased from an area that is
    // already empty.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawEllipse(QRect(20, 20, 8, 8));
    return image;
}

INSTANTIATE_TEST_SUITE_P(Cases, TracePotrace, ::testing::Values(
    CurveCase{"SquaresRingAndSpecks", ring_and_specks(), 2},
    CurveCase{"SpecksKeptWithoutMinimum", ring_and_specks(), 0},
    CurveCase{"NestedDiscs", disc(), 4}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
