// The file, format and options dialog of opening and saving, answered offscreen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <ostream>

#include "gui/dialogs/import_export_dialog.hpp"
#include "io/io_registry.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// Answers the open and save dialog through its real modal windows, with callbacks in place of a
// user. A test builds the start options, hands the dialog call to with_dialogs together with one
// answer per expected window, then checks the returned bool and what io_options() holds. The
// answers are listed in the order the windows appear: the file dialog, an overwrite question if
// there is one, then the options form. The fixture owns the temporary folder and the document that
// all of this works on.
class ImportExportDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::prepare_window_environment();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // folder to write to.
        ASSERT_TRUE(folder.isValid());
        comp = document.assets()->add_comp_no_undo();
        // The first export test reads this 75 back as the default_time setting, which ties that
        // default to the composition.
        comp->animation->last_frame.set(75);
        lottie = io::IoRegistry::instance().from_slug("lottie");
        ASSERT_NE(lottie, nullptr);
    }

    // The filename stays unset, so a name found in the options later was put there by the dialog.
    // The format may be null, as in the import test.
    io::Options start_options(io::ImportExport* format) const
    {
        io::Options options;
        options.format = format;
        options.path.setPath(folder.path());
        return options;
    }

    /// Types `name` into Qt's file dialog, keeps the chosen filter and accepts.
    static std::function<void(QWidget*)> type_name(const QString& name, QStringList* filters = nullptr,
                                                   QString* selected = nullptr)
    {
        // Captures by value because the callback outlives this function. The lists behind the two
        // pointers belong to the test and must live until with_dialogs has returned.
        return [=](QWidget* modal) {
            auto dialog = qobject_cast<QFileDialog*>(modal);
            if ( !dialog )
                return;
            // Both values are read before the name is typed and accepted, while the dialog still
            // shows what it was opened with.
            if ( filters )
                *filters = dialog->nameFilters();
            if ( selected )
                *selected = dialog->selectedNameFilter();
            // This is the object name of the line edit in Qt's own dialog widget. A native
            // platform dialog has no such child, and findChild would return null.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
            // QFileDialog makes accept() protected, so it is called as a slot by name. The call is
            // still virtual, so the file dialog's own handling of the typed name runs.
            QMetaObject::invokeMethod(dialog, "accept");
        };
    }

    /// Accepts a generated options form as it is.
    static void accept_form(QWidget* modal)
    {
        if ( auto dialog = qobject_cast<QDialog*>(modal) )
            dialog->accept();
    }

    QTemporaryDir folder;
    model::Document document;
    // Borrowed from the document's assets, so it is valid only as long as document is.
    model::Composition* comp = nullptr;
    io::ImportExport* lottie = nullptr;
};

TEST_F(ImportExportDialogTest, ExportAddsTheFormatsExtensionToANameWithoutOne)
{
    gui::ImportExportDialog dialog(start_options(lottie), nullptr);
    bool accepted = false;
    // The returned list holds the window titles in order of appearance, which is how the tests
    // tell what was asked.
    QStringList seen = test::with_dialogs([&] { accepted = dialog.export_dialog(comp); },
                                          {type_name("anim"), &ImportExportDialogTest::accept_form});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(seen.front(), "Save file");
    EXPECT_EQ(dialog.io_options().format, lottie);
    EXPECT_EQ(dialog.io_options().filename, folder.filePath("anim.json"));
    // The form was accepted untouched, so this is its default: the last frame of 75 from SetUp.
    EXPECT_DOUBLE_EQ(dialog.io_options().settings.value("default_time").toDouble(), 75);
}

TEST_F(ImportExportDialogTest, ExportAsksBeforeOverwritingACompletedName)
{
    // The file on disk is taken.json while the name typed is just "taken". The question can only
    // appear if the check is made on the completed name.
    QFile existing(folder.filePath("taken.json"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    gui::ImportExportDialog dialog(start_options(lottie), nullptr);
    QString question;
    bool accepted = false;
    QStringList seen = test::with_dialogs([&] { accepted = dialog.export_dialog(comp); }, {
        type_name("taken"),
        [&question](QWidget* modal) {
            if ( auto box = qobject_cast<QMessageBox*>(modal) )
            {
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }
        },
        &ImportExportDialogTest::accept_form,
    });
    ASSERT_TRUE(accepted);
    // Guards seen[1] below, which needs at least two windows.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen[1], "Overwrite File?");
    // The text quotes the name as typed, without .json, although the file found is taken.json.
    EXPECT_EQ(question, "The file \"taken\" already exists. Do you wish to overwrite it?");
    EXPECT_EQ(dialog.io_options().filename, folder.filePath("taken.json"));
}

TEST_F(ImportExportDialogTest, ExportTakesANameWithADotAsItIs)
{
    gui::ImportExportDialog dialog(start_options(lottie), nullptr);
    bool accepted = false;
    test::with_dialogs([&] { accepted = dialog.export_dialog(comp); },
                       {type_name("anim.v2"), &ImportExportDialogTest::accept_form});
    ASSERT_TRUE(accepted);
    // Any dot counts as an extension already given: the result is anim.v2, not anim.v2.json.
    EXPECT_EQ(dialog.io_options().filename, folder.filePath("anim.v2"));
}

// One row of the table below. selected is the slug of the format the dialog opens with, written
// the slug expected in the options at the end.
struct TypedExtensionCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    const char* selected;
    const char* typed;
    const char* written;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const TypedExtensionCase& c, std::ostream* os) { *os << c.name; }

class ImportExportTypedExtension : public ImportExportDialogTest, public ::testing::WithParamInterface<TypedExtensionCase>
{
};

// The extension typed names the format written; the selected filter decides only for a
// name it handles itself or one no format claims.
TEST_P(ImportExportTypedExtension, ChoosesTheFormatWritten)
{
    const auto& c = GetParam();
    auto selected = io::IoRegistry::instance().from_slug(c.selected);
    ASSERT_NE(selected, nullptr);
    gui::ImportExportDialog dialog(start_options(selected), nullptr);
    QString filter;
    bool accepted = false;
    test::with_dialogs([&] { accepted = dialog.export_dialog(comp); },
                       {type_name(c.typed, nullptr, &filter), &ImportExportDialogTest::accept_form});
    ASSERT_TRUE(accepted);
    // Proves that the row's filter really was selected in the file dialog, so a different format
    // at the end comes from the typed extension.
    EXPECT_EQ(filter, selected->name_filter());
    ASSERT_NE(dialog.io_options().format, nullptr);
    EXPECT_EQ(dialog.io_options().format->slug(), c.written);
    EXPECT_EQ(dialog.io_options().filename, folder.filePath(c.typed));
}

// In the first row avd is selected, export.riv is typed and rive is written. The last two rows
// keep the selected format: svg handles .svgz itself, and .v2 belongs to no format.
INSTANTIATE_TEST_SUITE_P(ImportExport, ImportExportTypedExtension, ::testing::Values(
    TypedExtensionCase{"RiveNameUnderTheDrawableFilter", "avd", "export.riv", "rive"},
    TypedExtensionCase{"SvgNameUnderTheLottieFilter", "lottie", "export.svg", "svg"},
    TypedExtensionCase{"StickerNameUnderTheSvgFilter", "svg", "export.tgs", "tgs"},
    TypedExtensionCase{"NameTheFilterHandles", "svg", "export.svgz", "svg"},
    TypedExtensionCase{"NameNoFormatClaims", "avd", "export.v2", "avd"}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportExportDialogTest, CancellingTheOptionsFormCancelsTheExport)
{
    gui::ImportExportDialog dialog(start_options(lottie), nullptr);
    // Starts as true, so the false checked below must come from export_dialog.
    bool accepted = true;
    QStringList seen = test::with_dialogs([&] { accepted = dialog.export_dialog(comp); },
                                          {type_name("anim"), [](QWidget* modal) {
                                               if ( auto form = qobject_cast<QDialog*>(modal) )
                                                   form->reject();
                                           }});
    EXPECT_FALSE(accepted);
    EXPECT_EQ(seen.size(), 2);
    // The format is set even after a cancel, so a caller has to go by the returned bool and not by
    // the options.
    EXPECT_EQ(dialog.io_options().format, lottie);
}

TEST_F(ImportExportDialogTest, ImportOffersEveryImporterThenAllFilesAndPicksByName)
{
    QFile file(folder.filePath("drawing.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    file.close();

    // With no format to start from, svg can only be found through the file's name.
    gui::ImportExportDialog dialog(start_options(nullptr), nullptr);
    QStringList filters;
    QString selected;
    bool accepted = false;
    QStringList seen = test::with_dialogs([&] { accepted = dialog.import_dialog(); },
                                          {type_name("drawing.svg", &filters, &selected)});
    ASSERT_TRUE(accepted);
    EXPECT_EQ(seen, QStringList{"Open file"});

    const auto& importers = io::IoRegistry::instance().importers();
    // One filter per importer plus the catch-all. Asserting the size first keeps the indexes in
    // the loop valid.
    ASSERT_EQ(filters.size(), int(importers.size()) + 1);
    for ( size_t i = 0; i < importers.size(); i++ )
        EXPECT_EQ(filters[int(i)], importers[i]->name_filter());
    EXPECT_TRUE(filters.back().startsWith("All files (*.")) << filters.back().toStdString();
    // The catch-all is the one preselected, so the filter itself says nothing about which importer
    // to use.
    EXPECT_EQ(selected, filters.back());
    EXPECT_EQ(dialog.io_options().format, io::IoRegistry::instance().from_slug("svg"));
    EXPECT_EQ(dialog.io_options().filename, folder.filePath("drawing.svg"));
}

} // namespace
