/*
 * Moves values between Python and Qt through pybind11 type casters and checks both directions.
 * Expressions are evaluated in the interpreter's `__main__` namespace and loaded into a Qt value;
 * Qt values are cast back and compared on the Python side. The fixture imports uuid, datetime and
 * PIL's Image into that namespace before a test runs, so expressions can name them directly.
 * Refusals are tested as closely as successes, since the casters must turn down values of the
 * wrong kind.
 */
#include <gtest/gtest.h>

#include <pybind11/embed.h>

#include "app/scripting/python/qt_casters.hpp"
#include "python_test_support.hpp"

namespace py = pybind11;
using orvanth::test::PythonContextTest;

namespace {

class QtCasters : public PythonContextTest
{
protected:
    py::object python(const char* expression)
    {
        // Uses the same dictionary that SetUp and the tests' own `py::exec` calls fill, so a name
        // such as `narrow` defined in a test resolves here.
        return py::eval(expression, py::module_::import("__main__").attr("__dict__"));
    }

    template<class T>
    bool load(const char* expression, T& value)
    {
        // The caster is driven by hand so that a refusal comes back as false and leaves `value`
        // untouched. The `true` passed to load permits implicit conversions, so the refusals hold
        // even in the lenient mode.
        py::detail::make_caster<T> caster;
        if ( !caster.load(python(expression), true) )
            return false;
        // The Python object was a temporary of the condition above and its reference is already
        // dropped, so the caster must hold its own data by now.
        value = py::detail::cast_op<T>(std::move(caster));
        return true;
    }

    void SetUp() override
    {
        // The override replaces the base SetUp, so without this call `context` would stay null.
        PythonContextTest::SetUp();
        py::exec("import uuid, datetime\nfrom PIL import Image", py::module_::import("__main__").attr("__dict__"));
    }
};

struct StringCase
{
    const char* name;
    const char* expression;
    bool accepted;
};

void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringLoad : public QtCasters, public ::testing::WithParamInterface<StringCase>
{
};

TEST_P(StringLoad, TakesTextAndBytesOnly)
{
    QString value;
    EXPECT_EQ(load(GetParam().expression, value), GetParam().accepted);
    if ( GetParam().accepted )
    {
        EXPECT_EQ(value, QStringLiteral("abc"));
    }
}

// The lone surrogate is a valid Python str that has no UTF-8 encoding, so being a str is not
// enough to be accepted.
INSTANTIATE_TEST_SUITE_P(Cases, StringLoad, ::testing::Values(
    StringCase{"str", "'abc'", true},
    StringCase{"bytes", "b'abc'", true},
    StringCase{"bytearray", "bytearray(b'abc')", true},
    StringCase{"none", "None", false},
    StringCase{"int", "1", false},
    StringCase{"lone_surrogate", "'\\udc80'", false}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtCasters, UuidsCrossBothWays)
{
    QUuid value;
    ASSERT_TRUE(load("uuid.UUID('12345678-1234-5678-1234-567812345678')", value));
    EXPECT_EQ(value, QUuid::fromString(QStringLiteral("{12345678-1234-5678-1234-567812345678}")));

    py::object back = py::cast(value);
    // Python's UUID compares unequal to a plain string, so this also proves that the cast gave a
    // real UUID object.
    EXPECT_TRUE(back.equal(python("uuid.UUID('12345678-1234-5678-1234-567812345678')")));
}

TEST_F(QtCasters, TextThatIsNoIdentifierIsRefused)
{
    QUuid value;
    EXPECT_FALSE(load("'not an id'", value));
    // The result of load, not isNull, tells refused text from accepted text: this string loads and
    // still gives a null QUuid.
    EXPECT_TRUE(load("'00000000-0000-0000-0000-000000000000'", value));
    EXPECT_TRUE(value.isNull());
}

TEST_F(QtCasters, GreyImagesLoadAsRgba)
{
    QImage image;
    ASSERT_TRUE(load("Image.new('L', (3, 2), 128)", image));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    // The size is width 3 by height 2, so (2, 1) is the last pixel. Grey 128 spreads to all three
    // colours and alpha is filled with 255.
    EXPECT_EQ(image.pixel(2, 1), qRgba(128, 128, 128, 255));
}

// Two RGB pixels take 6 bytes, which PIL hands over without padding, while QImage aligns its own
// rows to 4 bytes and uses 8. With the wrong row length the second row would start at the value 9
// instead of 7.
TEST_F(QtCasters, RgbImagesWhoseRowsQtPadsLoadPixelForPixel)
{
    py::exec(
        "narrow = Image.new('RGB', (2, 2))\n"
        "narrow.putpixel((0, 0), (1, 2, 3))\n"
        "narrow.putpixel((1, 0), (4, 5, 6))\n"
        "narrow.putpixel((0, 1), (7, 8, 9))\n"
        "narrow.putpixel((1, 1), (10, 11, 12))\n",
        py::module_::import("__main__").attr("__dict__"));
    QImage image;
    ASSERT_TRUE(load("narrow", image));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(image.pixel(1, 0), qRgb(4, 5, 6));
    EXPECT_EQ(image.pixel(0, 1), qRgb(7, 8, 9));
    EXPECT_EQ(image.pixel(1, 1), qRgb(10, 11, 12));
}

TEST_F(QtCasters, AnImageClaimingAnImpossibleSizeIsRefused)
{
    // The class attributes hide PIL's width and height, so the object is a genuine Image that
    // reports 2147483647 pixels each way over 4 bytes of data. Width times 4 no longer fits a
    // 32-bit int, so the load has to give up.
    py::exec(
        "class Liar(Image.Image):\n"
        "    def __init__(self):\n"
        "        super().__init__()\n"
        "        self.mode = 'RGBA'\n"
        "    width = 2**31 - 1\n"
        "    height = 2**31 - 1\n"
        "    def tobytes(self):\n"
        "        return b'1234'\n"
        "liar = Liar()\n",
        py::module_::import("__main__").attr("__dict__"));
    QImage image;
    EXPECT_FALSE(load("liar", image));
}

TEST_F(QtCasters, ImagesCastToPilPixelForPixel)
{
    // A row of 3 pixels is 9 bytes padded to 12 in the QImage, so the cast has to leave the
    // padding out. Each pixel has its own colour, for example (80, 90, 13) at (2, 1), which makes
    // a shift visible.
    QImage image(3, 2, QImage::Format_RGB888);
    for ( int y = 0; y < 2; y++ )
        for ( int x = 0; x < 3; x++ )
            image.setPixel(x, y, qRgb(x * 40, y * 90, 10 + x + y));

    py::object pil = py::cast(image);
    EXPECT_EQ(pil.attr("mode").cast<std::string>(), "RGB");
    for ( int y = 0; y < 2; y++ )
    {
        for ( int x = 0; x < 3; x++ )
        {
            py::tuple pixel = pil.attr("getpixel")(py::make_tuple(x, y));
            QRgb expected = image.pixel(x, y);
            EXPECT_EQ(pixel[0].cast<int>(), qRed(expected)) << x << "," << y;
            EXPECT_EQ(pixel[1].cast<int>(), qGreen(expected)) << x << "," << y;
            EXPECT_EQ(pixel[2].cast<int>(), qBlue(expected)) << x << "," << y;
        }
    }
}

TEST_F(QtCasters, OtherFormatsCastAsRgbaAndNullImagesAsEmptyOnes)
{
    QImage argb(1, 1, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 40));
    py::object pil = py::cast(argb);
    EXPECT_EQ(pil.attr("mode").cast<std::string>(), "RGBA");
    EXPECT_EQ(pil.attr("getpixel")(py::make_tuple(0, 0)).cast<py::tuple>()[3].cast<int>(), 40);

    py::object empty = py::cast(QImage());
    EXPECT_EQ(empty.attr("width").cast<int>(), 0);
}

TEST_F(QtCasters, AwareDateTimesKeepTheMomentTheyName)
{
    QDateTime value;
    ASSERT_TRUE(load("datetime.datetime(2020, 1, 1, 12, 0, 0, 999999, "
                     "tzinfo=datetime.timezone(datetime.timedelta(hours=2)))", value));
    // Noon at two hours ahead of UTC is 10:00 UTC. The 999999 microseconds are cut to 999 ms;
    // rounding up would carry into the next second.
    EXPECT_EQ(value.toUTC().time(), QTime(10, 0, 0, 999));
    EXPECT_EQ(value.toUTC().date(), QDate(2020, 1, 1));
}

TEST_F(QtCasters, DatesAndTimesCrossAsNaiveValues)
{
    QDateTime value;
    // 8000 microseconds are exactly 8 ms, so the millisecond precision of QDateTime loses nothing
    // on the way back.
    ASSERT_TRUE(load("datetime.datetime(2021, 3, 4, 5, 6, 7, 8000)", value));
    EXPECT_EQ(value, QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 8)));
    py::object back = py::cast(value);
    EXPECT_TRUE(back.equal(python("datetime.datetime(2021, 3, 4, 5, 6, 7, 8000)")));
    EXPECT_TRUE(back.attr("tzinfo").is_none());

    QDate date;
    // A Python datetime is also a date, so it loads into a QDate and its time of day is dropped.
    ASSERT_TRUE(load("datetime.datetime(2021, 3, 4, 5, 6)", date));
    EXPECT_EQ(date, QDate(2021, 3, 4));
    QTime time;
    ASSERT_TRUE(load("datetime.time(1, 2, 3, 4000)", time));
    EXPECT_EQ(time, QTime(1, 2, 3, 4));
    EXPECT_FALSE(load("'12:00'", time));
}

TEST_F(QtCasters, AnInvalidDateCastsToNothingWithValueError)
{
    // Calls the static cast directly to see the raw result: a null handle with a Python error
    // pending.
    py::handle result = py::detail::make_caster<QDate>::cast(QDate(), py::return_value_policy::move, {});
    EXPECT_FALSE(result);
    ASSERT_TRUE(PyErr_Occurred());
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_ValueError));
    // The error indicator belongs to the interpreter, so a pending error would otherwise leak into
    // later Python calls.
    PyErr_Clear();
}

TEST_F(QtCasters, ByteArraysTakeBytesOnly)
{
    QByteArray value;
    ASSERT_TRUE(load("b'\\x00\\xff'", value));
    // The explicit length is needed because the data starts with a zero byte; a length found by
    // terminator would be 0.
    EXPECT_EQ(value, QByteArray("\x00\xff", 2));
    EXPECT_FALSE(load("'text'", value));
    EXPECT_TRUE(py::cast(value).equal(python("b'\\x00\\xff'")));
}

} // namespace
