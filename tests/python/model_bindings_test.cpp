/*
 * Runs short scripts against live documents and compares two views of the result: what the script
 * sees, through eval and error_of, and what the C++ model and its undo stack hold. The base
 * fixture exposes two documents with a composition each, so a test can tell the script's own
 * document from a foreign one. Set-up inserts objects straight into the model, which pushes no
 * undo step, so step counts start at zero. KeyframeBindings builds on this with a rectangle that
 * already has two position keyframes. After each test the script's globals are dropped while both
 * documents are still alive.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QUndoStack>

#include "io/rive/rive_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "app/scripting/python/register_method.hpp"
#include "model/animation/animated_position.hpp"
#include "python_module_test.hpp"

using namespace orvanth;
using orvanth::test::PythonModuleTest;

namespace {

class ModelBindings : public PythonModuleTest
{
protected:
    void SetUp() override
    {
        PythonModuleTest::SetUp();
        composition = add_composition(document);
        other_composition = add_composition(other);
        // The shapes import comes last, so Rect in these scripts is the shape class, whose
        // constructor takes a document, and not a rectangle made of four numbers.
        run(QStringLiteral("from orvanth.model import *\nfrom orvanth.model.shapes import *"));
        context->expose(QStringLiteral("doc"), QVariant::fromValue<QObject*>(&document));
        context->expose(QStringLiteral("comp"), QVariant::fromValue<QObject*>(composition));
        context->expose(QStringLiteral("doc2"), QVariant::fromValue<QObject*>(&other));
        context->expose(QStringLiteral("comp2"), QVariant::fromValue<QObject*>(other_composition));
    }

    // The names are gathered into a list first, because deleting from globals() while iterating
    // over it would raise. Names with a leading double underscore stay, among them the builtins
    // that the following __import__ needs. The collection then frees objects caught in reference
    // cycles. Both documents are fixture members and are destroyed only after this method has
    // returned.
    void TearDown() override
    {
        // Scripts' references go before the documents they point into.
        run(QStringLiteral("for k in [k for k in globals() if not k.startswith('__')]: del globals()[k]\n"
                           "__import__('gc').collect()"));
        PythonModuleTest::TearDown();
    }

    // Ownership moves into the document's list through the unique_ptr. The raw pointer that comes
    // back is borrowed and stays valid only while the document keeps the composition.
    static model::Composition* add_composition(model::Document& doc)
    {
        return doc.assets()->compositions->values.insert(std::make_unique<model::Composition>(&doc));
    }

    QUndoStack& undo() { return document.undo_stack(); }

    model::Document document;
    model::Document other;
    // Borrowed from the documents above, which own the compositions.
    model::Composition* composition = nullptr;
    model::Composition* other_composition = nullptr;
};

TEST_F(ModelBindings, AShapeAddedByNameIsOneUndoStep)
{
    run(QStringLiteral("r = comp.add_shape('Rect')"));
    EXPECT_EQ(eval("type(r).__name__"), QStringLiteral("'Rect'"));
    ASSERT_EQ(composition->shapes.size(), 1);
    EXPECT_EQ(undo().count(), 1);
    // The step's text quotes the name the shape was given on creation. The check after this one
    // makes sure that name is not empty, since two empty names would match as well.
    EXPECT_EQ(undo().text(0), QStringLiteral("Create ") + composition->shapes[0]->name.get());
    EXPECT_FALSE(composition->shapes[0]->name.get().isEmpty());
    undo().undo();
    EXPECT_EQ(composition->shapes.size(), 0);
}

TEST_F(ModelBindings, TheIndexPlacesTheShape)
{
    // The first call has no index and gives [Rect]. Index 0 puts the ellipse in front, giving
    // [Ellipse, Rect]. Index 99 lies past the end and is taken as an append, giving [Ellipse,
    // Rect, Rect]. The last call also shows that the class itself is accepted in place of its
    // name.
    run(QStringLiteral("a = comp.add_shape('Rect')\nb = comp.add_shape('Ellipse', 0)\nc = comp.add_shape(Rect, 99)"));
    ASSERT_EQ(composition->shapes.size(), 3);
    EXPECT_EQ(eval("[type(s).__name__ for s in (a, b, c)]"), QStringLiteral("['Rect', 'Ellipse', 'Rect']"));
    EXPECT_EQ(composition->shapes[0]->type_name_human(), QStringLiteral("Ellipse"));
    // The test is for identity, not equality: reading a shape back from the list must give the
    // same Python object that add_shape returned.
    EXPECT_EQ(eval("comp.shapes[2] is c"), QStringLiteral("True"));
}

TEST_F(ModelBindings, NamesThatAreNoShapesAddNothing)
{
    // NamedColor is a model class but no shape, and Nope is no class at all; both give None
    // without an undo step. None as the argument is treated differently and raises.
    EXPECT_EQ(eval("(comp.add_shape('NamedColor'), comp.add_shape('Nope'))"), QStringLiteral("(None, None)"));
    EXPECT_EQ(undo().count(), 0);
    EXPECT_TRUE(error_of("comp.add_shape(None)").startsWith(QStringLiteral("AttributeError")));
}

TEST_F(ModelBindings, AClonedShapeJoinsTheOwnersDocumentWithAnIdentityOfItsOwn)
{
    // Passing an instance adds a clone, so free stays with the script and with doc2. The clone
    // takes the name along but gets its own uuid and the document of the composition it joins.
    // Renaming the original afterwards must not reach it.
    run(QStringLiteral("free = Rect(doc2)\nfree.name = 'mine'\ncopy = comp.add_shape(free)"));
    ASSERT_EQ(composition->shapes.size(), 1);
    model::ShapeElement* copy = composition->shapes[0];
    EXPECT_EQ(copy->document(), &document);
    EXPECT_EQ(copy->name.get(), QStringLiteral("mine"));
    EXPECT_EQ(eval("copy.uuid == free.uuid"), QStringLiteral("False"));
    run(QStringLiteral("free.name = 'changed'"));
    EXPECT_EQ(copy->name.get(), QStringLiteral("mine"));

    // A shape that already sits in another document's composition gets a new uuid too, and lands
    // at index 1 behind the first clone.
    run(QStringLiteral("theirs = comp2.add_shape('Rect')\nmoved = comp.add_shape(theirs)"));
    EXPECT_EQ(eval("moved.uuid == theirs.uuid"), QStringLiteral("False"));
    EXPECT_EQ(composition->shapes[1]->document(), &document);
}

TEST_F(ModelBindings, ConstructorsNeedADocument)
{
    // This is pybind11's own message for a factory that returns a null pointer, so a missing
    // document stops construction and the script never holds a shape without one.
    EXPECT_TRUE(error_of("Rect(None)").startsWith(QStringLiteral("TypeError: pybind11::init(): factory function returned nullptr")));
    EXPECT_EQ(eval("type(Layer(doc).add_shape).__name__"), QStringLiteral("'method'"));
}

TEST_F(ModelBindings, StretchingTimeIsUndoableAndIgnoresFactorsNotAboveZero)
{
    // The insertion bypasses the undo stack, and the composition owns the rectangle from here on;
    // rect is only borrowed.
    auto rect = static_cast<model::Rect*>(composition->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->position.set_keyframe(10, QPointF(1, 1));
    rect->position.set_keyframe(20, QPointF(2, 2));
    context->expose(QStringLiteral("r"), QVariant::fromValue<QObject*>(rect));

    // Doubling moves the second keyframe from time 20 to 40, and a single undo brings it back to
    // 20.
    run(QStringLiteral("r.stretch_time(2)"));
    EXPECT_EQ(rect->position.keyframe(1)->time(), 40);
    undo().undo();
    EXPECT_EQ(rect->position.keyframe(1)->time(), 20);

    int steps = undo().count();
    // Zero and negative factors are the plain cases. NaN compares false with everything, so a
    // check for "not above zero" has to be written to catch it. Infinity and 1e-320 are both above
    // zero and still have to be ignored: the reciprocal of 1e-320 is too large for a double and
    // becomes infinite.
    run(QStringLiteral("r.stretch_time(0)\nr.stretch_time(-1)\nr.stretch_time(float('nan'))\ndoc.stretch_time(0)\n"
                       "r.stretch_time(float('inf'))\ndoc.stretch_time(1e-320)"));
    EXPECT_EQ(undo().count(), steps);
    EXPECT_EQ(rect->position.keyframe(1)->time(), 20);
}

TEST_F(ModelBindings, AMacroGroupsItsBlockIntoOneUndoStep)
{
    // Leaving the with block closes the macro, so both additions form one step and one undo
    // removes both shapes.
    run(QStringLiteral("with doc.macro('m'):\n    comp.add_shape('Rect')\n    comp.add_shape('Ellipse')\n"));
    ASSERT_EQ(undo().count(), 1);
    EXPECT_EQ(undo().text(0), QStringLiteral("m"));
    undo().undo();
    EXPECT_EQ(composition->shapes.size(), 0);

    // Unbalanced calls on the guard are harmless: finish before any start does nothing, and the
    // second start opens no nested macro. The count is 1 and not 2 because pushing onto the stack
    // discards the undone 'm' step, which puts 'idle' at index 0.
    run(QStringLiteral("g = doc.macro('idle')\ng.finish()\ng.start()\ng.start()\ncomp.add_shape('Rect')\ng.finish()"));
    EXPECT_EQ(undo().count(), 1);
    EXPECT_EQ(undo().text(0), QStringLiteral("idle"));
}

TEST_F(ModelBindings, AMacroLeftOpenEndsWithTheRunAndWarns)
{
    // The global kept holds the guard beyond the run, so the macro cannot be ended by the guard's
    // destruction. It has to be closed when the run ends, and the warning is the last line logged.
    run(QStringLiteral("kept = doc.macro('left open')\nkept.start()\ncomp.add_shape('Rect')"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().severity, app::log::Warning);

    // A later edit of the user is a step of its own, not part of the script's macro.
    composition->name.set_undoable(QStringLiteral("renamed"));
    // Two steps: the script's macro, then the rename. Had the macro stayed open, the rename would
    // have become part of it.
    EXPECT_EQ(undo().count(), 2);
    EXPECT_EQ(undo().text(0), QStringLiteral("left open"));
}

TEST_F(ModelBindings, TheDocumentRecordIsACopyUntilAssignedBack)
{
    run(QStringLiteral("i = doc.info\ni.author = 'x'\ni.keywords = ['a', 'b']"));
    EXPECT_EQ(document.info().author, QString());
    run(QStringLiteral("doc.info = i"));
    EXPECT_EQ(document.info().author, QStringLiteral("x"));
    EXPECT_EQ(document.info().keywords, (QStringList{"a", "b"}));
}

TEST_F(ModelBindings, AScriptsReferenceToARemovedShapeRaises)
{
    run(QStringLiteral("r = comp.add_shape('Rect')"));
    undo().undo();
    // After the undo the command is still on the stack, ready for a redo. Clearing the stack
    // deletes it, and from then on the shape is gone for good and each use of r raises, even as an
    // argument to another object's method.
    undo().clear();
    EXPECT_TRUE(error_of("r.name").startsWith(QStringLiteral("ReferenceError")));
    EXPECT_TRUE(error_of("r.stretch_time(2)").startsWith(QStringLiteral("ReferenceError")));
    EXPECT_TRUE(error_of("comp.add_shape(r)").startsWith(QStringLiteral("ReferenceError")));
}

TEST_F(ModelBindings, GeneratedClassesCarryTheModelsMetaData)
{
    // Only the properties that Rect itself adds are listed; name, which scripts can also set on a
    // Rect, is not among them. Sorting makes the comparison independent of the dictionary's order.
    EXPECT_EQ(eval("sorted(Rect.__classinfo__.items())"),
              QStringLiteral("[('position', 'property animated QPointF'), ('rounded', 'property animated float'), "
                             "('size', 'property animated QSizeF')]"));
    // Enumerators compare equal to plain integers, but they are reached through their enum only
    // and are not copied into the enclosing class.
    EXPECT_EQ(eval("(Stroke.Cap.RoundCap == 32, hasattr(Stroke, 'RoundCap'), Fill.Rule.EvenOdd == 0)"),
              QStringLiteral("(True, False, True)"));
    // The order of the members matters here. NonZero comes before EvenOdd although EvenOdd has the
    // value 0, so the list is not sorted by value.
    EXPECT_EQ(eval("[list(e.__members__) for e in (Stroke.Cap, Stroke.Join, Fill.Rule)]"),
              QStringLiteral("[['ButtCap', 'RoundCap', 'SquareCap'], ['MiterJoin', 'RoundJoin', 'BevelJoin'], "
                             "['NonZero', 'EvenOdd']]"));
    EXPECT_EQ(eval("isinstance(Rect(doc).position, AnimatableBase)"), QStringLiteral("True"));
}

TEST_F(ModelBindings, TheVisitorWalksParentsFirstAndCanSkipLockedLayers)
{
    // The subclass defines its own constructor, so it must call super().__init__(); pybind11
    // raises a TypeError for an object whose C++ part was never constructed.
    run(QStringLiteral(
        "layer = comp.add_shape('Layer')\n"
        "inner = layer.add_shape('Rect')\n"
        "after = comp.add_shape('Ellipse')\n"
        "class Names(Visitor):\n"
        "    def __init__(self):\n"
        "        super().__init__()\n"
        "        self.seen = []\n"
        "    def on_visit_node(self, node):\n"
        "        self.seen.append(type(node).__name__)\n"
        "v = Names()\n"
        "v.visit(comp, False)\n"));
    // Layer, then its child Rect, then the layer's sibling Ellipse: a node's children are finished
    // before the walk moves on.
    EXPECT_EQ(eval("v.seen"), QStringLiteral("['Composition', 'Layer', 'Rect', 'Ellipse']"));
    // Skipping a locked layer skips its whole subtree, so the Rect inside goes missing along with
    // the Layer.
    run(QStringLiteral("layer.locked = True\nv.seen = []\nv.visit(comp, True)"));
    EXPECT_EQ(eval("v.seen"), QStringLiteral("['Composition', 'Ellipse']"));
    // This form takes the document as well. The check asks only that the composition and its
    // nested Rect are reached, and leaves room for further nodes.
    run(QStringLiteral("v.seen = []\nv.visit(doc, comp, False)"));
    EXPECT_EQ(eval("'Composition' in v.seen and 'Rect' in v.seen"), QStringLiteral("True"));
}

TEST_F(ModelBindings, AVisitorWithoutItsNodeHookFailsAtTheFirstNode)
{
    run(QStringLiteral("class Empty(Visitor):\n    pass\n"));
    // Only the first line of the error is compared, which leaves out any traceback. The text
    // contains the C++ class name PyVisitorPublic, so renaming that class changes what scripts see
    // and breaks this check.
    EXPECT_EQ(error_of("Empty().visit(comp, False)").section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("RuntimeError: Tried to call pure virtual function \"PyVisitorPublic::on_visit_node\""));
    // A plain Visitor that was not subclassed walks without raising, unlike a subclass that lacks
    // the hook.
    EXPECT_EQ(eval("Visitor().visit(comp, False)"), QStringLiteral("None"));
}

} // namespace

namespace {

// Adds a rectangle with position keyframes at times 0 and 20, each with a value equal to its time
// in both coordinates. They are written through the model directly, so a test that expects one
// undo step means its own edit. Scripts reach the shape as r and its position property as pos.
class KeyframeBindings : public ModelBindings
{
protected:
    void SetUp() override
    {
        ModelBindings::SetUp();
        rect = static_cast<model::Rect*>(composition->shapes.insert(std::make_unique<model::Rect>(&document)));
        rect->position.set_keyframe(0, QPointF(0, 0));
        rect->position.set_keyframe(20, QPointF(20, 20));
        context->expose(QStringLiteral("r"), QVariant::fromValue<QObject*>(rect));
        run(QStringLiteral("pos = r.position"));
    }

    // Owned by the composition it was inserted into.
    model::Rect* rect = nullptr;
};

TEST_F(KeyframeBindings, SettingAKeyframeBetweenTwoGivesTheNewOneAndThenUpdatesIt)
{
    run(QStringLiteral("k = pos.set_keyframe(10, Point(5, 5))"));
    // Times cross into Python as floats, hence 10.0.
    EXPECT_EQ(eval("(type(k).__name__ != 'NoneType', k.time)"), QStringLiteral("(True, 10.0)"));
    EXPECT_EQ(rect->position.keyframe_count(), 3);
    EXPECT_EQ(undo().count(), 1);
    // A keyframe at time 10 exists by now, so this call changes its value and the count stays at
    // 3.
    run(QStringLiteral("k2 = pos.set_keyframe(10, Point(6, 6))"));
    EXPECT_EQ(rect->position.keyframe_count(), 3);
    EXPECT_EQ(rect->position.keyframe(1)->value().toPointF(), QPointF(6, 6));
    // Going to index 0 undoes everything on the stack, so the check holds however the two calls
    // were split into steps.
    undo().setIndex(0);
    EXPECT_EQ(rect->position.keyframe_count(), 2);
}

TEST_F(KeyframeBindings, ARefusedValueGivesNoneAndPushesNothing)
{
    // Between two keyframes, on one, and on a property without any.
    run(QStringLiteral("rounded = r.rounded"));
    // The first value is no point and would have created a keyframe, the second would have
    // replaced the one at time 20, and the third is no number. A refusal gives None and leaves the
    // undo stack, the keyframe count and the value at time 20 as they were.
    for ( const char* call : {"pos.set_keyframe(10, 'not a point')", "pos.set_keyframe(20, [1, 2])",
                              "rounded.set_keyframe(5, 'half')"} )
        EXPECT_EQ(eval(call), QStringLiteral("None")) << call;
    EXPECT_EQ(undo().count(), 0);
    EXPECT_EQ(rect->position.keyframe_count(), 2);
    EXPECT_EQ(rect->position.keyframe(1)->value().toPointF(), QPointF(20, 20));
    EXPECT_EQ(rect->rounded.keyframe_count(), 0);
    // A NaN time is an error of another kind from an unsuitable value: it raises instead of giving
    // None.
    EXPECT_TRUE(error_of("pos.set_keyframe(float('nan'), Point())").startsWith(QStringLiteral("ValueError")));
}

TEST_F(KeyframeBindings, ThePositionsMotionPathCrossesAsABezier)
{
    // The nodes of the path are the keyframes' values, in order.
    EXPECT_EQ(eval("[(p.pos.x, p.pos.y) for p in pos.bezier()]"), QStringLiteral("[(0.0, 0.0), (20.0, 20.0)]"));
    // Two nodes for two keyframes: the second node's position becomes the value of the second
    // keyframe, (30, 5).
    run(QStringLiteral("path = bezier.Bezier()\npath.add_point(Point(0, 0), Point(), Point())\npath.add_point(Point(30, 5), Point(), Point())"));
    EXPECT_EQ(eval("pos.set_bezier(path)"), QStringLiteral("True"));
    EXPECT_EQ(rect->position.keyframe(1)->value().toPointF(), QPointF(30, 5));
}

// Uses an engine and a context of its own instead of the fixture, and registers the two methods a
// second time by hand to watch what that logs.
TEST(PositionRegistration, TheMotionPathMethodsRegisterWithoutALogLine)
{
    app::scripting::python::PythonEngine engine;
    app::scripting::python::PythonContext context(&engine);
    // The import has to come before the logger is connected, so that lines logged while the module
    // is built are not counted. It also creates the class that is looked up below.
    context.eval_to_string(QStringLiteral("import orvanth"));
    std::vector<app::log::LogLine> logged;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&logged](const app::log::LogLine& line) { logged.push_back(line); });

    const QMetaObject& meta = model::detail::AnimatedPropertyPosition::staticMetaObject;
    pybind11::object cls = pybind11::module_::import("orvanth.__detail").attr("AnimatedPropertyPosition");
    // A handle owns no reference; cls keeps the class alive while the methods are registered.
    pybind11::handle handle = cls;
    for ( const char* signature : {"bezier()", "set_bezier(math::bezier::Bezier)"} )
    {
        // Qt looks methods up by exact normalized signature, including the namespaces of the
        // argument types, and returns -1 when nothing matches.
        const int index = meta.indexOfMethod(signature);
        ASSERT_NE(index, -1) << signature;
        // An empty name in the result counts as a method that was not registered.
        EXPECT_FALSE(app::scripting::python::register_method(meta.method(index), handle, meta).name.empty()) << signature;
    }
    QObject::disconnect(connection);
    // The streamed message is evaluated only if the check fails, which is when front() has an
    // element to return.
    EXPECT_TRUE(logged.empty()) << logged.front().message.toStdString();
}

TEST_F(KeyframeBindings, KeyframesAreReachedByPosition)
{
    // The index is truncated, so 1.9 means keyframe 1 at time 20. Indexes outside 0 to 1 give
    // None, and -1 does not count from the end as it would in a Python list.
    EXPECT_EQ(eval("(pos.keyframe(0).time, pos.keyframe(1.9).time, pos.keyframe(2), pos.keyframe(-1))"),
              QStringLiteral("(0.0, 20.0, None, None)"));
    // Far beyond the range of an integer, so it must be turned away before it is converted to an
    // index.
    EXPECT_EQ(eval("pos.keyframe(1e300)"), QStringLiteral("None"));
}

TEST_F(KeyframeBindings, RemovingAKeyframeIsUndoableAndATimeWithoutOneIsNoEdit)
{
    // Time 5 lies between the keyframes but on neither. The time has to match one; the nearest is
    // not taken.
    run(QStringLiteral("pos.remove_keyframe_at_time(5)"));
    EXPECT_EQ(undo().count(), 0);
    run(QStringLiteral("pos.remove_keyframe_at_time(20)"));
    EXPECT_EQ(rect->position.keyframe_count(), 1);
    undo().undo();
    EXPECT_EQ(rect->position.keyframe_count(), 2);
}

TEST_F(KeyframeBindings, AKeyframeKeptPastItsRemovalRaises)
{
    run(QStringLiteral("k = pos.keyframe(1)\npos.remove_keyframe_at_time(20)"));
    // While the removal can still be undone, the keyframe may be needed again. Clearing the stack
    // makes the removal final, and only then is k expected to raise.
    undo().clear();
    EXPECT_TRUE(error_of("k.time").startsWith(QStringLiteral("ReferenceError"))) << error_of("k.time").toStdString();
}

} // namespace

namespace {

TEST_F(ModelBindings, ACompositionRendersToAnImageAndToStillSvg)
{
    composition->width.set(20);
    composition->height.set(10);
    // The size is animated on purpose: the SVG must show a single frame, so none of the animation
    // elements searched for below may appear. Parsing the bytes with minidom also proves that they
    // are well-formed XML.
    run(QStringLiteral(
        "r = comp.add_shape('Rect')\n"
        "r.size.set_keyframe(0, Size(10, 10))\n"
        "r.size.set_keyframe(10, Size(4, 4))\n"
        "comp.add_shape('Fill', 99)\n"
        "from orvanth.io import RasterFormat, SvgFormat\n"
        "image = RasterFormat.render_frame(comp)\n"
        "svg = SvgFormat.render_frame(comp)\n"));
    EXPECT_EQ(eval("type(image).__module__"), QStringLiteral("'PIL.Image'"));
    EXPECT_EQ(eval("image.width > 0"), QStringLiteral("True"));
    EXPECT_EQ(eval("type(svg).__name__"), QStringLiteral("'bytes'"));
    run(QStringLiteral("import xml.dom.minidom\nroot = xml.dom.minidom.parseString(svg).documentElement"));
    EXPECT_EQ(eval("root.tagName"), QStringLiteral("'svg'"));
    EXPECT_EQ(eval("[n for n in ('animate', 'animateTransform', 'animateMotion') if root.getElementsByTagName(n)]"),
              QStringLiteral("[]"));
}

TEST_F(ModelBindings, AFillAddedByNameHasNoColourOfItsOwnAndPaintsTheShapesAfterIt)
{
    composition->width.set(20);
    composition->height.set(20);
    composition->animation->last_frame.set(10);
    run(QStringLiteral(
        "g = comp.add_shape('Group')\n"
        "r = g.add_shape('Rect')\n"
        "r.size.value = Size(10, 10)\n"
        "r.position.value = Point(10, 10)\n"
        "behind = g.add_shape('Fill')\n"));
    // A fill created by name starts with Qt's invalid colour, full opacity and no reference to a
    // shared colour.
    EXPECT_EQ(eval("('Invalid' in repr(behind.color.value), behind.opacity.value, behind.use)"),
              QStringLiteral("(True, 1.0, None)"));
    // Appended after the rectangle, it has nothing to paint.
    EXPECT_EQ(qAlpha(composition->render_image(0, QSize(20, 20), Qt::transparent).pixel(10, 10)), 0);
    // Index 0 puts this fill before the rectangle, which it then paints. The image starts out
    // transparent and pixel (10, 10) lies on the rectangle, so its alpha goes from 0 to 255 even
    // though no colour was ever set.
    run(QStringLiteral("front = g.add_shape('Fill', 0)"));
    EXPECT_EQ(qAlpha(composition->render_image(0, QSize(20, 20), Qt::transparent).pixel(10, 10)), 255);
}

TEST_F(ModelBindings, RiveDataDumpsToIndentedJsonText)
{
    composition->width.set(20);
    composition->height.set(10);
    run(QStringLiteral("comp.add_shape('Rect')\ncomp.add_shape('Fill', 99)"));
    QBuffer buffer;
    // The buffer must be open before the format can write to it.
    buffer.open(QIODevice::WriteOnly);
    orvanth::io::rive::RiveFormat format;
    ASSERT_TRUE(orvanth::io::rive::RiveFormat::write_document(buffer, composition->document(), &format));

    context->expose(QStringLiteral("rive"), QVariant::fromValue<QObject*>(&format));
    context->expose(QStringLiteral("data"), buffer.data());
    // json.loads raises on malformed text, so this line also checks that the dump is valid JSON.
    run(QStringLiteral("import json\ndump = rive.to_json_data(data)\nparsed = json.loads(dump)"));
    EXPECT_EQ(eval("type(dump).__name__"), QStringLiteral("'bytes'"));
    EXPECT_EQ(eval("b'\\n    ' in dump"), QStringLiteral("True")) << "indented";
    EXPECT_EQ(eval("'Artboard' in dump.decode()"), QStringLiteral("True"));
    // Input that is not Rive data still gives bytes instead of raising.
    EXPECT_EQ(eval("type(rive.to_json_data(b'not a rive file')).__name__"), QStringLiteral("'bytes'"));
}

} // namespace

namespace {

TEST_F(ModelBindings, MethodsTakingModelObjectsTheirClassOnlyDeclaresAreExposed)
{
    // ImportExport declares Composition and Document without defining them.
    EXPECT_EQ(eval("hasattr(orvanth.io.ImportExport, 'save') and hasattr(orvanth.io.ImportExport, 'load')"),
              QStringLiteral("True"));
}

} // namespace

namespace {

TEST_F(PythonModuleTest, AScriptsReferenceToAClosedDocumentRaises)
{
    // Held by a unique_ptr so that the document can be destroyed in mid-test while the script
    // still has both the document and a macro guard.
    auto document = std::make_unique<model::Document>();
    context->expose(QStringLiteral("closed"), QVariant::fromValue<QObject*>(document.get()));
    run(QStringLiteral("from orvanth.model import Document\nguard = closed.macro('late')"));
    document.reset();
    EXPECT_TRUE(error_of("closed.undo()").startsWith(QStringLiteral("ReferenceError")));
    EXPECT_TRUE(error_of("closed.info").startsWith(QStringLiteral("ReferenceError")));
    // A guard of the closed document touches nothing.
    EXPECT_EQ(eval("(guard.start(), guard.finish())"), QStringLiteral("(None, None)"));
}

} // namespace

namespace {

TEST_F(ModelBindings, ObjectsAScriptOwnsCannotBeReferredTo)
{
    // Gradient(doc) is built for the document but belongs to the script, not to the document's
    // assets. A property pointing at it would depend on how long the script keeps it, so the
    // assignment is refused and use stays None.
    run(QStringLiteral("from orvanth.model.assets import Gradient, NamedColor\n"
                       "fill = comp.add_shape('Fill')\n"
                       "free = Gradient(doc)"));
    EXPECT_TRUE(error_of("fill.use = free").startsWith(QStringLiteral("ValueError")));
    run(QStringLiteral("del free\n__import__('gc').collect()"));
    EXPECT_EQ(eval("fill.use"), QStringLiteral("None"));
    EXPECT_EQ(eval("(Gradient.GradientType.Radial == 2, type(NamedColor(doc)).__name__)"), QStringLiteral("(True, 'NamedColor')"));
}

} // namespace

namespace {

TEST_F(ModelBindings, DocumentRecordsChangeAsUndoSteps)
{
    run(QStringLiteral("i = doc.info\ni.author = 'Ann'"));
    EXPECT_EQ(document.info().author, QString());
    EXPECT_EQ(undo().count(), 0);
    // Assigning the record back is one step for all its fields: author and keywords change
    // together and are undone together.
    run(QStringLiteral("i.keywords = ['a', 'b']\ndoc.info = i"));
    EXPECT_EQ(document.info().author, QStringLiteral("Ann"));
    EXPECT_EQ(document.info().keywords, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(undo().count(), 1);

    // The metadata dictionary is a copy as well. Adding a key to m leaves the document alone; only
    // assigning a dictionary to doc.metadata changes it.
    run(QStringLiteral("m = doc.metadata\nm['k'] = 1"));
    EXPECT_TRUE(document.metadata().isEmpty());
    run(QStringLiteral("doc.metadata = {'k': 'v'}"));
    EXPECT_EQ(document.metadata().value(QStringLiteral("k")).toString(), QStringLiteral("v"));
    EXPECT_EQ(undo().count(), 2);

    // The steps come off in reverse: first the metadata, then the whole info record. The redo
    // brings back the record only.
    undo().undo();
    EXPECT_TRUE(document.metadata().isEmpty());
    undo().undo();
    EXPECT_EQ(document.info().author, QString());
    EXPECT_TRUE(document.info().keywords.isEmpty());
    undo().redo();
    EXPECT_EQ(document.info().author, QStringLiteral("Ann"));
}

TEST_F(ModelBindings, AVisitorWalksOnWhenItsHookRemovesNodes)
{
    // The hook removes siblings while the walk stands on a. The two undo calls take away c and
    // then b, the latest steps on the stack. The results go into a class attribute because the
    // visitor instance itself is not kept.
    run(QStringLiteral("a = comp.add_shape('Rect')\nb = comp.add_shape('Ellipse')\nc = comp.add_shape('PolyStar')\n"
                       "class Remover(Visitor):\n"
                       "    seen = []\n"
                       "    def on_visit_node(self, node):\n"
                       "        Remover.seen.append(type(node).__name__)\n"
                       "        if node is a:\n"
                       "            doc.undo()\n"
                       "            doc.undo()\n"));
    // Inserted from C++ without an undo step, so the hook's two undo calls pass it by. The list
    // goes from [a, b, c, this] to [a, this], which leaves a second Rect for the walk to reach.
    composition->shapes.insert(std::make_unique<model::Rect>(&document));
    run(QStringLiteral("Remover().visit(comp, False)"));
    // The two shapes taken away while the walk was at the first are not visited.
    EXPECT_EQ(eval("Remover.seen"), QStringLiteral("['Composition', 'Rect', 'Rect']"));
}

} // namespace

namespace {

TEST_F(KeyframeBindings, ATransitionSetFromAScriptIsAnUndoStep)
{
    // Reading transition gives a copy, so setting hold on t does not touch the keyframe until t is
    // assigned back.
    run(QStringLiteral("t = pos.keyframe(0).transition\nt.hold = True"));
    EXPECT_FALSE(rect->position.keyframe(0)->transition().hold());
    run(QStringLiteral("pos.keyframe(0).transition = t"));
    EXPECT_TRUE(rect->position.keyframe(0)->transition().hold());
    EXPECT_EQ(undo().count(), 1);
    undo().undo();
    EXPECT_FALSE(rect->position.keyframe(0)->transition().hold());
}

TEST_F(KeyframeBindings, TransitionsReadTheirPresets)
{
    run(QStringLiteral("T = KeyframeTransition\nt = T()"));
    EXPECT_EQ(eval("(t.before_descriptive == T.Descriptive.Linear, t.after_descriptive == T.Descriptive.Linear, t.hold)"),
              QStringLiteral("(True, True, False)"));
    // The hold flag follows from the preset; it is not set separately here.
    run(QStringLiteral("t.before_descriptive = T.Descriptive.Hold"));
    EXPECT_EQ(eval("t.hold"), QStringLiteral("True"));
    // The values are not contiguous: 4 is missing, so code must not count through the presets from
    // 0 to 5.
    EXPECT_EQ(eval("(int(T.Descriptive.Custom), sorted(int(v) for v in T.Descriptive.__members__.values()))"),
              QStringLiteral("(5, [0, 1, 2, 3, 5])"));
    EXPECT_EQ(eval("T(Point(0.25, 0.1), Point(0.25, 1)).lerp_factor(0) == 0"), QStringLiteral("True"));
}

TEST_F(KeyframeBindings, ClearingKeyframesKeepsTheGivenOrCurrentValueInOneStep)
{
    // The current value depends on the document's time. At 20 it is the second keyframe's value,
    // (20, 20), and that is what remains after clearing without an argument.
    document.set_current_time(20);
    run(QStringLiteral("pos.clear_keyframes()"));
    EXPECT_EQ(rect->position.keyframe_count(), 0);
    EXPECT_EQ(rect->position.get(), QPointF(20, 20));
    // Removing both keyframes and keeping the value is a single step, so one undo restores both
    // keyframes.
    EXPECT_EQ(undo().count(), 1);
    undo().undo();
    EXPECT_EQ(rect->position.keyframe_count(), 2);
    run(QStringLiteral("pos.clear_keyframes(Point(3, 4))"));
    EXPECT_EQ(rect->position.get(), QPointF(3, 4));
}

} // namespace

namespace {

TEST_F(ModelBindings, ANodeListsThePropertiesThatPointAtIt)
{
    auto color = document.assets()->add_color(Qt::red);
    auto fill = static_cast<model::Fill*>(composition->shapes.insert(std::make_unique<model::Fill>(&document)));
    context->expose(QStringLiteral("color"), QVariant::fromValue<QObject*>(color));
    EXPECT_EQ(eval("color.users"), QStringLiteral("[]"));
    // Setting the reference is what enters the fill into the colour's list of users, as a pair of
    // the owning object and the property's name.
    fill->use.set_ref(color);
    EXPECT_EQ(eval("[(type(owner).__name__, name) for owner, name in color.users]"),
              QStringLiteral("[('Fill', 'use')]"));
}

} // namespace
