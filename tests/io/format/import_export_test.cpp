/*
 * Exercises the public open, save and load wrappers of ImportExport through FakeFormat, which
 * records the options and device state that reach its protected hooks. A test sets the fake's
 * public fields, calls a wrapper, then looks at the return value, the record and the signals
 * caught by a spy. Calls that are turned away early, for a null document, a missing composition or
 * a device that cannot be opened, return false and emit no completed signal; a write that fails
 * later does emit one.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "test_formats.hpp"

using orvanth::io::ImportExport;
using orvanth::test::FakeFormat;

namespace {

/// What a format signalled.
struct Signals
{
    // The lambdas keep this, and no receiver object ends the connections, so a Signals must stay
    // where it was built for as long as the format can emit. The tests declare it after the
    // format.
    explicit Signals(ImportExport& format)
    {
        QObject::connect(&format, &ImportExport::completed, [this](bool ok) { completed.push_back(ok); });
        QObject::connect(&format, &ImportExport::message,
                         [this](const QString&, app::log::Severity severity) { messages.push_back(severity); });
    }

    std::vector<bool> completed;
    std::vector<app::log::Severity> messages;
};

} // namespace

TEST(ImportExport, NameFilterListsEveryExtension)
{
    EXPECT_EQ(FakeFormat("svg", {"svg", "svgz"}, true, true, 0, "SVG").name_filter(), "SVG (*.svg *.svgz)");
    // Without extensions the filter is empty, not a name with empty brackets.
    EXPECT_EQ(FakeFormat("none", {}).name_filter(), "");
}

TEST(ImportExport, ExtensionNeedsTheDirection)
{
    FakeFormat save_only("video", {"mp4"}, false, true);
    EXPECT_TRUE(save_only.can_handle_extension("mp4", ImportExport::Export));
    EXPECT_FALSE(save_only.can_handle_extension("mp4", ImportExport::Import));
    // 7 is neither Import nor Export; such a direction is refused and not taken for a save.
    EXPECT_FALSE(save_only.can_handle_extension("mp4", ImportExport::Direction(7)));
    EXPECT_TRUE(save_only.can_handle_filename("a/b/clip.mp4", ImportExport::Export));
}

TEST(ImportExport, ByteArraySaveCompletesOptionsWithDefaults)
{
    orvanth::model::Document document;
    orvanth::model::Composition composition(&document);
    FakeFormat format("fake", {"fake"});
    Signals spy(format);

    // One option of each kind: quality overrides the default of 80, name is absent and comes from
    // save_settings() as "untitled", and extra is no declared setting yet passes through.
    QByteArray data = format.save(&composition, {{"quality", 50}, {"extra", "kept"}});
    EXPECT_EQ(data, "payload");
    EXPECT_EQ(format.last_options.value("quality").toInt(), 50);
    EXPECT_EQ(format.last_options.value("name").toString(), "untitled");
    EXPECT_EQ(format.last_options.value("extra").toString(), "kept");
    ASSERT_EQ(spy.completed.size(), 1);
    EXPECT_TRUE(spy.completed[0]);

    // The fake still writes its payload before it returns false, so the empty result shows that
    // bytes of a failed save are dropped.
    format.result = false;
    EXPECT_TRUE(format.save(&composition).isEmpty());
    EXPECT_FALSE(spy.completed[1]);
}

TEST(ImportExport, DeviceSavePassesOptionsAsGiven)
{
    orvanth::model::Document document;
    orvanth::model::Composition composition(&document);
    FakeFormat format("fake", {"fake"});
    QBuffer buffer;
    EXPECT_TRUE(format.save(buffer, "out.fake", &composition, {{"quality", 50}}));
    // No "name" entry here: unlike the byte array overload, this one does not fill in defaults.
    EXPECT_EQ(format.last_options, (QVariantMap{{"quality", 50}}));
    // The mask keeps the read and write bits, as an open device may carry further mode flags.
    EXPECT_EQ(format.mode_seen & QIODevice::ReadWrite, QIODevice::WriteOnly);
    EXPECT_TRUE(buffer.isOpen()); // the caller closes it
}

TEST(ImportExport, LoadRefusesANullDocument)
{
    FakeFormat format("fake", {"fake"});
    Signals spy(format);
    EXPECT_FALSE(format.load(nullptr, "data"));
    // The refusal comes before any completion is reported.
    EXPECT_TRUE(spy.completed.empty());
}

struct OpenCase
{
    const char* label;
    bool auto_open;
    bool already_open;
    // What on_open() finds, not the state of the device before the call.
    bool device_open_expected;
    QIODevice::OpenMode mode_expected;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.label; }

class ImportExportOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ImportExportOpen, OpensTheDeviceOnlyWhenAskedAndNeeded)
{
    const OpenCase& c = GetParam();
    orvanth::model::Document document;
    FakeFormat format("fake", {"fake"});
    format.auto_open_ = c.auto_open;
    QBuffer buffer;
    // ReadWrite differs from the ReadOnly that the wrapper itself would choose, so a device that
    // was reopened would show in the recorded mode.
    if ( c.already_open )
        buffer.open(QIODevice::ReadWrite);
    EXPECT_TRUE(format.open(buffer, "in.fake", &document, {}));
    EXPECT_EQ(format.device_was_open, c.device_open_expected);
    EXPECT_EQ(format.mode_seen & QIODevice::ReadWrite, c.mode_expected);
}

// The four rows cover each pairing of auto_open and already_open. Only a closed device with
// auto_open set gets opened by the wrapper; in the third row on_open() receives it closed and
// still succeeds.
INSTANTIATE_TEST_SUITE_P(Cases, ImportExportOpen, ::testing::Values(
    OpenCase{"closed_is_opened_read_only", true, false, true, QIODevice::ReadOnly},
    OpenCase{"open_device_is_not_reopened", true, true, true, QIODevice::ReadWrite},
    OpenCase{"format_that_opens_itself_gets_it_closed", false, false, false, QIODevice::NotOpen},
    OpenCase{"open_device_stays_as_is_without_auto_open", false, true, true, QIODevice::ReadWrite}
), [](const auto& info) { return std::string(info.param.label); });

TEST(ImportExport, UnopenableDeviceFailsWithoutCallingTheFormat)
{
    orvanth::model::Document document;
    orvanth::model::Composition composition(&document);
    FakeFormat format("fake", {"fake"});
    Signals spy(format);
    // The folder does not exist either, so opening fails for writing as well as for reading.
    QFile missing("/nonexistent-folder/for/sure.fake");
    EXPECT_FALSE(format.open(missing, missing.fileName(), &document, {}));
    EXPECT_FALSE(format.save(missing, missing.fileName(), &composition, {}));
    EXPECT_TRUE(spy.completed.empty());
    EXPECT_TRUE(spy.messages.empty());
    EXPECT_TRUE(format.last_options.isEmpty());
}

TEST(ImportExport, DocumentWithoutCompositionSavesNothing)
{
    orvanth::model::Document document;
    FakeFormat format("fake", {"fake"});
    Signals spy(format);
    QBuffer buffer;
    EXPECT_FALSE(format.save(buffer, "out.fake", &document, {}));
    // The composition is looked for before the device is touched, so no output is opened for
    // nothing.
    EXPECT_FALSE(buffer.isOpen());
    EXPECT_TRUE(spy.completed.empty());
}

TEST(ImportExport, RefusedWriteIsAFailureEvenWhenTheFormatIgnoresIt)
{
    // On Linux each write to this device fails as if the disk were full; other systems may not
    // have it.
    if ( !QFile::exists("/dev/full") )
        GTEST_SKIP() << "no /dev/full on this system";
    orvanth::model::Document document;
    orvanth::model::Composition composition(&document);
    FakeFormat format("fake", {"fake"});
    Signals spy(format);
    QFile full("/dev/full");
    // The fake ignores the result of write() and returns true. QFile also buffers the seven bytes
    // of the payload, so the error can surface as late as the flush, and the wrapper has to find
    // it there.
    EXPECT_FALSE(format.save(full, "full.fake", &composition, {}));
    ASSERT_EQ(spy.completed.size(), 1);
    EXPECT_FALSE(spy.completed[0]);
    ASSERT_EQ(spy.messages.size(), 1);
    EXPECT_EQ(spy.messages[0], app::log::Error);
}
