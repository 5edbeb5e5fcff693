/*
 * Asks the embedded interpreter about the orvanth module and compares the answers with expected
 * text in Python's repr form, so a string is expected inside its own quotes. One parametrised test
 * walks a table of classes with their scopes and direct bases; the remaining tests cover module
 * attributes, the registry's lifetime and lookups, constructors and animated property types. The
 * formats are registered before the first import, and since the imported module outlives a single
 * test, a test that alters it has to put it back.
 */
#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include "app/app_info.hpp"
#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "python_module_test.hpp"

using orvanth::test::PythonModuleTest;

namespace {

/// The module reads the registry when it is first imported, as in the program, where
/// the formats are registered before any script runs.
class BuiltinFormats : public ::testing::Environment
{
public:
    // Runs once, ahead of the first test's SetUp, which is where the fixture imports the module.
    void SetUp() override { orvanth::io::register_builtin_formats(); }
};

// Initialising this variable is what makes the call, before any test runs. GoogleTest owns the
// environment from then on, so nothing here may delete it.
const auto* const builtin_formats = ::testing::AddGlobalTestEnvironment(new BuiltinFormats);

/// One class of the module: where scripts find it and what it derives from.
struct ClassRow
{
    // Path below orvanth, dotted for a nested place: "model.Document" leads to
    // orvanth.model.Document.
    const char* scope;
    // The exact __name__, which may hold characters that no Python identifier allows, as in
    // "AnimatedProperty<float>".
    const char* name;
    // Direct bases joined by commas without spaces, in the order of __bases__, so
    // "VisualNode,AssetBase" does not match the reverse order. pybind11_object is the base
    // pybind11 gives a class bound without a parent.
    const char* bases;
};

// GoogleTest finds this by argument-dependent lookup to print the row of a failing case, so it has
// to stay in ClassRow's namespace.
std::ostream& operator<<(std::ostream& os, const ClassRow& row)
{
    return os << row.scope << "." << row.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring a second ::testing::Test
// base beside the fixture's own.
class ModuleTree : public PythonModuleTest, public ::testing::WithParamInterface<ClassRow>
{
};

TEST_P(ModuleTree, TheClassSitsInItsScopeOverItsBases)
{
    const ClassRow& row = GetParam();
    // getattr takes the name as a string because some names cannot follow a dot: one row becomes
    // getattr(orvanth.__detail, 'AnimatedProperty<float>').
    const QString cls = QStringLiteral("getattr(orvanth.%1, '%2')").arg(QLatin1String(row.scope), QLatin1String(row.name));
    // __bases__ stops at the direct parents: Trim must report PathModifier alone, not Modifier or
    // ShapeElement.
    EXPECT_EQ(eval(QStringLiteral("','.join(b.__name__ for b in %1.__bases__)").arg(cls)),
              QStringLiteral("'%1'").arg(QLatin1String(row.bases)));
    // Catches an attribute that leads to a class created under another name.
    EXPECT_EQ(eval(cls + QStringLiteral(".__name__")), QStringLiteral("'%1'").arg(QLatin1String(row.name)));
}

// The bases "object" stand for classes without a Python base.
INSTANTIATE_TEST_SUITE_P(Classes, ModuleTree, ::testing::Values(
    ClassRow{"model", "Object", "__QObject"},
    ClassRow{"model", "UndoMacroGuard", "pybind11_object"},
    ClassRow{"model", "DocumentNode", "Object"},
    ClassRow{"model", "Document", "__QObject"},
    ClassRow{"model.Document", "DocumentInfo", "pybind11_object"},
    ClassRow{"model", "VisualNode", "DocumentNode"},
    ClassRow{"model", "AnimationContainer", "Object"},
    ClassRow{"model", "StretchableTime", "Object"},
    ClassRow{"model", "Transform", "Object"},
    ClassRow{"model", "MaskSettings", "Object"},
    ClassRow{"model.shapes", "ShapeElement", "VisualNode"},
    ClassRow{"model.assets", "AssetBase", "pybind11_object"},
    ClassRow{"model", "Composition", "VisualNode,AssetBase"},
    ClassRow{"io", "MimeSerializer", "pybind11_object"},
    ClassRow{"io", "RasterMime", "MimeSerializer"},
    ClassRow{"io", "IoRegistry", "pybind11_object"},
    ClassRow{"io", "ImportExport", "__QObject"},
    ClassRow{"io", "OrvanthFormat", "ImportExport"},
    ClassRow{"io", "RasterFormat", "ImportExport"},
    ClassRow{"io", "SvgFormat", "ImportExport"},
    ClassRow{"io", "IoFormat", "ImportExport"},
    ClassRow{"io", "RiveFormat", "ImportExport"},
    ClassRow{"model", "KeyframeTransition", "pybind11_object"},
    ClassRow{"model", "Keyframe", "pybind11_object"},
    ClassRow{"model", "AnimatableBase", "__QObject"},
    ClassRow{"__detail", "AnimatedPropertyPosition", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<QPointF>", "AnimatedPropertyPosition"},
    ClassRow{"__detail", "AnimatedProperty<QSizeF>", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<QVector2D>", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<QColor>", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<float>", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<QList<std::pair<double,QColor>>>", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedPropertyBezier", "AnimatableBase"},
    ClassRow{"__detail", "AnimatedProperty<orvanth::math::bezier::Bezier>", "AnimatedPropertyBezier"},
    ClassRow{"model", "Visitor", "pybind11_object"},
    ClassRow{"model.assets", "Asset", "DocumentNode,AssetBase"},
    ClassRow{"model.assets", "BrushStyle", "Asset"},
    ClassRow{"model.assets", "NamedColor", "BrushStyle"},
    ClassRow{"model.assets", "GradientColors", "Asset"},
    ClassRow{"model.assets", "Gradient", "BrushStyle"},
    ClassRow{"model.assets", "Bitmap", "Asset"},
    ClassRow{"model.assets", "EmbeddedFont", "Asset"},
    ClassRow{"model.assets", "BitmapList", "DocumentNode"},
    ClassRow{"model.assets", "NamedColorList", "DocumentNode"},
    ClassRow{"model.assets", "GradientList", "DocumentNode"},
    ClassRow{"model.assets", "GradientColorsList", "DocumentNode"},
    ClassRow{"model.assets", "CompositionList", "DocumentNode"},
    ClassRow{"model.assets", "FontList", "DocumentNode"},
    ClassRow{"model.assets", "Assets", "DocumentNode"},
    ClassRow{"model.shapes", "Shape", "ShapeElement"},
    ClassRow{"model.shapes", "Modifier", "ShapeElement"},
    ClassRow{"model.shapes", "Styler", "ShapeElement"},
    ClassRow{"model.shapes", "Rect", "Shape"},
    ClassRow{"model.shapes", "Ellipse", "Shape"},
    ClassRow{"model.shapes", "PolyStar", "Shape"},
    ClassRow{"model.shapes", "Path", "Shape"},
    ClassRow{"model.shapes", "Group", "ShapeElement"},
    ClassRow{"model.shapes", "Layer", "Group"},
    ClassRow{"model.shapes", "PreCompLayer", "ShapeElement"},
    ClassRow{"model.shapes", "Image", "ShapeElement"},
    ClassRow{"model.shapes", "Fill", "Styler"},
    ClassRow{"model.shapes", "Stroke", "Styler"},
    ClassRow{"model.shapes", "Repeater", "Modifier"},
    ClassRow{"model.shapes", "PathModifier", "Modifier"},
    ClassRow{"model.shapes", "Trim", "PathModifier"},
    ClassRow{"model.shapes", "InflateDeflate", "PathModifier"},
    ClassRow{"model.shapes", "RoundCorners", "PathModifier"},
    ClassRow{"model.shapes", "OffsetPath", "PathModifier"},
    ClassRow{"model.shapes", "ZigZag", "PathModifier"}
), [](const ::testing::TestParamInfo<ClassRow>& info) {
    // GoogleTest accepts only letters, digits and underscores here and needs unique names. The
    // scope "__detail" with "AnimatedProperty<float>" gives __detail_AnimatedProperty_float_; two
    // rows that differ in punctuation alone would clash.
    std::string name = std::string(info.param.scope) + "_" + info.param.name;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold.
    for ( char& c : name )
        if ( !std::isalnum(static_cast<unsigned char>(c)) )
            c = '_';
    return name;
});

TEST_F(PythonModuleTest, ModuleAttributesAreTheProgramsOwnObjects)
{
    EXPECT_EQ(eval("orvanth.__version__"), QStringLiteral("'%1'").arg(orvanth::AppInfo::instance().version()));
    // The same enum type must sit under both names; a second binding with equal values would fail.
    EXPECT_EQ(eval("orvanth.io.Direction is orvanth.io.ImportExport.Direction"), QStringLiteral("True"));
    // pybind11 reuses the live wrapper of a C++ object, so identity shows that the lookup by file
    // name returns the very object that OrvanthFormat.instance exposes.
    EXPECT_EQ(eval("orvanth.io.registry.from_filename('a.rawr', orvanth.io.Direction.Import) is orvanth.io.OrvanthFormat.instance"),
              QStringLiteral("True"));
    EXPECT_EQ(eval("orvanth.io.OrvanthFormat.instance.slug"), QStringLiteral("'orvanth'"));
    EXPECT_EQ(eval("orvanth.io.__doc__"), QStringLiteral("'Input/Output utilities'"));
}

// Drops the references in two stages, first the attribute and then r, collecting after each. If a
// wrapper owned the registry, its end would destroy an object that C++ still uses.
TEST_F(PythonModuleTest, NoPythonReferenceEndsTheRegistry)
{
    run(QStringLiteral("r = orvanth.io.registry\ndel orvanth.io.registry\nimport gc\ngc.collect()"));
    EXPECT_EQ(eval("r['svg'].slug"), QStringLiteral("'svg'"));
    run(QStringLiteral("del r\ngc.collect()"));
    // ASSERT stops here on a missing format, before the next line dereferences the pointer.
    ASSERT_NE(orvanth::io::IoRegistry::instance().from_slug(QStringLiteral("svg")), nullptr);
    EXPECT_EQ(orvanth::io::IoRegistry::instance().from_slug(QStringLiteral("svg"))->slug(), QStringLiteral("svg"));
    // The module is shared by every test of the process: give its attribute back.
    pybind11::gil_scoped_acquire gil;
    // This bypasses run and eval, hence the lock taken above. The reference policy leaves
    // ownership with C++, so collecting the new wrapper does not delete the registry.
    pybind11::module_::import("orvanth.io").attr("registry") = pybind11::cast(
        &orvanth::io::IoRegistry::instance(), pybind11::return_value_policy::reference);
}

TEST_F(PythonModuleTest, RegistryLookupsFindFormatsOrNone)
{
    run(QStringLiteral("reg = orvanth.io.registry"));
    // An unknown slug gives None even through subscription, where a Python dict would raise
    // KeyError.
    EXPECT_EQ(eval("reg['nope'], reg.from_slug('nope'), reg.serializer_from_slug('nope')"),
              QStringLiteral("(None, None, None)"));
    EXPECT_EQ(eval("reg['svg'].slug, type(reg['svg']).__name__"), QStringLiteral("('svg', 'SvgFormat')"));
    // all() is also true for an empty list: this rules out a format listed for a direction it
    // cannot handle, not an empty registry.
    EXPECT_EQ(eval("all(f.can_open for f in reg.importers()) and all(f.can_save for f in reg.exporters())"),
              QStringLiteral("True"));
    // Indexing raises on an empty list, so at least one serializer must be registered.
    EXPECT_EQ(eval("reg.serializers()[0].slug == reg.serializer_from_slug(reg.serializers()[0].slug).slug"),
              QStringLiteral("True"));
    EXPECT_EQ(eval("orvanth.io.RasterMime.render_frame([]).size"), QStringLiteral("(0, 0)"));
}

TEST_F(PythonModuleTest, OnlyConstructibleClassesTakeADocument)
{
    run(QStringLiteral("from orvanth.model import Document, Composition\nfrom orvanth.model import shapes, assets\n"
                       "d = Document('x.rawr')"));
    EXPECT_EQ(eval("d.filename"), QStringLiteral("'x.rawr'"));
    EXPECT_EQ(eval("type(shapes.Trim(d)).__name__, type(assets.Gradient(d)).__name__"),
              QStringLiteral("('Trim', 'Gradient')"));
    // Only the exception type is expected, so the wording of the message does not matter.
    EXPECT_EQ(result_or_error("Composition(d)", QLatin1Char(':')), QStringLiteral("TypeError"));
    EXPECT_EQ(result_or_error("shapes.Shape(d)", QLatin1Char(':')), QStringLiteral("TypeError"));
    // ZigZag does have a constructor: None arrives as a null document, the factory returns nullptr
    // and pybind11 turns that into a TypeError. Only the first line is compared.
    EXPECT_EQ(error_of("shapes.ZigZag(None)").section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("TypeError: pybind11::init(): factory function returned nullptr"));
    EXPECT_EQ(result_or_error("Document.DocumentInfo()", QLatin1Char(':')), QStringLiteral("TypeError"));
}

TEST_F(PythonModuleTest, AnimatedPropertiesArriveAsTheirValueTypesClass)
{
    run(QStringLiteral("from orvanth.model import Document\nfrom orvanth.model import shapes, assets\nd = Document()"));
    EXPECT_EQ(eval("type(shapes.Rect(d).position).__name__"), QStringLiteral("'AnimatedProperty<QPointF>'"));
    // The point class has an extra parent between itself and AnimatableBase, which this checks on
    // a live property.
    EXPECT_EQ(eval("isinstance(shapes.Rect(d).position, orvanth.__detail.AnimatedPropertyPosition)"), QStringLiteral("True"));
    EXPECT_EQ(eval("type(shapes.Fill(d).opacity).__name__"), QStringLiteral("'AnimatedProperty<float>'"));
    EXPECT_EQ(eval("type(shapes.Path(d).shape).__name__"),
              QStringLiteral("'AnimatedProperty<orvanth::math::bezier::Bezier>'"));
    EXPECT_EQ(eval("type(assets.GradientColors(d).colors).__name__"),
              QStringLiteral("'AnimatedProperty<QList<std::pair<double,QColor>>>'"));
}

} // namespace
