/*
 * Saves single frames of a small composition and checks the resulting files and the warnings
 * raised. FrameHost supplies a 64 by 32 composition and records warnings as strings. The dialog
 * tests queue an answer with answer_file_dialog before calling a save method, because the save
 * blocks in the dialog's own event loop and the queued answer runs there. The parameterised cases
 * skip the dialog and call the static writers with paths that cannot be written.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDomDocument>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "gui/window/frame_export.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/rect.hpp"
#include "test_formats.hpp"

using namespace orvanth;
using gui::FrameExport;

namespace {

class FrameHost : public FrameExport::Host
{
public:
    FrameHost()
    {
        doc.composition->width.set(64);
        doc.composition->height.set(32);
        // A fill paints the shapes after it in the list.
        auto fill = static_cast<model::Fill*>(doc.composition->shapes.insert(std::make_unique<model::Fill>(doc.document.get())));
        // The shape list owns the fill from here on; the returned pointer is borrowed to set its
        // properties, as is the one for the rectangle below.
        fill->color.set(QColor(255, 0, 0));
        auto rect = static_cast<model::Rect*>(doc.composition->shapes.insert(std::make_unique<model::Rect>(doc.document.get())));
        // The position is the middle of the composition and the size is its full size; the raster
        // test samples this same point.
        rect->position.set(QPointF(32, 16));
        rect->size.set(QSizeF(64, 32));
    }

    model::Document* document() override { return doc.document.get(); }
    model::Composition* composition() override { return doc.composition; }
    QWidget* dialog_parent() override { return nullptr; }
    // Title and text are joined as "title: text", so a test compares one string for both.
    void warning(const QString& title, const QString& text) override { warnings.push_back(title + ": " + text); }

    test::TestDocument doc;
    QStringList warnings;
};

/// Answers the next modal file dialog: types @p name into it in @p folder, or cancels when empty.
void answer_file_dialog(const QString& folder, const QString& name, QString* proposed = nullptr)
{
    // A zero timer fires once an event loop runs, which is after this function has returned. The
    // strings are therefore captured by value, and whatever proposed points to must outlive the
    // save call.
    QTimer::singleShot(0, [folder, name, proposed] {
        auto dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        // This is the object name of the name field inside Qt's own dialog widget; a native
        // platform dialog has no such child to find.
        auto edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        // Read the suggestion first, since setText below overwrites it.
        if ( proposed )
            *proposed = edit->text();
        if ( name.isEmpty() )
        {
            dialog->reject();
            return;
        }
        // The typed name is relative, so the dialog must already stand in the target folder when
        // it is accepted.
        dialog->setDirectory(folder);
        edit->setText(name);
        // QFileDialog makes accept protected, so it is reached by name through the slot that
        // QDialog declares.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

} // namespace

TEST(FrameExportTest, ProposedNamesTruncateTheTime)
{
    // Rounding would give 13 here; the fraction is dropped instead.
    EXPECT_EQ(FrameExport::proposed_name(12.75, QStringLiteral("png")), QStringLiteral("Frame12.png"));
    EXPECT_EQ(FrameExport::proposed_name(12.75, QStringLiteral("svg")), QStringLiteral("Frame12.svg"));
    EXPECT_EQ(FrameExport::proposed_name(0, QStringLiteral("png")), QStringLiteral("Frame0.png"));
}

TEST(FrameExportTest, RasterFilterListsEveryWriterEachFollowedByASpace)
{
    QString filter = FrameExport::raster_name_filter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Image files (*.")));
    // Since a space follows each pattern, the last one leaves a space before the closing bracket.
    EXPECT_TRUE(filter.endsWith(QStringLiteral(" )")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.png ")));
}

TEST(FrameExportTest, RasterNameTypedWithoutSuffixIsSavedAsPng)
{
    QTemporaryDir dir;
    FrameHost host;
    // The fraction shows that the dialog's suggestion goes through the same truncation as
    // proposed_name.
    host.doc.document->set_current_time(12.75);
    FrameExport frames(host);
    QString proposed;
    answer_file_dialog(dir.path(), QStringLiteral("shot"), &proposed);
    frames.save_frame_bmp();

    EXPECT_EQ(proposed, QStringLiteral("Frame12.png"));
    EXPECT_TRUE(host.warnings.isEmpty());
    QImage image(dir.filePath("shot.png"));
    // A missing or undecodable file loads as a null image, so stop before reading its size and
    // pixels.
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 32));
    EXPECT_EQ(image.pixelColor(32, 16), QColor(255, 0, 0));
}

TEST(FrameExportTest, SvgFrameIsAStaticSvgFile)
{
    QTemporaryDir dir;
    FrameHost host;
    FrameExport frames(host);
    answer_file_dialog(dir.path(), QStringLiteral("still.svg"));
    frames.save_frame_svg();

    EXPECT_TRUE(host.warnings.isEmpty());
    QFile file(dir.filePath("still.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument dom;
    // Parsing the file proves it is well-formed XML before its elements are inspected.
    ASSERT_TRUE(dom.setContent(&file));
    EXPECT_EQ(dom.documentElement().tagName(), QStringLiteral("svg"));
    EXPECT_TRUE(dom.elementsByTagName(QStringLiteral("animate")).isEmpty());
}

TEST(FrameExportTest, CancelledDialogWritesNothing)
{
    QTemporaryDir dir;
    FrameHost host;
    FrameExport frames(host);
    // A null string counts as empty, which makes the helper reject the dialog.
    answer_file_dialog(dir.path(), QString());
    frames.save_frame_svg();

    // Cancelling is a choice and not a failure, so no warning may appear.
    EXPECT_TRUE(host.warnings.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(FrameExportTest, AnImageThatCannotBeSavedIsReported)
{
    QTemporaryDir dir;
    FrameHost host;
    FrameExport frames(host);
    // A suffix that was typed is kept, even if no writer knows it; the png default applies to
    // names without one.
    answer_file_dialog(dir.path(), QStringLiteral("shot.xyz"));
    frames.save_frame_bmp();

    EXPECT_EQ(host.warnings, QStringList{"Render Frame: Could not save image"});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

namespace {

// One path that a writer must refuse. The name becomes part of the test's name, so it has to be
// unique and alphanumeric; file is relative to the temporary folder, and svg selects the writer.
struct RefusedCase
{
    const char* name;
    const char* file;
    bool svg;
};

class FrameExportRefusedTest : public ::testing::TestWithParam<RefusedCase>
{
};

} // namespace

TEST_P(FrameExportRefusedTest, FailsAndLeavesNoFile)
{
    const RefusedCase& row = GetParam();
    QTemporaryDir dir;
    // A folder stands where the file would go.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.png")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    FrameHost host;
    const QString path = dir.filePath(QString::fromLatin1(row.file));

    EXPECT_FALSE(row.svg ? FrameExport::write_svg_frame(host.doc.composition, path)
                         : FrameExport::write_raster_frame(host.doc.composition, path));
    // The two blocking folders are left out by the Files filter, while Hidden also reveals a
    // leftover temporary file whose name starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameExportRefusedTest,
                         ::testing::Values(RefusedCase{"SuffixWithoutWriter", "shot.xyz", false},
                                           RefusedCase{"RasterPlaceTaken", "taken.png", false},
                                           RefusedCase{"SvgPlaceTaken", "taken.svg", true},
                                           RefusedCase{"MissingFolder", "gone/shot.png", false}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });
