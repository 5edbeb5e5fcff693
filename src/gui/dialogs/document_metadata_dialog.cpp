/*
 * Copies a document's info and metadata into the form and, on acceptance, turns the form back into
 * one undo command. The document is not touched while the user edits. The table always ends in an
 * empty placeholder row: typing there adds another below it, and clearing a name elsewhere deletes
 * its row. Both the slot and the final reading rely on that last row not being an entry.
 */
#include "gui/dialogs/document_metadata_dialog.hpp"

#include <QEvent>

#include "gui/dialogs/document_info_command.hpp"
#include "ui_document_metadata_dialog.h"

namespace orvanth::gui {

class DocumentMetadataDialog::Private
{
public:
    // Fills the last row with empty items; the caller must have added that row already.
    void add_placeholder()
    {
        int row = ui.table_widget->rowCount() - 1;
        ui.table_widget->setItem(row, 0, new QTableWidgetItem());
        auto value = new QTableWidgetItem();
        value->setData(Qt::EditRole, QString());
        ui.table_widget->setItem(row, 1, value);
    }

    Ui_DocumentMetadataDialog ui;
    model::Document* document = nullptr;
};

DocumentMetadataDialog::DocumentMetadataDialog(model::Document* document, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->document = document;
    d->ui.setupUi(this);

    const QVariantMap& metadata = document->metadata();
    // One row more than there are entries, for the placeholder: 2 entries give 3 rows, and row 2
    // stays free.
    d->ui.table_widget->setRowCount(metadata.size() + 1);
    int row = 0;
    for ( auto it = metadata.begin(); it != metadata.end(); ++it, ++row )
    {
        d->ui.table_widget->setItem(row, 0, new QTableWidgetItem(it.key()));
        auto value = new QTableWidgetItem();
        // Stored as the variant and not as text, so a value left unedited keeps its type and
        // compares equal on acceptance.
        value->setData(Qt::EditRole, *it);
        d->ui.table_widget->setItem(row, 1, value);
    }
    d->ui.edit_author->setText(document->info().author);
    d->ui.edit_description->setText(document->info().description);
    d->ui.edit_keywords->setPlainText(document->info().keywords.join(QStringLiteral("\n")));
    d->add_placeholder();

    // Connected once filled, so the filling itself is not taken for edits.
    connect(d->ui.table_widget, &QTableWidget::itemChanged, this, &DocumentMetadataDialog::update_item);
    connect(d->ui.button_box, &QDialogButtonBox::clicked, this, &DocumentMetadataDialog::button_clicked);
}

DocumentMetadataDialog::~DocumentMetadataDialog() = default;

void DocumentMetadataDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

void DocumentMetadataDialog::update_item(QTableWidgetItem* item)
{
    QTableWidget* table = d->ui.table_widget;
    int last = table->rowCount() - 1;
    if ( item->row() == last )
    {
        if ( !item->data(Qt::EditRole).toString().isEmpty() )
        {
            // Setting the new row's items emits itemChanged, which would enter this slot again.
            QSignalBlocker block(table);
            // The old placeholder becomes an entry and a new row follows: with 3 rows, last is 2
            // and the count becomes 4.
            table->setRowCount(last + 2);
            d->add_placeholder();
        }
    }
    else if ( item->column() == 0 && item->data(Qt::EditRole).toString().isEmpty() )
    {
        table->removeRow(item->row());
    }
}

void DocumentMetadataDialog::button_clicked(QAbstractButton* button)
{
    // Every button without the accept role closes the dialog and drops the edits.
    if ( d->ui.button_box->buttonRole(button) != QDialogButtonBox::AcceptRole )
    {
        reject();
        return;
    }

    QVariantMap metadata;
    QTableWidget* table = d->ui.table_widget;
    // Stops before the placeholder. A row without a name is skipped even if it has a value, and
    // when two rows share a name the lower one wins.
    for ( int row = 0; row < table->rowCount() - 1; row++ )
    {
        auto name_item = table->item(row, 0);
        QString name = name_item ? name_item->data(Qt::EditRole).toString() : QString();
        if ( name.isEmpty() )
            continue;
        auto value_item = table->item(row, 1);
        metadata[name] = value_item ? value_item->data(Qt::EditRole) : QVariant(QString());
    }

    model::Document::DocumentInfo info;
    info.author = d->ui.edit_author->text();
    info.description = d->ui.edit_description->text();
    // One keyword per line. Splitting an empty text gives a list with one empty string, not an
    // empty list.
    info.keywords = d->ui.edit_keywords->toPlainText().split(QStringLiteral("\n"));
    // An empty box over a document without keywords is no edit.
    if ( d->document->info().keywords.isEmpty() && d->ui.edit_keywords->toPlainText().isEmpty() )
        info.keywords.clear();

    // Nothing changed: no undo step, and the document stays unmodified.
    const auto& old = d->document->info();
    if ( metadata != d->document->metadata() || info.author != old.author ||
         info.description != old.description || info.keywords != old.keywords )
        d->document->push_command(new SetDocumentInfo(d->document, info, metadata));
    accept();
}

} // namespace orvanth::gui
