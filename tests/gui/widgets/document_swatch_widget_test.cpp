// The swatch panel: the cells and the document's named colours mirror each other.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QSignalSpy>
#include <QTimer>

#include "huebench/color_palette_model.hpp"

#include "gui/widgets/document_swatch_widget.hpp"
#include "huebench/swatch.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "style_panel_fixture.hpp"

using orvanth::gui::DocumentSwatchWidget;
namespace model = orvanth::model;

namespace {

// Binds a panel to a document with five named colours. Tests edit either the cells or the document
// and check that the other side follows, and they count undo steps from an empty stack.
class DocumentSwatchWidgetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The spies record the signals' style pointers as variants.
        qRegisterMetaType<model::BrushStyle*>();
        // The order matters: tests address these colours by index, from red at 0 to magenta at 4.
        for ( QColor color : {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta} )
            doc.document.assets()->add_color(color);
        // Clearing comes before binding, so a step pushed by the binding itself would show up in
        // the count.
        doc.stack().clear();
        panel.set_document(&doc.document);
    }

    // The live palette inside the panel's swatch, not a copy: changing it acts as an edit of the
    // cells.
    huebench::ColorPalette& cells() { return panel.findChild<huebench::Swatch*>("swatch")->palette(); }
    // A snapshot of the document's colours in list order. It is rebuilt on each call, so indices
    // are valid only until the next insertion or removal.
    QList<model::NamedColor*> named() const
    {
        QList<model::NamedColor*> list;
        for ( const auto& color : doc.document.assets()->colors->values )
            list.push_back(color.get());
        return list;
    }

    /// The cells show the document's colours, in order.
    void expect_mirrored()
    {
        // A differing count ends this helper at once, which keeps the loop from indexing past the
        // end of the shorter list.
        ASSERT_EQ(cells().count(), int(named().size()));
        for ( int i = 0; i < cells().count(); i++ )
            EXPECT_EQ(cells().colorAt(i), named()[i]->color.get()) << "cell " << i;
    }

    // Declared before the panel, so the panel is destroyed first and never outlives the document
    // it is bound to.
    orvanth::test::StyledDocument doc;
    DocumentSwatchWidget panel;
};

TEST_F(DocumentSwatchWidgetTest, BindingShowsTheDocumentColours)
{
    expect_mirrored();
    EXPECT_EQ(doc.stack().count(), 0);
}

TEST_F(DocumentSwatchWidgetTest, AddedColourIsCreatedAndOfferedForLinking)
{
    // The signal carries the new colour as a style pointer, letting a listener link shapes to the
    // very object that was just created.
    QSignalSpy link(&panel, &DocumentSwatchWidget::current_color_def);
    panel.add_new_color(Qt::yellow);
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_TRUE(doc.stack().text(0).startsWith("Create "));
    ASSERT_EQ(link.count(), 1);
    EXPECT_EQ(link.at(0).at(0).value<model::BrushStyle*>(), named().back());
    EXPECT_EQ(named().back()->color.get(), QColor(Qt::yellow));
    expect_mirrored();
}

TEST_F(DocumentSwatchWidgetTest, CellInsertedInTheMiddleLandsThereInTheDocument)
{
    // Green moves from index 1 to 2. The later edit of cell 2 must therefore reach green and leave
    // the inserted yellow alone, which a mapping kept from before the insertion would get wrong.
    cells().insertColor(1, Qt::yellow, "Sun");
    ASSERT_EQ(named().size(), 6);
    EXPECT_EQ(named()[1]->color.get(), QColor(Qt::yellow));
    EXPECT_EQ(named()[1]->name.get(), "Sun");
    expect_mirrored();

    // An edit of a later cell reaches the colour that cell shows.
    cells().setColorAt(2, Qt::white, "Snow");
    EXPECT_EQ(named()[2]->color.get(), QColor(Qt::white));
    EXPECT_EQ(named()[1]->color.get(), QColor(Qt::yellow));
}

TEST_F(DocumentSwatchWidgetTest, UndoingARemovalPutsTheColourBackInBothPlaces)
{
    model::NamedColor* third = named()[2];
    cells().eraseColor(2);
    ASSERT_EQ(named().size(), 4);
    expect_mirrored();
    doc.stack().undo();
    ASSERT_EQ(named().size(), 5);
    // The same object returns, not an equal copy, so pointers to it remain meaningful across
    // removal and undo.
    EXPECT_EQ(named()[2], third);
    expect_mirrored();
    // Undo puts the cell back too, and that change of the swatch must not be taken for a user edit
    // and pushed as a second step.
    EXPECT_EQ(doc.stack().count(), 1);
}

TEST_F(DocumentSwatchWidgetTest, RemovingAColourInUseUnlinksItsUsersKeepingTheirLook)
{
    model::NamedColor* red = named()[0];
    doc.fills[0]->use.set_ref(red);
    // The fill's own colour differs from the linked one. It can only end up red if the removal
    // copies the named colour into the fill before unlinking it.
    doc.fills[0]->color.set(Qt::black);
    const QByteArray before = doc.bytes();

    cells().eraseColor(0);
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.fills[0]->use.get(), nullptr);
    EXPECT_EQ(doc.fills[0]->color.get(), QColor(Qt::red));
    doc.stack().undo();
    EXPECT_EQ(doc.fills[0]->use.get(), red);
    // The bytes match the state before the removal, so undo also restores the black that the
    // copied red had replaced.
    EXPECT_EQ(doc.bytes(), before);
}

TEST_F(DocumentSwatchWidgetTest, GatheringMakesOneColourPerKeyInOneStep)
{
    // set() pushes no step, so the stack stays empty through the preparation below and the single
    // step counted later is that of generate().
    doc.stack().clear();
    for ( auto& color : doc.document.assets()->colors->values )
        color->color.set(Qt::black);
    // Two fills share opaque red and must share one new colour. The stroke's red has alpha 0x80,
    // which makes it a different key and gives it a colour of its own.
    doc.fills[0]->color.set(QColor("#ff0000"));
    doc.fills[1]->color.set(QColor("#ff0000"));
    doc.fills[2]->locked.set(true);
    doc.strokes[0]->color.set(QColor("#80ff0000"));
    doc.strokes[1]->use.set_ref(named()[0]);
    const int colours = int(named().size());

    panel.generate();
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Gather Document Swatch");
    auto red = qobject_cast<model::NamedColor*>(doc.fills[0]->use.get());
    ASSERT_TRUE(red);
    EXPECT_EQ(red->color.get().name(QColor::HexArgb), "#ffff0000");
    EXPECT_EQ(doc.fills[1]->use.get(), red);
    auto translucent = qobject_cast<model::NamedColor*>(doc.strokes[0]->use.get());
    ASSERT_TRUE(translucent);
    EXPECT_EQ(translucent->color.get().name(QColor::HexArgb), "#80ff0000");
    // The locked fill and the already linked stroke are left alone; the unlinked black
    // strokes reuse the existing black colour.
    EXPECT_EQ(doc.fills[2]->use.get(), nullptr);
    EXPECT_EQ(doc.strokes[1]->use.get(), named()[0]);
    // All five existing colours are black. Among equal keys the last one is used, hence index 4.
    EXPECT_EQ(doc.strokes[2]->use.get(), named()[4]);
    // One opaque red and one translucent red are added: 5 becomes 7.
    EXPECT_EQ(int(named().size()), colours + 2);
    expect_mirrored();
}

TEST_F(DocumentSwatchWidgetTest, ClickLinksFillShiftClickStrokeClearCellUnlinks)
{
    QSignalSpy fill(&panel, &DocumentSwatchWidget::current_color_def);
    QSignalSpy stroke(&panel, &DocumentSwatchWidget::secondary_color_def);
    panel.swatch_link(1, Qt::NoModifier);
    panel.swatch_link(3, Qt::ShiftModifier);
    // Index -1 stands for the clear cell. It emits the fill signal with a null style, so listeners
    // receive a request to unlink.
    panel.swatch_link(-1, Qt::NoModifier);
    ASSERT_EQ(fill.count(), 2);
    ASSERT_EQ(stroke.count(), 1);
    EXPECT_EQ(fill.at(0).at(0).value<model::BrushStyle*>(), named()[1]);
    EXPECT_EQ(stroke.at(0).at(0).value<model::BrushStyle*>(), named()[3]);
    EXPECT_EQ(fill.at(1).at(0).value<model::BrushStyle*>(), nullptr);
}

TEST_F(DocumentSwatchWidgetTest, WithoutADocumentCellsStayInTheSwatch)
{
    panel.set_document(nullptr);
    // With no document bound the cell is added to the swatch alone: the document keeps its five
    // colours and no step is pushed.
    cells().appendColor(Qt::yellow);
    EXPECT_EQ(named().size(), 5);
    EXPECT_EQ(doc.stack().count(), 0);
}

TEST_F(DocumentSwatchWidgetTest, LoadingAPaletteReplacesTheColoursInOneStepKeepingTheirUsersLook)
{
    huebench::ColorPaletteModel palettes;
    huebench::ColorPalette loaded;
    loaded.setName("Sea");
    loaded.appendColor(Qt::darkBlue, "Deep");
    loaded.appendColor(QColor("#ff0000"), "Red");
    palettes.addPalette(loaded, false);
    panel.set_palette_model(&palettes);
    // One fill is linked to green, which loading removes. Another is an unlinked red equal to a
    // loaded colour, so both the unlinking and the matching are exercised.
    doc.fills[0]->use.set_ref(named()[1]);
    doc.fills[1]->color.set(QColor("#ff0000"));
    const QByteArray before = doc.bytes();

    // Ticks "Link shapes with matching colors" and accepts; "Remove existing colors" is ticked already.
    QTimer::singleShot(0, [] {
        // open() blocks in a modal dialog, so this runs from the dialog's own event loop. It was
        // queued before open() was called, as nothing after that call runs until the dialog
        // closes.
        auto dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        for ( auto box : dialog->findChildren<QCheckBox*>() )
        {
            if ( box->text() == "Link shapes with matching colors" )
                box->setChecked(true);
        }
        dialog->accept();
    });
    panel.open();

    // Removing five colours, adding two and relinking the fills count as one step, so a single
    // undo restores the exact bytes.
    ASSERT_EQ(doc.stack().count(), 1);
    EXPECT_EQ(doc.stack().text(0), "Load Palette");
    ASSERT_EQ(named().size(), 2);
    EXPECT_EQ(named()[0]->name.get(), "Deep");
    expect_mirrored();
    // The fill linked to a removed colour keeps its look; the red fill links to the loaded red.
    EXPECT_EQ(doc.fills[0]->use.get(), nullptr);
    // The green of the removed colour was copied into the fill when its link was dropped.
    EXPECT_EQ(doc.fills[0]->color.get(), QColor(Qt::green));
    EXPECT_EQ(doc.fills[1]->use.get(), named()[1]);
    doc.stack().undo();
    EXPECT_EQ(doc.bytes(), before);
    expect_mirrored();
}

} // namespace
