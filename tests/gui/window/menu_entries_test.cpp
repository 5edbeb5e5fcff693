// Menu entries that edit the document or build menus at run time: the new-modifier
// entries, adding an image, cleaning up assets, text on a path, the template entries
// and the debug menu's scene dump.

#include <QInputDialog>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "model/assets/bitmap.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/text_shape.hpp"
#include "editing_fixture.hpp"

using namespace orvanth;

namespace {

// Triggers entries of the window's menus and checks what they do to the document, the undo stack,
// the status bar and the warning shown to the user. The window, the document and the temporary
// folder come from the editing fixture. Dialogs that an entry opens are answered by callbacks
// passed to with_dialogs, and an empty list stands for cancelling. The debug menu test stands
// apart: it builds its own window and reads Qt's message output.
class MenuEntries : public test::EditingFixture
{
protected:
    QString status_text() const { return window->statusBar()->currentMessage(); }

    // The text is set while the shape is still outside the document; after that the list owns it
    // and the returned pointer is borrowed. Taking the list as a parameter lets a test place the
    // text in the composition or deep inside groups.
    model::TextShape* add_text(model::ShapeListProperty& shapes)
    {
        auto text = std::make_unique<model::TextShape>(document);
        text->text.set(QStringLiteral("Along"));
        return static_cast<model::TextShape*>(shapes.insert(std::move(text)));
    }
};

// text serves twice: it is the label of the entry and the end of its undo text, as in "Create
// Repeater".
struct ModifierCase
{
    const char* action;
    const char* text;
    const QMetaObject* type;
};

void PrintTo(const ModifierCase& c, std::ostream* os) { *os << c.action; }

class ModifierEntry : public MenuEntries, public ::testing::WithParamInterface<ModifierCase>
{
};

TEST_P(ModifierEntry, AddsItsModifierAboveTheCurrentShapeInOneStep)
{
    const ModifierCase& c = GetParam();
    model::Rect* rect = add_rect(comp->shapes, {10, 10, 40, 40});
    model::Group* group = group_of(rect);
    // The rectangle is current and not its group, so the modifier has to find its way into the
    // group's list.
    window->set_current_document_node(rect);
    // Drops whatever adding and grouping the rectangle pushed, so only the action's own entry is
    // counted.
    document->undo_stack().clear();

    QAction* entry = action(c.action);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), c.text);
    // Both the layer menu and the layer dock's add button offer it, after the form's entries.
    auto menu = child<QMenu>("menu_new_layer");
    EXPECT_TRUE(menu->actions().contains(entry));
    EXPECT_GT(menu->actions().indexOf(entry), menu->actions().indexOf(action("action_new_stroke")));
    // The button shares the very same menu object, so an entry added to one shows up in both.
    EXPECT_EQ(child<QToolButton>("btn_layer_add")->menu(), menu);

    model::VisualNode* current = nullptr;
    expect_one_step(QStringLiteral("Create %1").arg(c.text), [&] {
        entry->trigger();
        current = window->current_document_node();
    });
    // The fill is at 0 and the rectangle at 1, so a modifier directly above the rectangle is at 2.
    ASSERT_EQ(group->shapes.size(), 3);
    // Comparing the meta objects demands exactly this class, where qobject_cast would also accept
    // a derived one.
    EXPECT_EQ(group->shapes[2]->metaObject(), c.type);
    EXPECT_EQ(current, group->shapes[2]);
}

// No naming function is passed, so GoogleTest numbers these cases and the action's name shows up
// through PrintTo.
INSTANTIATE_TEST_SUITE_P(Window, ModifierEntry, ::testing::Values(
    ModifierCase{"action_new_repeater", "Repeater", &model::Repeater::staticMetaObject},
    ModifierCase{"action_new_trim", "Trim Path", &model::Trim::staticMetaObject},
    ModifierCase{"action_new_inflatedeflate", "Inflate and Deflate", &model::InflateDeflate::staticMetaObject},
    ModifierCase{"action_new_roundcorners", "Round Corners", &model::RoundCorners::staticMetaObject},
    ModifierCase{"action_new_offsetpath", "Offset Path", &model::OffsetPath::staticMetaObject},
    ModifierCase{"action_new_zigzag", "Zig Zag", &model::ZigZag::staticMetaObject}
));

TEST_F(MenuEntries, AddImageLinksThePictureAsAnImageCoveringItsSizeOnTop)
{
    add_rect(comp->shapes, {10, 10, 40, 40});
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The name has two dots so that the check below can tell where it is cut: the image is called
    // "sky", the part before the first dot, and not "sky.part".
    const QString file = folder.filePath(QStringLiteral("sky.part.png"));
    ASSERT_TRUE(picture.save(file));
    // The current node is inside a group: the image still goes on top of the composition.
    window->set_current_document_node(rect_in(static_cast<model::Group*>(comp->shapes[0])));

    model::VisualNode* current = nullptr;
    QStringList dialogs;
    expect_one_step(QStringLiteral("Import Image"), [&] {
        dialogs = test::with_dialogs([&] { action("action_import_image")->trigger(); }, {choose_file(file)});
        current = window->current_document_node();
    });
    EXPECT_EQ(dialogs, QStringList{"Import Image"});
    ASSERT_EQ(document->assets()->images->values.size(), 1);
    model::Bitmap* bitmap = document->assets()->images->values[0];
    // The picture is linked to its file, not stored in the document.
    EXPECT_FALSE(bitmap->embedded());
    EXPECT_EQ(bitmap->get_image().size(), QSize(40, 30));
    // The group with the rectangle stays at 0 and the image comes in at 1, the top of the
    // composition.
    ASSERT_EQ(comp->shapes.size(), 2);
    auto image = qobject_cast<model::Image*>(comp->shapes[1]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.get(), bitmap);
    EXPECT_EQ(image->name.get(), "sky");
    // Half of 40 x 30 is 20, 15. As anchor and position are equal, the image's corner lies at the
    // origin and it covers 0 to 40 by 0 to 30.
    EXPECT_EQ(image->transform->anchor_point.get(), QPointF(20, 15));
    EXPECT_EQ(image->transform->position.get(), QPointF(20, 15));
    EXPECT_EQ(current, image);
    // The folder of the chosen file is remembered, not the file itself.
    EXPECT_EQ(app::settings::get<QString>(QStringLiteral("open_save"), QStringLiteral("import_path"), {}),
              folder.path());
}

TEST_F(MenuEntries, AddImageOfAFileThatIsNoPictureWarnsAndChangesNothing)
{
    const QString file = folder.filePath(QStringLiteral("notes.png"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The extension promises a picture but the content is plain text, so the failure comes from
    // reading the file and not from its name.
    text.write("not a picture");
    text.close();
    // Comparing the whole document also catches changes that leave no undo entry, such as an
    // unused bitmap among the assets.
    const QByteArray before = native();

    test::with_dialogs([&] { action("action_import_image")->trigger(); }, {choose_file(file)});
    EXPECT_EQ(message_text(), "Could not import image");
    EXPECT_EQ(document->undo_stack().count(), 0);
    EXPECT_EQ(native(), before);

    // Cancelled: no warning, nothing added.
    test::with_dialogs([&] { action("action_import_image")->trigger(); }, {});
    EXPECT_EQ(document->undo_stack().count(), 0);
    EXPECT_EQ(native(), before);
}

TEST_F(MenuEntries, CleanupRemovesWhatNothingUsesInOneStep)
{
    model::Assets* assets = document->assets();
    model::Rect* rect = add_rect(comp->shapes, {10, 10, 40, 40});
    auto fill = static_cast<model::Fill*>(fill_in(group_of(rect)));
    model::NamedColor* used = assets->add_color(Qt::green, QStringLiteral("used"));
    // This reference from the fill is all that sets the green colour apart from the yellow one
    // below.
    fill->use.set_ref(used);
    assets->add_color(Qt::yellow, QStringLiteral("unused"));
    // A gradient nobody draws with, and the stops only it uses.
    model::Gradient* gradient = assets->add_gradient();
    // The stops do have a user, but only the gradient, which is unused itself. Cleanup has to
    // remove both in one run.
    gradient->colors.set_ref(assets->add_gradient_colors());
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    assets->add_image(picture);
    document->undo_stack().clear();

    expect_one_step(QStringLiteral("Cleanup Document"), [&] { action("action_document_cleanup")->trigger(); });
    // The yellow colour, the gradient, its stops and the image make 4.
    EXPECT_EQ(status_text(), "Removed 4 assets");
    ASSERT_EQ(assets->colors->values.size(), 1);
    EXPECT_EQ(assets->colors->values[0], used);
    EXPECT_EQ(assets->gradients->values.size(), 0);
    EXPECT_EQ(assets->gradient_colors->values.size(), 0);
    EXPECT_EQ(assets->images->values.size(), 0);

    // A clean document: the count says so and no step is left behind.
    action("action_document_cleanup")->trigger();
    EXPECT_EQ(status_text(), "Removed 0 assets");
    // Still the one entry from the first run.
    EXPECT_EQ(document->undo_stack().count(), 1);
}

TEST_F(MenuEntries, PutOnPathTakesTextsAndTextGroupsOntoTheOtherShape)
{
    model::TextShape* loose = add_text(comp->shapes);
    auto holder = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(document)));
    // A group inside a group: the text in it is found only if the search goes down more than one
    // level.
    auto inner = static_cast<model::Group*>(holder->shapes.insert(std::make_unique<model::Group>(document)));
    model::TextShape* nested = add_text(inner->shapes);
    auto star = static_cast<model::PolyStar*>(comp->shapes.insert(std::make_unique<model::PolyStar>(document)));
    document->undo_stack().clear();

    // Only texts: nothing to follow.
    window->set_selection({loose, holder});
    action("action_text_put_on_path")->trigger();
    EXPECT_EQ(document->undo_stack().count(), 0);

    // The star is the one selected node that is neither a text nor a group holding one, so it
    // becomes the path for the others.
    window->set_selection({loose, holder, star});
    expect_one_step(QStringLiteral("Put text on path"), [&] { action("action_text_put_on_path")->trigger(); });
    EXPECT_EQ(loose->path.get(), star);
    EXPECT_EQ(nested->path.get(), star);

    // Selecting the outer group is enough to free the text inside it, while the loose text, not
    // selected, keeps its path.
    window->set_selection({holder});
    expect_one_step(QStringLiteral("Remove text from path"),
                    [&] { action("action_text_remove_from_path")->trigger(); });
    EXPECT_EQ(nested->path.get(), nullptr);
    EXPECT_EQ(loose->path.get(), star);

    // Nothing selected holds text: no step.
    window->set_selection({star});
    // The steps above already left entries, so the test compares with the current count instead of
    // 0.
    int count = document->undo_stack().count();
    action("action_text_remove_from_path")->trigger();
    EXPECT_EQ(document->undo_stack().count(), count);
}

TEST_F(MenuEntries, SaveAsTemplateThatCannotBeSavedWarnsAndKeepsTheName)
{
    comp->name.set(QStringLiteral("Poster"));
    document->undo_stack().clear();
    auto type_name = [](const QString& name) {
        return [name](QWidget* modal) {
            if ( auto input = qobject_cast<QInputDialog*>(modal) )
            {
                // The prompt must come up filled with the composition's name. The check sits in
                // the callback because the dialog exists only while it runs.
                EXPECT_EQ(input->textValue(), "Poster");
                input->setTextValue(name);
                input->accept();
            }
        };
    };

    // Cancelled: nothing is tried.
    EXPECT_EQ(test::with_dialogs([&] { action("action_save_as_template")->trigger(); }, {}),
              QStringList{"Save as Template"});
    // Has to be checked before the second attempt, whose warning would otherwise be mistaken for
    // one from the cancelled prompt.
    EXPECT_EQ(message_text(), QString());

    // The tests' registry has nowhere to write.
    test::with_dialogs([&] { action("action_save_as_template")->trigger(); }, {type_name("Flyer")});
    EXPECT_EQ(message_text(), "Could not save template");
    // The typed "Flyer" was meant for the template: after the failure neither the name nor an undo
    // entry may show it.
    EXPECT_EQ(comp->name.get(), "Poster");
    EXPECT_EQ(document->undo_stack().count(), 0);
}

TEST(DebugMenu, DebugSceneDumpsTheCanvasScene)
{
    test::prepare_window_environment();
    gui::OrvanthWindow window(false, true);
    QAction* entry = nullptr;
    // The entry is looked up by its menu's title and its own text. If several matched, the last
    // one would be used.
    for ( QMenu* menu : window.findChildren<QMenu*>() )
        if ( menu->title() == "Canvas" )
            for ( QAction* action : menu->actions() )
                if ( action->text() == "Debug Scene" )
                    entry = action;
    ASSERT_NE(entry, nullptr);

    // Static because Qt takes the handler as a plain function pointer: the lambda can't capture
    // anything but can reach a static. It outlives the test, so it is emptied first in case the
    // test runs again in the same process.
    static QStringList printed;
    printed.clear();
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        printed.push_back(text);
    });
    entry->trigger();
    // The handler applies to the whole process, so the previous one is put back before the check,
    // and later messages don't end up in the list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(printed.contains("== Scene ==")) << printed.join('\n').toStdString();
}

} // namespace
