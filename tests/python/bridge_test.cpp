/*
 * Runs Python snippets against live C++ objects and compares the results, as text on the Python
 * side or as values on the C++ side. Bridge exposes a Fixture, a Node and an Other to the scripts
 * as f, n and o, and tables of cases feed the parametrised tests for properties, calls and
 * conversions. Expected values are Python representations, so strings carry their quotes. The last
 * tests call the registration functions and fix_type() directly, without going through a script.
 */
#include <gtest/gtest.h>

#include "app/scripting/python/register_method.hpp"
#include "app/scripting/python/register_property.hpp"
#include "bridge_fixture.hpp"
#include "python_module_test.hpp"

using namespace app::scripting::python;
using orvanth::test::Fixture;
using orvanth::test::PythonModuleTest;

namespace {

class Bridge : public PythonModuleTest
{
protected:
    // The base class comes first, since run() and context are used right after it.
    void SetUp() override
    {
        PythonModuleTest::SetUp();
        // Derived has no Python class of its own, so results of child() show how the bridge falls
        // back on a bound base. The parent owns the object, so no test needs to delete it.
        fixture.child_node = new orvanth::test::Derived(&fixture);
        fixture.child_node->setObjectName(QStringLiteral("child"));
        node.setObjectName(QStringLiteral("plain"));
        // Binds the fixture classes before objects of them are exposed. The other imports serve
        // the expressions in the case tables.
        run(QStringLiteral("import orvanth_test_bridge as tb\nimport uuid, datetime\nfrom PIL import Image"));
        // Passed as a plain QObject pointer, so the bridge has to find the Python class from the
        // object itself.
        context->expose(QStringLiteral("f"), QVariant::fromValue<QObject*>(&fixture));
        context->expose(QStringLiteral("n"), QVariant::fromValue<QObject*>(&node));
        context->expose(QStringLiteral("o"), QVariant::fromValue<QObject*>(&other));
    }

    // Kept on the C++ side, so a test can check a member directly after a script has written to
    // it.
    Fixture fixture;
    orvanth::test::Node node;
    orvanth::test::Other other;
};

// One assignment and the expression that reads it back.
struct PropertyCase
{
    // Names the property and also the generated test, so it has to be unique and made of letters,
    // digits and underscores.
    const char* name;
    // Python source for the right-hand side of the assignment.
    const char* assignment;
    // Usually the property itself, but a part of it or a comparison where the representation would
    // be unwieldy.
    const char* check;
    // The exact representation of the result of check, in UTF-8.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failure would print the struct's raw bytes.
void PrintTo(const PropertyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Bridge already derives from the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class PropertyRoundTrip : public Bridge, public ::testing::WithParamInterface<PropertyCase>
{
};

TEST_P(PropertyRoundTrip, WritesAndReadsBackThroughTheMetaObject)
{
    const PropertyCase& c = GetParam();
    // For the p_int case this runs "f.p_int = -5", and the check "f.p_int" must then give "-5".
    run(QStringLiteral("f.") + QString::fromUtf8(c.name) + QStringLiteral(" = ") + QString::fromUtf8(c.assignment));
    EXPECT_EQ(eval(c.check), QString::fromUtf8(c.expected));
}

// Several values sit where a narrower type would fail: 4000000000 is above the largest int, and
// 2**64-1 is the largest 64-bit unsigned value. The case for p_long needs a platform whose long
// has 64 bits. Some values change form on the way: 2 comes back from a double as 2.0, and the
// tuple ('x', 'y') comes back as a list. The zero byte in p_bytes shows that the length travels
// with the data.
INSTANTIATE_TEST_SUITE_P(Types, PropertyRoundTrip, ::testing::Values(
    PropertyCase{"p_bool", "True", "f.p_bool", "True"},
    PropertyCase{"p_int", "-5", "f.p_int", "-5"},
    PropertyCase{"p_double", "2", "f.p_double", "2.0"},
    PropertyCase{"p_float", "0.25", "f.p_float", "0.25"},
    PropertyCase{"p_uint", "4000000000", "f.p_uint", "4000000000"},
    PropertyCase{"p_long", "-2**40", "f.p_long", "-1099511627776"},
    PropertyCase{"p_longlong", "2**62", "f.p_longlong", "4611686018427387904"},
    PropertyCase{"p_short", "-3", "f.p_short", "-3"},
    PropertyCase{"p_ulong", "2**63", "f.p_ulong", "9223372036854775808"},
    PropertyCase{"p_ulonglong", "2**64-1", "f.p_ulonglong", "18446744073709551615"},
    PropertyCase{"p_ushort", "65535", "f.p_ushort", "65535"},
    PropertyCase{"p_string", "'\xc3\xa9'", "f.p_string", "'\xc3\xa9'"},
    PropertyCase{"p_color", "Color(1, 2, 3, 4)", "(f.p_color.green, f.p_color.alpha)", "(2, 4)"},
    PropertyCase{"p_uuid", "uuid.UUID(int=5)", "f.p_uuid == uuid.UUID(int=5)", "True"},
    PropertyCase{"p_object", "n", "f.p_object is n", "True"},
    PropertyCase{"p_list", "[1, 'a', [2.5]]", "f.p_list", "[1, 'a', [2.5]]"},
    PropertyCase{"p_variant", "{'a': [1]}", "f.p_variant", "{'a': [1]}"},
    PropertyCase{"p_strings", "('x', 'y')", "f.p_strings", "['x', 'y']"},
    PropertyCase{"p_map", "{'k': 1.5}", "f.p_map", "{'k': 1.5}"},
    PropertyCase{"p_hash", "{'k': None}", "f.p_hash", "{'k': None}"},
    PropertyCase{"p_point", "Point(1, 2.5)", "repr(f.p_point)", "'QPointF(1,2.5) '"},
    PropertyCase{"p_size", "Size(1, 2)", "f.p_size.width", "1.0"},
    PropertyCase{"p_int_size", "IntSize(3, 4)", "f.p_int_size.height", "4"},
    PropertyCase{"p_vector", "Vector2D(1, 2)", "f.p_vector.y", "2.0"},
    PropertyCase{"p_rect", "Rect(0, 0, 10, 20)", "f.p_rect.bottom", "20.0"},
    PropertyCase{"p_bytes", "b'\\x00a'", "f.p_bytes", "b'\\x00a'"},
    PropertyCase{"p_bezier", "f.bezier_return(2)", "len(f.p_bezier)", "2"},
    PropertyCase{"p_datetime", "datetime.datetime(2020, 1, 2, 3, 4, 5)", "f.p_datetime",
                 "datetime.datetime(2020, 1, 2, 3, 4, 5)"},
    PropertyCase{"p_date", "datetime.date(2020, 1, 2)", "f.p_date", "datetime.date(2020, 1, 2)"},
    PropertyCase{"p_time", "datetime.time(3, 4, 5)", "f.p_time", "datetime.time(3, 4, 5)"},
    PropertyCase{"p_image", "Image.new('RGBA', (2, 1), (1, 2, 3, 4))", "f.p_image.getpixel((1, 0))", "(1, 2, 3, 4)"},
    PropertyCase{"kind", "300", "f.kind", "300"},
    PropertyCase{"node", "n", "f.node.objectName() if hasattr(f.node, 'objectName') else f.node is n", "True"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, PropertiesThatAreNotScriptableOrReadOnlyBehaveSo)
{
    // SCRIPTABLE false keeps the property out of the class altogether; it is not merely
    // write-protected.
    EXPECT_EQ(eval("hasattr(f, 'hidden')"), QStringLiteral("False"));
    EXPECT_EQ(eval("f.read_only"), QStringLiteral("7"));
    // The property declares no WRITE, so Python itself refuses the assignment.
    EXPECT_TRUE(error_of("f.read_only = 3").startsWith(QStringLiteral("AttributeError")));
    EXPECT_EQ(eval("tb.Fixture.p_int.__doc__"), QStringLiteral("''"));
    // The type is described on the getter, under its Python name: the C++ double appears as float.
    EXPECT_EQ(eval("'Type: float' in tb.Fixture.p_double.fget.__doc__"), QStringLiteral("True"));
}

TEST_F(Bridge, DocstringsFollowTheBindingLibrarysOwnSignatureLine)
{
    // pybind11's documentation options are left as they are: its line comes first.
    EXPECT_EQ(eval("tb.Fixture.p_double.fget.__doc__"),
              QStringLiteral("'(arg0: orvanth.__detail.__QObject) -> object\\n\\nType: float\\n'"));
    // The method is bound with *args, so pybind11's line cannot name the parameters. The Signature
    // part below it supplies them from the meta-object.
    EXPECT_EQ(eval("tb.Fixture.keep_string.__doc__"),
              QStringLiteral("'keep_string(self: orvanth.__detail.__QObject, *args) -> object\\n\\n"
                             "Signature:\\nkeep_string(self, text: str) -> None\\n'"));
}

TEST_F(Bridge, ValuesOfTheWrongTypeAreRefusedBeforeAnythingIsWritten)
{
    // A known value other than the default, so that a write slipping through would be seen.
    fixture.p_int = 4;
    // A float is not cut down to an int, not even silently to 1.
    EXPECT_TRUE(error_of("f.p_int = 1.5").startsWith(QStringLiteral("TypeError")));
    EXPECT_EQ(fixture.p_int, 4);
    fixture.p_color = Qt::red;
    // None gives a RuntimeError here, unlike the TypeError above. The text after << is only
    // evaluated when the check fails, so the script normally runs once.
    EXPECT_TRUE(error_of("f.p_color = None").startsWith(QStringLiteral("RuntimeError"))) << error_of("f.p_color = None").toStdString();
    EXPECT_EQ(fixture.p_color, QColor(Qt::red));
}

TEST_F(Bridge, AWriteThePropertyRefusesRaisesInsteadOfPassingSilently)
{
    // An object of a class the property does not hold.
    EXPECT_TRUE(error_of("f.node = o").startsWith(QStringLiteral("ValueError")));
    EXPECT_EQ(fixture.node, nullptr);
}

TEST_F(Bridge, MembersTakenFromOneClassRefuseObjectsOfAnother)
{
    // An accessor taken from the class can be called with any object. The bound signature asks
    // only for a QObject, so n gets past pybind11 and the bridge has to compare the classes
    // itself; otherwise a Fixture member would be looked up on a Node.
    EXPECT_TRUE(error_of("tb.Fixture.p_int.fget(n)").startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(error_of("tb.Fixture.p_int.fset(n, 3)").startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(error_of("tb.Fixture.with_default(n, 1)").startsWith(QStringLiteral("TypeError")));
}

// One Python call and what it must give.
struct CallCase
{
    // Becomes the name of the generated test, so the same limits hold as in PropertyCase.
    const char* name;
    const char* call;
    // The representation of the result or, for a call that raises, the first line of the error.
    const char* expected;
};

void PrintTo(const CallCase& c, std::ostream* os)
{
    *os << c.name;
}

class MethodCall : public Bridge, public ::testing::WithParamInterface<CallCase>
{
};

/// Calls give their result's representation, or the start of the error they raise.
TEST_P(MethodCall, ReachesTheFittingQtMethod)
{
    const CallCase& c = GetParam();
    // Errors are cut at the first line break, because pybind11 goes on with a list of signatures
    // that would tie the test to its wording.
    EXPECT_EQ(result_or_error(QString::fromUtf8(c.call), QLatin1Char('\n')), QString::fromUtf8(c.expected));
}

// Ten arguments fail on their count alone, whatever the method. With fewer, the error depends on
// how far the matching got: a missing argument or an unrelated object ends in "Invalid method
// invocation", while a value that cannot become the parameter's type is named by its position,
// counted from 1. A method the bridge could not register is absent from the class, so those cases
// ask hasattr(). Keyword arguments never reach the matching, as the binding takes positional ones
// only.
INSTANTIATE_TEST_SUITE_P(Calls, MethodCall, ::testing::Values(
    CallCase{"nine_parameters", "f.m9(1, 2, 3, 4, 5, 6, 7, 8, 9)", "45"},
    CallCase{"ten_arguments", "f.m9(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", "ValueError: Invalid argument count"},
    CallCase{"first_overload", "f.over(1)", "'int 1'"},
    CallCase{"second_overload", "f.over('x')", "'string x'"},
    CallCase{"default_left_out", "f.with_default(1)", "105"},
    CallCase{"default_given", "f.with_default(1, 2)", "102"},
    CallCase{"too_few", "f.with_default()", "ValueError: Invalid method invocation"},
    CallCase{"too_many", "f.with_default(1, 2, 3)", "ValueError: Invalid argument"},
    CallCase{"enum_parameter", "f.kind_val(300)", "301"},
    CallCase{"enum_member_parameter", "f.kind_val(tb.Fixture.Kind.Small)", "2"},
    CallCase{"enum_result", "f.kind_return()", "300"},
    CallCase{"object_parameter_without_namespace", "f.node_name(n)", "'plain'"},
    CallCase{"object_parameter_with_namespace", "f.qualified_node_name(n)", "'plain'"},
    CallCase{"object_of_a_subclass", "f.node_name(f.child())", "'child'"},
    CallCase{"object_of_an_unrelated_class", "f.node_name(o)", "ValueError: Invalid method invocation"},
    CallCase{"none_for_an_object", "f.node_name(None)", "'null'"},
    CallCase{"no_object_for_an_object", "f.node_name(3)", "TypeError: Invalid value for argument 1 of node_name(Node*)"},
    CallCase{"unbound_subclass_result", "type(f.child()).__name__", "'Node'"},
    CallCase{"storage_exactly_full", "f.rects4(Rect(0, 0, 1, 1), Rect(), Rect(), Rect(5, 5, 1, 1))", "None"},
    CallCase{"storage_overflow", "f.rects5(Rect(), Rect(), Rect(), Rect(), Rect())", "TypeError: Cannot allocate argument"},
    CallCase{"result_and_three", "f.rect_return3(Rect(1, 2, 3, 4), Rect(), Rect()).left", "1.0"},
    CallCase{"result_and_four", "f.rect_return4(Rect(), Rect(), Rect(), Rect())", "TypeError: Cannot allocate argument"},
    CallCase{"unsupported_parameter", "f.take_font(1)", "ValueError: Invalid argument"},
    CallCase{"unsupported_result_absent", "hasattr(f, 'point_return')", "False"},
    CallCase{"converted_value_type_result", "[p.pos.x for p in f.bezier_return(3)]", "[0.0, 1.0, 2.0]"},
    CallCase{"converted_value_type_parameter", "f.bezier_points(f.bezier_return(2))", "2"},
    CallCase{"converted_value_type_refused", "f.bezier_points([1])", "TypeError: Invalid value for argument 1 of bezier_points(orvanth::math::bezier::Bezier)"},
    CallCase{"ten_parameters_absent", "hasattr(f, 'm10')", "False"},
    CallCase{"signal_and_private_slot_absent", "hasattr(f, 'changed') or hasattr(f, 'private_slot')", "False"},
    CallCase{"keyword_arguments", "f.with_default(a=1)", "TypeError: with_default(): incompatible function arguments. The following argument types are supported:"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, AMemberThatCannotJoinItsClassCostsOnlyItself)
{
    // The module imported: the method named like the property was left out, with a log line.
    EXPECT_EQ(eval("(f.clash, isinstance(tb.Fixture.clash, property))"), QStringLiteral("(9, True)"));
}

TEST_F(Bridge, StringsKeptByTheCalledMethodStayValid)
{
    // The collection gives Python a chance to release the argument's memory before kept is read.
    run(QStringLiteral("f.keep_string('kept ' * 3)\nimport gc\ngc.collect()"));
    EXPECT_EQ(fixture.kept, QStringLiteral("kept kept kept "));
    // Only rects4() sets this member, so it must still be the default.
    EXPECT_EQ(fixture.last_rect, QRectF());
}

TEST_F(Bridge, ScriptsHoldingADeletedObjectGetReferenceError)
{
    // The script keeps its wrapper beyond the life of the C++ object.
    run(QStringLiteral("kept = f.child()"));
    // Deleting a child also takes it off its parent's list, so the fixture will not delete it
    // again.
    delete fixture.child_node;
    // child() returns this pointer as it is, so it must not go on pointing at the deleted object.
    fixture.child_node = nullptr;
    EXPECT_TRUE(error_of("kept.weight").startsWith(QStringLiteral("ReferenceError"))) << error_of("kept.weight").toStdString();
    // The dead object is caught as an argument too, not only when its own members are read.
    EXPECT_TRUE(error_of("f.node_name(kept)").startsWith(QStringLiteral("ReferenceError")));
    // A new object at the same address gets a wrapper of its own.
    fixture.child_node = new orvanth::test::Node(&fixture);
    // The allocator may hand out the old address again, so a wrapper found by address alone could
    // be the dead one.
    EXPECT_EQ(eval("f.child() is kept"), QStringLiteral("False"));
    EXPECT_EQ(eval("f.child().weight"), QStringLiteral("0"));
}

TEST_F(Bridge, ClassesCarryTheirOwnClassInformationAndEnumerations)
{
    EXPECT_EQ(eval("tb.Fixture.__classinfo__"), QStringLiteral("{'p_int': 'property int', 'p_point': 'property animated QPointF'}"));
    // Asks the class's own __dict__, since hasattr() would also find an inherited entry. Node
    // declares no class information and so gets no attribute.
    EXPECT_EQ(eval("'__classinfo__' in tb.Node.__dict__"), QStringLiteral("False"));
    // Members compare equal to plain numbers, which matters because methods return the enumeration
    // as an int.
    EXPECT_EQ(eval("(tb.Fixture.Kind.Large == 300, int(tb.Fixture.Kind.Large), [m.name for m in tb.Fixture.Kind.__members__.values()])"),
              QStringLiteral("(True, 300, ['Small', 'Large'])"));
    // The enumerators stay inside Kind, although C++ also lets them be reached as Fixture::Large.
    EXPECT_EQ(eval("hasattr(tb.Fixture, 'Large')"), QStringLiteral("False"));
    EXPECT_EQ(eval("tb.Fixture.Kind.__qualname__"), QStringLiteral("'Fixture.Kind'"));
    // A class binds just the members it declares itself and leaves the rest to inheritance.
    EXPECT_EQ(eval("'weight' in tb.Node.__dict__ and 'p_int' not in tb.Node.__dict__"), QStringLiteral("True"));
}

// One Python value and the C++ type it must arrive as inside a QVariant.
struct ConversionCase
{
    const char* name;
    const char* value;
    // The quoted type name as type_of() returns it, or the bare exception name if the value is
    // refused.
    const char* type;
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VariantLoad : public Bridge, public ::testing::WithParamInterface<ConversionCase>
{
};

TEST_P(VariantLoad, PicksTheFirstTypeThatHoldsTheValue)
{
    QString code = QStringLiteral("f.type_of(%1)").arg(QString::fromUtf8(GetParam().value));
    // The colon cuts an error down to its exception name. A result has to come through whole, as
    // the Bezier case expects a name that has colons in it.
    EXPECT_EQ(result_or_error(code, QLatin1Char(':')), QString::fromUtf8(GetParam().type));
}

// Whole numbers take the first of int, uint, long and ulong that holds them: 2**31 is one too many
// for int and becomes uint, 2**32 becomes long, 2**63 becomes ulong, and 2**64 fits none and
// raises. True must not be taken for an int, nor a datetime for a date, though Python derives each
// from the other. Bytes that are valid UTF-8 turn into a QString, and others, such as a lone \xc3,
// stay a QByteArray. These names also assume a 64-bit long.
INSTANTIATE_TEST_SUITE_P(Values, VariantLoad, ::testing::Values(
    ConversionCase{"none", "None", "''"},
    ConversionCase{"bool", "True", "'bool'"},
    ConversionCase{"int", "1", "'int'"},
    ConversionCase{"negative_int", "-1", "'int'"},
    ConversionCase{"two_to_31", "2**31", "'uint'"},
    ConversionCase{"two_to_32", "2**32", "'long'"},
    ConversionCase{"below_int", "-2**31-1", "'long'"},
    ConversionCase{"two_to_63", "2**63", "'ulong'"},
    ConversionCase{"two_to_64", "2**64", "TypeError"},
    ConversionCase{"float", "1.0", "'double'"},
    ConversionCase{"str", "'abc'", "'QString'"},
    ConversionCase{"bytes", "b'abc'", "'QString'"},
    ConversionCase{"bytearray", "bytearray(b'abc')", "'QString'"},
    ConversionCase{"utf8_bytes", "'\\u00e9'.encode()", "'QString'"},
    ConversionCase{"binary_bytes", "b'\\xff\\x00'", "'QByteArray'"},
    ConversionCase{"binary_bytearray", "bytearray(b'\\xc3')", "'QByteArray'"},
    ConversionCase{"list", "[1, 'a']", "'QVariantList'"},
    ConversionCase{"tuple", "()", "'QVariantList'"},
    ConversionCase{"dict", "{}", "'QVariantMap'"},
    ConversionCase{"dict_with_int_key", "{1: 2}", "TypeError"},
    ConversionCase{"datetime", "datetime.datetime(2020, 1, 1)", "'QDateTime'"},
    ConversionCase{"date", "datetime.date(2020, 1, 1)", "'QDate'"},
    ConversionCase{"time", "datetime.time(1, 2)", "'QTime'"},
    ConversionCase{"colour", "Color(1, 2, 3)", "'QColor'"},
    ConversionCase{"object", "n", "'QObject*'"},
    ConversionCase{"vector", "Vector2D(1, 2)", "TypeError"},
    ConversionCase{"bezier", "bezier.Bezier()", "'orvanth::math::bezier::Bezier'"},
    ConversionCase{"image", "Image.new('RGB', (1, 1))", "'QImage'"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, ValuesThatNestWithoutEndRaiseInsteadOfExhaustingTheStack)
{
    // The list contains itself and has no end; the dictionary does end, but only after 100000
    // levels. Both must hit a limit in the conversion, since recursion in C++ would otherwise use
    // up the stack.
    run(QStringLiteral("loop = []\nloop.append(loop)\ndeep = {}\nfor _ in range(100000): deep = {'a': deep}"));
    EXPECT_TRUE(error_of("f.type_of(loop)").startsWith(QStringLiteral("RecursionError")));
    EXPECT_TRUE(error_of("f.type_of(deep)").startsWith(QStringLiteral("RecursionError")));
    // Ordinary nesting must stay below that limit.
    EXPECT_EQ(eval("f.type_of([[[[1]]]])"), QStringLiteral("'QVariantList'"));
}

TEST_F(Bridge, VariantCastsOfTypesWithoutPythonFormRaise)
{
    EXPECT_TRUE(error_of("f.point_variant()").startsWith(QStringLiteral("TypeError: Unable to convert function return value")));
    // A single element without a Python form makes the whole list fail, instead of leaving a gap
    // in it.
    EXPECT_TRUE(error_of("f.point_list_variant()").startsWith(QStringLiteral("TypeError: Unable to convert function return value")));
    EXPECT_TRUE(error_of("f.invalid_date()").contains(QStringLiteral("ValueError")));
    // Each stop arrives as a pair that Python can unpack, with its colour as a Color object.
    EXPECT_EQ(eval("[(p, c.red) for p, c in f.gradient_stops()]"), QStringLiteral("[(0.5, 255)]"));
    // The first colour is given no alpha and gets Qt's default of 255; the second keeps its 128.
    EXPECT_EQ(eval("[(c.red, c.blue, c.alpha) for c in f.colour_list()]"), QStringLiteral("[(255, 0, 255), (0, 255, 128)]"));
    EXPECT_EQ(eval("f.kind_variant()"), QStringLiteral("300"));
    // A round trip does not keep every type: the tuple returns as a list and b'x' as a str,
    // because it is valid UTF-8, while b'\xff\x00' is not and stays bytes.
    EXPECT_EQ(eval("f.variant_back({'a': (1, b'x', b'\\xff\\x00')})"), QStringLiteral("{'a': [1, 'x', b'\\xff\\x00']}"));
}

TEST_F(Bridge, BezierValuesCrossWithoutTheImagingPackage)
{
    // A None entry in sys.modules makes Python's import of that name fail. The submodules are
    // taken out as well, so that none of them can be found already loaded.
    run(QStringLiteral(
        "import sys\n"
        "saved = {k: v for k, v in sys.modules.items() if k == 'PIL' or k.startswith('PIL.')}\n"
        "for k in saved: del sys.modules[k]\n"
        "sys.modules['PIL'] = None\n"));
    QString size = eval("f.bezier_size(f.bezier_variant(3))");
    // A bare object() matches no type, so the bridge has tried them all, images included, before
    // it gives up. That must end in a TypeError and not in a failed import.
    QString refused = error_of("f.type_of(object())");
    // Puts the modules back before anything is checked, so the missing package cannot affect what
    // follows.
    run(QStringLiteral("del sys.modules['PIL']\nsys.modules.update(saved)"));

    EXPECT_EQ(size, QStringLiteral("3"));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("TypeError"))) << refused.toStdString();
}

// A plain TEST, because the listener has to be connected before any engine exists; the set-up of
// Bridge would already have imported the fixture module.
TEST(BridgeRegistration, LogsWhatItCannotExposeAndGoesOn)
{
    std::vector<std::string> lines;
    auto connection = QObject::connect(&app::log::Logger::instance(), &app::log::Logger::logged,
        [&lines](const app::log::LogLine& line) {
            // Other classes may log during the import as well, so only lines about Fixture are
            // looked at.
            if ( !line.message.contains(QLatin1String("orvanth::test::Fixture")) )
                return;
            EXPECT_EQ(line.source, QStringLiteral("Python"));
            EXPECT_EQ(line.severity, app::log::Error);
            lines.push_back(line.message.toStdString());
        });
    app::scripting::python::PythonEngine engine;
    app::scripting::python::PythonContext context(&engine);
    context.eval_to_string(QStringLiteral("import orvanth"));

    const QMetaObject& meta = Fixture::staticMetaObject;
    // A null name is how register_property() reports that there is nothing to bind.
    PyPropertyInfo font = register_property(meta.property(meta.indexOfProperty("font")), meta);
    EXPECT_EQ(font.name, nullptr);
    // Refused as well, but without a log line: being hidden is intended, so the list at the end
    // has no entry for it.
    PyPropertyInfo hidden = register_property(meta.property(meta.indexOfProperty("hidden")), meta);
    EXPECT_EQ(hidden.name, nullptr);

    // Registering a method needs a Python class as its scope, and the bridge's base class for
    // objects will do.
    pybind11::object cls = pybind11::module_::import("orvanth.__detail").attr("__QObject");
    pybind11::handle handle = cls;
    // indexOfMethod() wants the normalised signature, without spaces or parameter names. For
    // anything else it returns -1.
    PyMethodInfo m10 = register_method(meta.method(meta.indexOfMethod("m10(int,int,int,int,int,int,int,int,int,int)")), handle, meta);
    EXPECT_TRUE(m10.name.empty());
    PyMethodInfo point = register_method(meta.method(meta.indexOfMethod("point_return()")), handle, meta);
    EXPECT_TRUE(point.name.empty());
    // The connection has no receiver object that would end it, and its lambda refers to the local
    // lines, so it must be cut before the test returns.
    QObject::disconnect(connection);

    // The order is that of the calls above, and the double spaces are part of the messages.
    EXPECT_EQ(lines, (std::vector<std::string>{
        "Invalid property orvanth::test::Fixture :: font of type 4096 QFont",
        "Too many arguments for method  orvanth::test::Fixture :: m10 :  10",
        "Invalid method orvanth::test::Fixture :: point_return return type 25 QPoint",
    }));
}

// A C++ type name and the name that docstrings show for it.
struct FixTypeCase
{
    // The type as the meta-object spells it.
    const char* recorded;
    const char* python;
};

class FixType : public ::testing::TestWithParam<FixTypeCase>
{
};

TEST_P(FixType, GivesThePythonName)
{
    EXPECT_EQ(fix_type(GetParam().recorded), GetParam().python);
}

// A leading const is dropped together with the reference sign, but in "QString const&" only the
// sign goes, and the rest is no longer recognised as a string. One pointer star is removed at
// most, so "int**" becomes "int*". Names without a translation pass through with their namespaces.
INSTANTIATE_TEST_SUITE_P(Names, FixType, ::testing::Values(
    FixTypeCase{"void", "None"},
    FixTypeCase{"double", "float"},
    FixTypeCase{"QImage", "PIL.Image.Image"},
    FixTypeCase{"const QString&", "str"},
    FixTypeCase{"QString const&", "QString const"},
    FixTypeCase{"QStringList", "List[str]"},
    FixTypeCase{"QVariantList", "list"},
    FixTypeCase{"orvanth::model::Node*", "orvanth::model::Node"},
    FixTypeCase{"int**", "int*"},
    FixTypeCase{"", ""}
));

} // namespace
