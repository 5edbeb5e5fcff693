/*
 * Fills registries with fake formats and checks which format a lookup by slug, extension or file
 * name yields. Most tests build their own IoRegistry, so nothing carries over between them; the
 * last two work on the shared instance. The order of the format list is what the lookups depend
 * on: higher priority comes first, registration order breaks ties, and the first match wins.
 * Direction then narrows the search to formats that can open or save.
 */
#include <gtest/gtest.h>

#include "io/io_registry.hpp"
#include "io/registration.hpp"
#include "test_formats.hpp"

using orvanth::io::ImportExport;
using orvanth::io::IoRegistry;
using orvanth::test::FakeFormat;

namespace {

// Keeps the order of the list, so comparing the result checks order as well as membership.
QStringList slugs(const IoRegistry::FormatList& list)
{
    QStringList result;
    for ( ImportExport* format : list )
        result.push_back(format->slug());
    return result;
}

// The registry takes ownership; the returned pointer only serves to identify or inspect the format
// while it stays registered.
ImportExport* add(IoRegistry& registry, QString slug, QStringList extensions, bool open, bool save, int priority)
{
    return registry.register_object(std::make_unique<FakeFormat>(std::move(slug), std::move(extensions), open, save, priority));
}

/// The built-in line-up as far as lookups care: names, extensions, capabilities, priorities.
void fill_like_builtins(IoRegistry& registry)
{
    add(registry, "video", {"mp4", "webm"}, false, true, 0);
    add(registry, "svg", {"svg", "svgz"}, true, true, 0);
    // A two-part extension, which matches only if the lookup tries everything after the first dot.
    add(registry, "archive", {"tar.gz"}, true, false, 0);
    add(registry, "lottie", {"json"}, true, true, 0);
    add(registry, "orvanth", {"rawr"}, true, true, 0);
    // Shares png with the spritesheet below, but this one can only open and that one can only
    // save, so the direction alone decides between them.
    add(registry, "raster", {"png", "jpg"}, true, false, -1);
    add(registry, "spritesheet", {"png", "webp"}, false, true, -2);
}

} // namespace

TEST(IoRegistry, EqualPrioritiesKeepRegistrationOrderBeforeLowerOnes)
{
    IoRegistry registry;
    // The number at the end of each slug is its priority, so the expected lists can be read
    // without looking back here.
    add(registry, "a0", {}, true, true, 0);
    add(registry, "b-1", {}, true, true, -1);
    add(registry, "c0", {}, true, true, 0);
    add(registry, "d-2", {}, true, true, -2);
    add(registry, "e0", {}, true, true, 0);
    EXPECT_EQ(slugs(registry.formats()), (QStringList{"a0", "c0", "e0", "b-1", "d-2"}));

    // Arrives after lower priorities are already listed, so it has to be inserted behind e0 and
    // ahead of b-1, not appended.
    add(registry, "f0", {}, true, true, 0);
    EXPECT_EQ(slugs(registry.formats()), (QStringList{"a0", "c0", "e0", "f0", "b-1", "d-2"}));
    EXPECT_EQ(slugs(registry.importers()), slugs(registry.formats()));
    EXPECT_EQ(slugs(registry.exporters()), slugs(registry.formats()));
}

TEST(IoRegistry, CapabilitiesChooseTheListsAFormatJoins)
{
    IoRegistry registry;
    fill_like_builtins(registry);
    // The same registration order seen through can_open() and can_save(): video and spritesheet
    // are missing here, archive and raster from the exporters.
    EXPECT_EQ(slugs(registry.importers()), (QStringList{"svg", "archive", "lottie", "orvanth", "raster"}));
    EXPECT_EQ(slugs(registry.exporters()), (QStringList{"video", "svg", "lottie", "orvanth", "spritesheet"}));
}

TEST(IoRegistry, UnregisterRemovesFromEveryListAndIgnoresStrangers)
{
    IoRegistry registry;
    fill_like_builtins(registry);
    QStringList before = slugs(registry.formats());

    // Lives on the stack and was never registered: unregister() must leave it alone, as deleting
    // it would be fatal.
    FakeFormat stranger("stranger", {"x"});
    registry.unregister(&stranger);
    registry.unregister(nullptr);
    EXPECT_EQ(slugs(registry.formats()), before);

    registry.unregister(registry.from_slug("svg"));
    EXPECT_EQ(registry.from_slug("svg"), nullptr);
    EXPECT_FALSE(slugs(registry.importers()).contains("svg"));
    EXPECT_FALSE(slugs(registry.exporters()).contains("svg"));
    EXPECT_EQ(registry.formats().size(), before.size() - 1);
}

TEST(IoRegistry, ExtensionLookupIsCaseSensitiveAndHonoursDirection)
{
    IoRegistry registry;
    fill_like_builtins(registry);
    EXPECT_EQ(registry.from_extension("png", ImportExport::Import)->slug(), "raster");
    EXPECT_EQ(registry.from_extension("rawr", ImportExport::Export)->slug(), "orvanth");
    EXPECT_EQ(registry.from_extension("RAWR", ImportExport::Import), nullptr);
    EXPECT_EQ(registry.from_extension("mp4", ImportExport::Import), nullptr);
}

TEST(IoRegistry, SlugLookupIsExactAndFirstWins)
{
    IoRegistry registry;
    ImportExport* first = add(registry, "twin", {"a"}, true, true, 0);
    add(registry, "twin", {"b"}, true, true, 0);
    // Compares addresses, because both formats carry the same slug and the text could not tell
    // them apart.
    EXPECT_EQ(registry.from_slug("twin"), first);
    EXPECT_EQ(registry.from_slug("Twin"), nullptr);
    EXPECT_EQ(registry.from_slug(""), nullptr);
    EXPECT_EQ(registry.from_slug("unknown"), nullptr);
}

struct LookupCase
{
    const char* label;
    const char* filename;
    ImportExport::Direction direction;
    // Kept as text, since the formats are only created inside the test body.
    const char* expected; // slug, or "" for none
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.label; }

class IoRegistryLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IoRegistryLookup, FindsTheFormatForAFileName)
{
    IoRegistry registry;
    fill_like_builtins(registry);
    const LookupCase& c = GetParam();
    ImportExport* found = registry.from_filename(c.filename, c.direction);
    // A null QString equals an empty one, so "no format found" matches the "" in the table.
    EXPECT_EQ(found ? found->slug() : QString(), QString(c.expected));

}

// The complete suffix is tried before the last one. For backup.tar.gz "tar.gz" matches at once,
// while no format claims "gz" alone. For walk.v2.json the complete suffix "v2.json" matches
// nothing, and "json" then leads to lottie.
INSTANTIATE_TEST_SUITE_P(Cases, IoRegistryLookup, ::testing::Values(
    LookupCase{"png_import_is_raster", "picture.png", ImportExport::Import, "raster"},
    LookupCase{"png_export_is_spritesheet", "picture.png", ImportExport::Export, "spritesheet"},
    LookupCase{"rawr_export_is_native", "drawing.rawr", ImportExport::Export, "orvanth"},
    LookupCase{"upper_case_extension_is_unknown", "drawing.RAWR", ImportExport::Import, ""},
    LookupCase{"save_only_format_does_not_import", "clip.mp4", ImportExport::Import, ""},
    LookupCase{"complete_suffix_first", "backup.tar.gz", ImportExport::Import, "archive"},
    LookupCase{"extra_dot_falls_back_to_last_suffix", "walk.v2.json", ImportExport::Export, "lottie"},
    LookupCase{"extra_dot_svg", "logo.final.svgz", ImportExport::Import, "svg"},
    LookupCase{"no_extension", "README", ImportExport::Import, ""}
), [](const auto& info) { return std::string(info.param.label); });

namespace {

/// Counts the times it is asked its extensions.
class CountingFormat : public FakeFormat
{
public:
    // Can open and save, so it takes part in lookups of both directions and only its priority can
    // keep it from being asked.
    CountingFormat(QString slug, QStringList extensions, int priority)
        : FakeFormat(std::move(slug), std::move(extensions), true, true, priority)
    {}

    QStringList extensions() const override
    {
        asked++;
        return FakeFormat::extensions();
    }

    // Mutable because extensions() is const and still has to count.
    mutable int asked = 0;
};

} // namespace

// A format's extensions may be costly to list (the image reader's come from Qt's plugins):
// a lookup that a format of higher priority settles leaves the lower ones unasked.
TEST(IoRegistry, LookupsSettledByAHigherPriorityAskNoLowerOne)
{
    IoRegistry registry;
    fill_like_builtins(registry);
    // The cast gives access to the counter, which the base class lacks. The format shares "json"
    // with lottie, which has the higher priority.
    auto* low = static_cast<CountingFormat*>(
        registry.register_object(std::make_unique<CountingFormat>("low", QStringList{"json", "low"}, -1)));

    EXPECT_EQ(registry.from_filename("walk.json", ImportExport::Import)->slug(), "lottie");
    EXPECT_EQ(registry.from_extension("json", ImportExport::Export)->slug(), "lottie");
    // Zero also means that registering the format did not ask for its extensions.
    EXPECT_EQ(low->asked, 0);

    // No other format claims "low", so this search has to reach the last priority; it proves that
    // the counter works.
    EXPECT_EQ(registry.from_filename("walk.low", ImportExport::Import), low);
    EXPECT_GT(low->asked, 0);
}

TEST(IoRegistry, BuiltinRegistrationRunsOnceWithDistinctSlugs)
{
    orvanth::io::register_builtin_formats();
    // Counted after the first call, so the comparison holds whether or not the formats were
    // registered earlier in the process.
    const auto count = IoRegistry::instance().formats().size();
    orvanth::io::register_builtin_formats();
    EXPECT_EQ(IoRegistry::instance().formats().size(), count);

    QStringList seen;
    for ( ImportExport* format : IoRegistry::instance().formats() )
    {
        // from_slug() stops at the first match, so a second format with the same slug could not be
        // reached by it.
        EXPECT_FALSE(seen.contains(format->slug())) << format->slug().toStdString();
        seen.push_back(format->slug());
        EXPECT_FALSE(format->extensions().isEmpty()) << format->slug().toStdString();
    }
}

namespace {

class RegistrarFormat : public FakeFormat
{
public:
    // Priority 3 puts it ahead of the built-in formats, which the check of front() relies on; it
    // can open but not save.
    RegistrarFormat() : FakeFormat("registrar", {"reg"}, true, false, 3) {}
};

} // namespace

TEST(IoRegistry, RegistrarAddsOneInstanceAndKeepsItsAddress)
{
    // Constructing the registrar is enough to add the format to the shared instance.
    orvanth::io::Autoreg<RegistrarFormat> autoreg;
    IoRegistry& registry = IoRegistry::instance();
    EXPECT_EQ(registry.from_slug("registrar"), autoreg.registered);
    EXPECT_EQ(registry.formats().front(), autoreg.registered); // highest priority first
    EXPECT_EQ(registry.from_filename("x.reg", ImportExport::Import), autoreg.registered);
    // The instance outlives this test, so the format is taken out again to keep later tests from
    // finding it.
    registry.unregister(autoreg.registered);
    EXPECT_EQ(registry.from_slug("registrar"), nullptr);
}
