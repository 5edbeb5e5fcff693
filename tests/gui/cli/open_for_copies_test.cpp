#include "gui/cli/open_for_copies.hpp"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "io/document_copies.hpp"
#include "io/lottie/lottie_format.hpp"
#include "io/lottie/tgs_format.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

using orvanth::gui::open_for_copies;
using orvanth::io::lottie::LottieFormat;
using orvanth::model::Composition;
using orvanth::model::Document;

namespace {

/// A square crossing a 32 × 32 composition over frames 0 to 10, saved as Lottie text.
QByteArray moving_square_lottie(QColor color = Qt::red)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(32);
    comp->height.set(32);
    comp->animation->last_frame.set(10);
    auto group = std::make_unique<orvanth::model::Group>(&document);
    auto fill = std::make_unique<orvanth::model::Fill>(&document);
    fill->color.set(color);
    group->shapes.insert(std::move(fill));
    auto rect = std::make_unique<orvanth::model::Rect>(&document);
    rect->size.set(QSizeF(8, 8));
    rect->position.set_keyframe(0, QPointF(4, 16));
    rect->position.set_keyframe(10, QPointF(28, 16));
    group->shapes.insert(std::move(rect));
    comp->shapes.insert(std::move(group));
    return LottieFormat().save(comp);
}

Composition* first(Document& document)
{
    const auto& comps = document.assets()->compositions->values;
    return comps.empty() ? nullptr : comps[0];
}

class OpenForCopies : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("in.json"));
        write(moving_square_lottie());
        QFile file(path);
        ASSERT_TRUE(open_for_copies(&format, file, path, &document, {}));
        ASSERT_TRUE(first(document));
    }

    void write(const QByteArray& data)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(data), data.size());
    }

    QTemporaryDir folder;
    QString path;
    LottieFormat format;
    Document document;
};

TEST_F(OpenForCopies, ALottieDocumentIsCopiedFromItsFileFrameForFrame)
{
    orvanth::io::DocumentCopier copier = orvanth::io::document_copier(&document);
    ASSERT_TRUE(copier);

    Document copy(path);
    ASSERT_TRUE(copier(copy));
    ASSERT_TRUE(first(copy));
    for ( float frame : {0.f, 3.f, 10.f} )
        EXPECT_EQ(first(copy)->render_image(frame), first(document)->render_image(frame)) << frame;
}

// The file rewritten since it was read would lend the export frames of another animation.
TEST_F(OpenForCopies, AFileChangedSinceItWasReadMakesNoCopy)
{
    orvanth::io::DocumentCopier copier = orvanth::io::document_copier(&document);
    ASSERT_TRUE(copier);
    const QByteArray other = moving_square_lottie(Qt::blue) + "  ";
    write(other);

    Document copy(path);
    EXPECT_FALSE(copier(copy));
}

// A rewrite that keeps the size and the time stamp goes unnoticed, yet the copies still
// draw what was read, not the new text: every frame of an export is of one animation.
TEST_F(OpenForCopies, CopiesAreOfWhatWasReadNotOfTheFileNow)
{
    orvanth::io::DocumentCopier copier = orvanth::io::document_copier(&document);
    ASSERT_TRUE(copier);
    const QDateTime modified = QFileInfo(path).lastModified();
    const QByteArray other = moving_square_lottie(Qt::blue);
    ASSERT_EQ(other.size(), QFileInfo(path).size());
    write(other);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    Document copy(path);
    ASSERT_TRUE(copier(copy));
    ASSERT_TRUE(first(copy));
    EXPECT_EQ(first(copy)->render_image(5), first(document)->render_image(5));
}

TEST_F(OpenForCopies, AFileGoneMakesNoCopy)
{
    orvanth::io::DocumentCopier copier = orvanth::io::document_copier(&document);
    ASSERT_TRUE(copier);
    ASSERT_TRUE(QFile::remove(path));

    Document copy(path);
    EXPECT_FALSE(copier(copy));
}

// Readers other than Lottie's (stickers unpacked and checked first, the native format,
// which may hold fonts and scripts' data) leave the copies to be saved.
TEST_F(OpenForCopies, OtherReadersGiveNoCopier)
{
    orvanth::io::lottie::TgsFormat stickers;
    orvanth::io::orvanth::OrvanthFormat native;
    for ( orvanth::io::ImportExport* importer : {static_cast<orvanth::io::ImportExport*>(&stickers),
                                                 static_cast<orvanth::io::ImportExport*>(&native)} )
    {
        Document other(path);
        QFile file(path);
        open_for_copies(importer, file, path, &other, {});
        EXPECT_FALSE(orvanth::io::document_copier(&other)) << importer->slug().toStdString();
    }
}

// A document destroyed takes its copier with it: another at the same address has none.
TEST(DocumentCopies, EndWithTheirDocument)
{
    auto document = std::make_unique<Document>();
    const Document* address = document.get();
    orvanth::io::set_document_copier(document.get(), [](Document&) { return true; });
    ASSERT_TRUE(orvanth::io::document_copier(address));
    document.reset();
    EXPECT_FALSE(orvanth::io::document_copier(address));
}

} // namespace
