/*
 * Checks what scripts meet in the module itself: value classes, logging, Headless beside a running
 * application, and devices. The value classes are driven by a table: each ScriptCase becomes a
 * test of its own, its script goes through outcome, and the resulting text is compared with the
 * expected one. The device tests expose a C++ device to scripts as dev and check what the scripts
 * get back, and in places the device's own state.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "python_module_test.hpp"

using orvanth::test::PythonModuleTest;

namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores. The expected text is a Python repr, with quotes around strings,
// or just the name of an error type.
struct ScriptCase
{
    const char* name;
    const char* code;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the struct's bytes.
void PrintTo(const ScriptCase& c, std::ostream* os)
{
    *os << c.name;
}

/// Scripts give their result's representation, or the type of the error they raise.
class ValueClasses : public PythonModuleTest, public ::testing::WithParamInterface<ScriptCase>
{
protected:
    QString outcome(const char* code)
    {
        // The harness bounds every script: one that does not end kills the process.
        run(QStringLiteral("import faulthandler; faulthandler.dump_traceback_later(60, exit=True)"));
        // Statements first, then the expression after the last separator.
        QString text = QString::fromUtf8(code);
        // For "c = Color(...); c.hue = 120; (c.red, ...)" the split falls on the second semicolon:
        // the two assignments are run and the tuple is evaluated. The final expression of a case
        // must therefore contain no semicolon or newline, not even inside a string.
        qsizetype split = std::max(text.lastIndexOf(QLatin1Char(';')), text.lastIndexOf(QLatin1Char('\n')));
        // Without a separator split is -1; nothing is run beforehand, and mid(0) below takes the
        // whole text.
        if ( split >= 0 )
            run(text.left(split));
        // The colon ends the type in an error such as "TypeError: ...". Ordinary results keep
        // theirs, as the case expecting <PointType.Corner: 0> shows.
        QString result = result_or_error(text.mid(split + 1).trimmed(), QLatin1Char(':'));
        // The timer belongs to the process and would otherwise go off during a later test.
        run(QStringLiteral("faulthandler.cancel_dump_traceback_later()"));
        return result;
    }
};

TEST_P(ValueClasses, BehaveAsTheirQtTypes)
{
    EXPECT_EQ(outcome(GetParam().code), QString::fromUtf8(GetParam().expected));
}

// Some rows traced: IntSize(3, 3) * 0.5 is 1.5 a side and rounds to 2. On a path of three nodes,
// index 3 wraps to node 0. In chained_copies, line_to adds to b but returns a copy, so the second
// line_to extends that copy and b ends with two nodes. Indexing gives copies of nodes, while
// iterating gives live ones; as long as a script holds a live node, adding or inserting nodes
// raises RuntimeError, and dropping the node lifts that.
INSTANTIATE_TEST_SUITE_P(Cases, ValueClasses, ::testing::Values(
    ScriptCase{"colour_name", "(Color(255, 0, 0, 128).name, str(Color(255, 0, 0, 128)))", "('#ff0000', '#ff0000')"},
    ScriptCase{"hue_makes_opaque", "c = Color(255, 0, 0, 128); c.hue = 120; (c.red, c.green, c.blue, c.alpha)", "(0, 255, 0, 255)"},
    ScriptCase{"saturation_makes_opaque", "c = Color(255, 0, 0, 7); c.saturation = 0; (c.red, c.green, c.blue, c.alpha)", "(255, 255, 255, 255)"},
    ScriptCase{"value_makes_opaque", "c = Color(0, 0, 255, 0); c.value = 128; (c.red, c.green, c.blue, c.alpha)", "(0, 0, 128, 255)"},
    ScriptCase{"alpha_after_hue", "c = Color(255, 0, 0, 128); c.hue = 240; c.alpha = 64; (c.blue, c.alpha)", "(255, 64)"},
    ScriptCase{"from_hsv", "c = Color.from_hsv(0, 255, 255); (c.red, c.green, c.alpha)", "(255, 0, 255)"},
    ScriptCase{"colour_from_name", "Color('#00ff00').green", "255"},
    ScriptCase{"invalid_colour", "Color().name", "'#000000'"},
    ScriptCase{"colour_unhashable", "hash(Color())", "TypeError"},
    ScriptCase{"point_sum", "Point(1, 2) + Point(3, 4) == Point(4, 6)", "True"},
    ScriptCase{"point_length", "Point(3, 4).length", "5.0"},
    ScriptCase{"number_on_the_left", "2 * Point(1, 1)", "TypeError"},
    ScriptCase{"number_on_the_right", "Point(1, 1) * 2 == Point(2, 2)", "True"},
    ScriptCase{"point_repr", "repr(Point(1, 2.5))", "'QPointF(1,2.5) '"},
    ScriptCase{"point_divided_by_zero", "Point(1, 1) / 0", "ZeroDivisionError"},
    ScriptCase{"int_size_rounds", "IntSize(3, 3) * 0.5 == IntSize(2, 2)", "True"},
    ScriptCase{"int_size_to_point", "p = IntSize(2, 3).to_point(); (p.x, p.y)", "(2.0, 3.0)"},
    ScriptCase{"int_size_divided_by_zero", "IntSize(1, 1) / 0", "ZeroDivisionError"},
    ScriptCase{"int_size_overflow", "IntSize(2, 2) * 1e300", "OverflowError"},
    ScriptCase{"size_default_is_invalid", "(Size().width, Size().height)", "(-1.0, -1.0)"},
    ScriptCase{"vector_items", "v = Vector2D(1, 2); (v[0], v[1], v[2], v[-1])", "(1.0, 2.0, None, None)"},
    ScriptCase{"vector_as_list", "list(Vector2D(1, 2))", "[1.0, 2.0]"},
    ScriptCase{"vector_length", "Vector2D(3, 4).length()", "5.0"},
    ScriptCase{"vector_normalize", "v = Vector2D(3, 4); w = v.normalized(); v.normalize(); (round(v.x, 3), round(w.y, 3))", "(0.6, 0.8)"},
    ScriptCase{"rect_edges", "r = Rect(0, 0, 10, 20); (r.right, r.bottom, r.center.x, r.center.y)", "(10.0, 20.0, 5.0, 10.0)"},
    ScriptCase{"rect_move_center", "r = Rect(0, 0, 10, 20); r.center = Point(0, 0); (r.left, r.top, r.size.width)", "(-5.0, -10.0, 10.0)"},
    ScriptCase{"rect_corner_copy", "r = Rect(0, 0, 10, 20); c = r.top_left; c.x = 3; r.left", "0.0"},
    ScriptCase{"node_from_position", "n = bezier.Point(Point(1, 1)); (n.tan_in == Point(1, 1), n.tan_out == Point(1, 1), n.type)", "(True, True, <PointType.Corner: 0>)"},
    ScriptCase{"symmetrical_handle", "n = bezier.Point(Point(0, 0), Point(0, 0), Point(0, 0), bezier.PointType.Symmetrical); n.tan_in = Point(-1, 0); (n.tan_out.x, n.tan_out.y)", "(1.0, 0.0)"},
    ScriptCase{"corner_handle", "n = bezier.Point(Point(0, 0), Point(0, 0), Point(5, 5)); n.tan_in = Point(-1, 0); n.tan_out.x", "5.0"},
    ScriptCase{"pos_is_live", "n = bezier.Point(Point(1, 1)); n.pos.x = 4; n.pos.x", "4.0"},
    ScriptCase{"tan_in_is_a_copy", "n = bezier.Point(Point(1, 1)); n.tan_in.x = 4; n.tan_in.x", "1.0"},
    ScriptCase{"chained_copies", "b = bezier.Bezier(); c = b.add_point(Point(0, 0), Point(), Point()); b.line_to(Point(1, 1)).line_to(Point(2, 2)); (len(b), len(c), c is b)", "(2, 1, False)"},
    ScriptCase{"index_wraps", "b = bezier.Bezier(); [b.line_to(Point(i, 0)) for i in range(3)]; b[3].pos.x", "0.0"},
    ScriptCase{"index_gives_a_copy", "b = bezier.Bezier(); b.line_to(Point(1, 0)); b[0].pos.x = 9; b[0].pos.x", "1.0"},
    ScriptCase{"empty_path_index", "bezier.Bezier()[0]", "IndexError"},
    ScriptCase{"remove_out_of_range", "b = bezier.Bezier(); [b.line_to(Point(i, 0)) for i in range(3)]; b.remove_point(99); len(b)", "3"},
    ScriptCase{"insert_clamps", "b = bezier.Bezier(); b.line_to(Point(1, 0)); b.insert_point(-5, bezier.Point(Point(7, 0))); b.insert_point(99, bezier.Point(Point(8, 0))); [p.pos.x for p in b]", "[7.0, 1.0, 8.0]"},
    ScriptCase{"lerp_midpoints", "a = bezier.Bezier(); a.line_to(Point(0, 0)); b = bezier.Bezier(); b.line_to(Point(2, 4)); a.lerp(b, 0.5)[0].pos == Point(1, 2)", "True"},
    ScriptCase{"bounding_box_of_one_node", "b = bezier.Bezier(); b.line_to(Point(3, 3)); b.bounding_box().size.width", "0.0"},
    ScriptCase{"iterated_nodes_are_live", "b = bezier.Bezier(); [b.line_to(Point(i, 0)) for i in range(3)]\nfor p in b:\n    p.pos.x += 10\n[n.pos.x for n in b]", "[10.0, 11.0, 12.0]"},
    ScriptCase{"insert_while_iterating", "b = bezier.Bezier(); [b.line_to(Point(i, 0)) for i in range(3)]\nit = iter(b); p = next(it)\nb.insert_point(0, bezier.Point(Point(9, 9)))", "RuntimeError"},
    ScriptCase{"touch_after_refused_insert", "b = bezier.Bezier(); [b.line_to(Point(i, 0)) for i in range(3)]\nfor p in b:\n    try:\n        b.insert_point(0, bezier.Point(Point(9, 9)))\n    except RuntimeError:\n        pass\n    p.pos.x = 7\n[n.pos.x for n in b]", "[7.0, 7.0, 7.0]"},
    ScriptCase{"kept_node_locks_the_path", "b = bezier.Bezier(); b.line_to(Point(1, 0))\nkept = next(iter(b))\nb.add_point(Point(), Point(), Point())", "RuntimeError"},
    ScriptCase{"dropped_nodes_unlock_the_path", "b = bezier.Bezier(); b.line_to(Point(1, 0))\nfor p in b:\n    pass\ndel p\nb.line_to(Point(2, 0)); len(b)", "2"},
    ScriptCase{"node_outlives_its_path", "b = bezier.Bezier(); b.line_to(Point(4, 0))\nkept = next(iter(b))\ndel b\nkept.pos.x", "4.0"},
    ScriptCase{"closed_flag", "b = bezier.Bezier(); c = b.close(); (b.closed, c.closed)", "(True, True)"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(PythonModuleTest, TheModuleIsBuiltOncePerInterpreter)
{
    // The marker is set on the module object, so finding it under the second name proves that the
    // import returned the same object and did not build a new one.
    run(QStringLiteral("import orvanth\norvanth.built_marker = 1\nimport orvanth as again"));
    EXPECT_EQ(eval("again.built_marker"), QStringLiteral("1"));
    EXPECT_EQ(eval("isinstance(orvanth.__version__, str)"), QStringLiteral("True"));
}

TEST_F(PythonModuleTest, LogFunctionsWriteLinesOfThePythonSource)
{
    run(QStringLiteral("orvanth.log.warning('x')\norvanth.log.error('y')\norvanth.log.info('z')"));
    // Fatal on failure, because the checks below index into the log.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].severity, app::log::Warning);
    EXPECT_EQ(log[0].message, QStringLiteral("x"));
    EXPECT_EQ(log[0].source_detail, QString());
    EXPECT_EQ(log[1].severity, app::log::Error);
    EXPECT_EQ(log[2].severity, app::log::Info);
}

TEST_F(PythonModuleTest, HeadlessLeavesARunningApplicationAlone)
{
    QCoreApplication* before = QCoreApplication::instance();
    EXPECT_EQ(eval("orvanth.environment.Headless.__doc__"),
              QStringLiteral("'Context manager that initializes a headless environment'"));
    // With an application already running, neither the inner nor the outer block may replace or
    // end it, so the instance pointer has to stay the same.
    run(QStringLiteral("with orvanth.environment.Headless():\n    with orvanth.environment.Headless():\n        pass\n"));
    EXPECT_EQ(QCoreApplication::instance(), before);
    QString error;
    // Caught by hand because the message is needed: it must still name the script's own KeyError.
    // If nothing is thrown, error stays empty and the check below fails.
    try
    {
        run(QStringLiteral("with orvanth.environment.Headless():\n    raise KeyError('inside')\n"));
    }
    catch ( const app::scripting::ScriptError& e )
    {
        error = e.message();
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("KeyError"))) << error.toStdString();
    EXPECT_EQ(QCoreApplication::instance(), before);
}

TEST_F(PythonModuleTest, DetailClassesCannotBeCreatedByScripts)
{
    EXPECT_TRUE(error_of("orvanth.__detail.QIODevice()").startsWith(QStringLiteral("TypeError")));
    EXPECT_TRUE(error_of("orvanth.__detail.__QObject()").startsWith(QStringLiteral("TypeError")));
}

class Devices : public PythonModuleTest
{
protected:
    // Only a QObject pointer is handed over, and the Python type follows from the object: a QFile
    // arrives as QFile, a QBuffer as its base QIODevice. The device stays with the test.
    void expose(QIODevice* device)
    {
        context->expose(QStringLiteral("dev"), QVariant::fromValue<QObject*>(device));
    }
};

TEST_F(Devices, ABufferArrivesAsADeviceAndSeeksFromItsEnd)
{
    QBuffer buffer;
    buffer.setData("0123456789");
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    expose(&buffer);
    EXPECT_EQ(eval("type(dev).__name__"), QStringLiteral("'QIODevice'"));
    // Three bytes before the end of ten is position 7, which leaves b'789' to read.
    EXPECT_EQ(eval("(dev.seek(-3, 2), dev.read())"), QStringLiteral("(7, b'789')"));
    // An absolute seek to 2, then one step on from there, gives 3.
    EXPECT_EQ(eval("(dev.seek(2), dev.seek(1, 1), dev.tell())"), QStringLiteral("(2, 3, 3)"));
    // 7 is no valid origin: the result is None and the position stays at 3.
    EXPECT_EQ(eval("(dev.seek(5, 7), dev.tell())"), QStringLiteral("(None, 3)"));
    EXPECT_EQ(eval("(dev.readable(), dev.writable(), dev.seekable(), dev.closed)"),
              QStringLiteral("(True, False, True, False)"));
}

TEST_F(Devices, AWriteOnlyFileSeeksToItsEndAndRefusedWritesRaise)
{
    QTemporaryDir dir;
    // Declared after the directory, so the file is closed before the directory is removed.
    QFile file(dir.filePath(QStringLiteral("out.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    expose(&file);
    EXPECT_EQ(eval("type(dev).__name__"), QStringLiteral("'QFile'"));
    EXPECT_EQ(eval("(dev.write(b'abcd'), dev.flush(), dev.seek(0, 2))"), QStringLiteral("(4, True, 4)"));
    file.close();
    // Reopened for reading only through the same object, so dev in the script now refuses to
    // write.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(error_of("dev.write(b'x')").startsWith(QStringLiteral("OSError")));
}

TEST_F(Devices, OpenModesFollowTheirLettersAndAFailedOpenRaises)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("text.txt")));
    expose(&file);
    // The file is not open when it is exposed; the script opens it itself. 'r' without a b adds
    // Qt's Text flag, which the check below expects.
    run(QStringLiteral("dev.open('wb')\ndev.write(b'a\\nb')\ndev.close()\ndev.open('r')"));
    EXPECT_EQ(file.openMode(), QIODevice::ReadOnly | QIODevice::Text);
    EXPECT_EQ(eval("(dev.readline(), dev.read(1))"), QStringLiteral("(b'a\\n', b'b')"));
    run(QStringLiteral("dev.close()"));
    EXPECT_TRUE(error_of("dev.open('')").startsWith(QStringLiteral("OSError")));
}

TEST_F(Devices, ADeviceKeptPastItsCallRaisesInsteadOfTouchingFreedMemory)
{
    {
        // The inner scope destroys the buffer while the script still refers to it through both dev
        // and kept.
        QBuffer buffer;
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        expose(&buffer);
        run(QStringLiteral("kept = dev"));
    }
    EXPECT_TRUE(error_of("kept.read()").startsWith(QStringLiteral("ReferenceError")));
}

} // namespace
