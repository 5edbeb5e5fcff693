/*
 * Drives the metadata dialog through its table, line edits and buttons, then compares the document
 * with what it was before. The table edits stay in the dialog until OK, which puts them on the
 * undo stack together with the other fields. The native bytes of the document serve as the measure
 * of equality, so a field left out of undo or redo shows up even if no test names it, provided the
 * format writes it.
 */
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "dialog_support.hpp"
#include "gui/dialogs/document_metadata_dialog.hpp"

using namespace orvanth;
using test::child;

namespace {

struct MetadataFixture : ::testing::Test
{
    void SetUp() override
    {
        // Set straight on the document, so the undo stack is still empty when a test begins.
        doc.document->info().author = QStringLiteral("Ann");
        doc.document->set_metadata({{QStringLiteral("b"), 2}, {QStringLiteral("a"), QStringLiteral("one")}});
        dialog = std::make_unique<gui::DocumentMetadataDialog>(doc.document.get(), nullptr);
        table = child<QTableWidget>(dialog.get(), "table_widget");
        buttons = child<QDialogButtonBox>(dialog.get(), "button_box");
    }

    // Setting the edit role makes the table report a changed item, as typing would. The assertion
    // leaves this helper alone, not the test that called it.
    void set_cell(int row, int column, const QVariant& value)
    {
        auto item = table->item(row, column);
        ASSERT_TRUE(item) << row << "," << column;
        item->setData(Qt::EditRole, value);
    }

    void press(QDialogButtonBox::StandardButton button)
    {
        buttons->button(button)->click();
    }

    // Declared ahead of the dialog, which points into it: members are destroyed in reverse order,
    // so the dialog goes first.
    test::DialogDocument doc;
    std::unique_ptr<gui::DocumentMetadataDialog> dialog;
    QTableWidget* table = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

TEST_F(MetadataFixture, ShowsEntriesInKeyOrderAndEndsWithAPlaceholder)
{
    // Two entries and the empty row for a new one.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "a");
    EXPECT_EQ(table->item(0, 1)->data(Qt::EditRole).toString(), "one");
    EXPECT_EQ(table->item(1, 0)->text(), "b");
    EXPECT_EQ(table->item(1, 1)->data(Qt::EditRole).toInt(), 2);
    EXPECT_TRUE(table->item(2, 0)->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(dialog.get(), "edit_author")->text(), "Ann");
}

TEST(MetadataDialog, DocumentWithoutMetadataHasOnlyThePlaceholder)
{
    test::DialogDocument doc;
    gui::DocumentMetadataDialog dialog(doc.document.get(), nullptr);
    EXPECT_EQ(child<QTableWidget>(&dialog, "table_widget")->rowCount(), 1);
}

TEST_F(MetadataFixture, NamingThePlaceholderAddsANewOneAndClearingANameRemovesTheRow)
{
    set_cell(2, 0, QStringLiteral("c"));
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_TRUE(table->item(3, 0)->text().isEmpty());

    set_cell(0, 0, QString());
    // Row 0 was "a"; with it gone, "b" moves up, and the rows are "b", "c" and the placeholder.
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "b");
}

TEST_F(MetadataFixture, OkIsOneUndoStepThatMarksTheDocumentModified)
{
    QByteArray before = doc.native();
    // Marks the present state as clean, so that the modified state checked below can come from OK
    // alone.
    doc.document->undo_stack().setClean();

    // The name repeats the key of row 1, whose value is 2. Of two rows with one name the lower
    // wins, so "b" ends up as "lower".
    set_cell(2, 0, QStringLiteral("b"));
    set_cell(2, 1, QStringLiteral("lower"));
    child<QPlainTextEdit>(dialog.get(), "edit_keywords")->setPlainText(QStringLiteral("a\n\nb"));
    child<QLineEdit>(dialog.get(), "edit_description")->setText(QStringLiteral("About"));
    press(QDialogButtonBox::Ok);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(doc.document->metadata().value(QStringLiteral("b")).toString(), "lower");
    // A blank line between keywords is kept as an empty keyword.
    EXPECT_EQ(doc.document->info().keywords, QStringList({"a", "", "b"}));
    EXPECT_EQ(doc.document->info().description, "About");
    ASSERT_EQ(doc.document->undo_stack().count(), 1);
    EXPECT_FALSE(doc.document->undo_stack().isClean());

    QByteArray after = doc.native();
    EXPECT_NE(after, before);
    doc.document->undo_stack().undo();
    EXPECT_EQ(doc.native(), before);
    EXPECT_EQ(doc.document->info().author, "Ann");
    doc.document->undo_stack().redo();
    EXPECT_EQ(doc.native(), after);
}

TEST_F(MetadataFixture, CancelAndUnchangedOkLeaveTheDocumentAlone)
{
    QByteArray before = doc.native();
    set_cell(0, 1, QStringLiteral("changed"));
    press(QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(doc.native(), before);
    EXPECT_EQ(doc.document->undo_stack().count(), 0);

    // A fresh dialog accepted without an edit must not push an undo step, or the document would
    // count as modified.
    gui::DocumentMetadataDialog again(doc.document.get(), nullptr);
    child<QDialogButtonBox>(&again, "button_box")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(doc.document->undo_stack().count(), 0);
    EXPECT_EQ(doc.native(), before);
}

} // namespace
