// The two formats as the registry offers them: import only, found by their extensions.

#include <gtest/gtest.h>

#include "io/aep/aep_format.hpp"
#include "io/io_registry.hpp"
#include "io/registration.hpp"

using namespace orvanth;

namespace {

// Registers the built-in formats, then looks two project names up through the shared registry, so
// the extension alone must pick between the binary and the XML importer.
TEST(AepFormatTest, BothFormsAreImportersOnly)
{
    io::register_builtin_formats();
    const io::IoRegistry& registry = io::IoRegistry::instance();
    io::ImportExport* binary = registry.from_filename(QStringLiteral("Project.aep"), io::ImportExport::Import);
    io::ImportExport* xml = registry.from_filename(QStringLiteral("Project.aepx"), io::ImportExport::Import);
    // Both pointers are dereferenced below, so a failed lookup has to end the test here.
    ASSERT_TRUE(binary && xml);
    EXPECT_EQ(binary->slug(), QStringLiteral("aep"));
    EXPECT_EQ(xml->slug(), QStringLiteral("aepx"));
    EXPECT_EQ(binary->name(), QStringLiteral("Adobe After Effects Project"));
    EXPECT_EQ(xml->name(), QStringLiteral("Adobe After Effects Project XML"));
    EXPECT_FALSE(binary->can_save());
    EXPECT_FALSE(xml->can_save());
    // The direction is part of the lookup: the name that finds an importer finds nothing for
    // export.
    EXPECT_EQ(registry.from_filename(QStringLiteral("Project.aep"), io::ImportExport::Export), nullptr);
}

} // namespace
