#include "gui/dialogs/document_metadata_dialog.hpp"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/dialogs/document_info_command.hpp"

namespace orvanth::gui {

class DocumentMetadataDialog::Private
{
public:
    void setup_ui(QDialog* dialog)
    {
        dialog->setWindowIcon(QIcon::fromTheme(QStringLiteral("documentinfo")));
        dialog->resize(400, 303);
        auto layout = new QVBoxLayout(dialog);
        tabWidget = new QTabWidget(dialog);
        tabWidget->setObjectName(QStringLiteral("tabWidget"));
        tabWidget->setDocumentMode(true);
        layout->addWidget(tabWidget);

        tab = new QWidget();
        tab->setObjectName(QStringLiteral("tab"));
        auto form = new QFormLayout(tab);
        edit_author = new QLineEdit(tab);
        edit_author->setObjectName(QStringLiteral("edit_author"));
        edit_description = new QLineEdit(tab);
        edit_description->setObjectName(QStringLiteral("edit_description"));
        edit_keywords = new QPlainTextEdit(tab);
        edit_keywords->setObjectName(QStringLiteral("edit_keywords"));
        label_author = new QLabel(tab);
        label_description = new QLabel(tab);
        label_keywords = new QLabel(tab);
        label_author->setBuddy(edit_author);
        label_description->setBuddy(edit_description);
        label_keywords->setBuddy(edit_keywords);
        form->addRow(label_author, edit_author);
        form->addRow(label_description, edit_description);
        form->addRow(label_keywords, edit_keywords);
        tabWidget->addTab(tab, QString());

        tab_2 = new QWidget();
        tab_2->setObjectName(QStringLiteral("tab_2"));
        auto custom = new QVBoxLayout(tab_2);
        custom->setContentsMargins(0, 0, 0, 0);
        table_widget = new QTableWidget(tab_2);
        table_widget->setObjectName(QStringLiteral("table_widget"));
        table_widget->setColumnCount(2);
        table_widget->horizontalHeader()->setStretchLastSection(true);
        custom->addWidget(table_widget);
        tabWidget->addTab(tab_2, QString());
        tabWidget->setCurrentIndex(0);

        button_box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        button_box->setObjectName(QStringLiteral("button_box"));
        layout->addWidget(button_box);
        retranslate(dialog);
    }

    void retranslate(QDialog* dialog)
    {
        dialog->setWindowTitle(DocumentMetadataDialog::tr("Document Metadata"));
        label_author->setText(DocumentMetadataDialog::tr("Author"));
        label_description->setText(DocumentMetadataDialog::tr("Description"));
        label_keywords->setText(DocumentMetadataDialog::tr("Keywords"));
        tabWidget->setTabText(tabWidget->indexOf(tab), DocumentMetadataDialog::tr("Common"));
        tabWidget->setTabText(tabWidget->indexOf(tab_2), DocumentMetadataDialog::tr("Custom"));
        table_widget->setHorizontalHeaderLabels({DocumentMetadataDialog::tr("Name"), DocumentMetadataDialog::tr("Value")});
    }

    void add_placeholder()
    {
        int row = table_widget->rowCount() - 1;
        table_widget->setItem(row, 0, new QTableWidgetItem());
        auto value = new QTableWidgetItem();
        value->setData(Qt::EditRole, QString());
        table_widget->setItem(row, 1, value);
    }

    model::Document* document = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* tab = nullptr;
    QWidget* tab_2 = nullptr;
    QLabel* label_author = nullptr;
    QLabel* label_description = nullptr;
    QLabel* label_keywords = nullptr;
    QLineEdit* edit_author = nullptr;
    QLineEdit* edit_description = nullptr;
    QPlainTextEdit* edit_keywords = nullptr;
    QTableWidget* table_widget = nullptr;
    QDialogButtonBox* button_box = nullptr;
};

DocumentMetadataDialog::DocumentMetadataDialog(model::Document* document, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    d->document = document;
    d->setup_ui(this);

    const QVariantMap& metadata = document->metadata();
    d->table_widget->setRowCount(metadata.size() + 1);
    int row = 0;
    for ( auto it = metadata.begin(); it != metadata.end(); ++it, ++row )
    {
        d->table_widget->setItem(row, 0, new QTableWidgetItem(it.key()));
        auto value = new QTableWidgetItem();
        value->setData(Qt::EditRole, *it);
        d->table_widget->setItem(row, 1, value);
    }
    d->edit_author->setText(document->info().author);
    d->edit_description->setText(document->info().description);
    d->edit_keywords->setPlainText(document->info().keywords.join(QStringLiteral("\n")));
    d->add_placeholder();

    // Connected once filled, so the filling itself is not taken for edits.
    connect(d->table_widget, &QTableWidget::itemChanged, this, &DocumentMetadataDialog::update_item);
    connect(d->button_box, &QDialogButtonBox::clicked, this, &DocumentMetadataDialog::button_clicked);
}

DocumentMetadataDialog::~DocumentMetadataDialog() = default;

void DocumentMetadataDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

void DocumentMetadataDialog::update_item(QTableWidgetItem* item)
{
    QTableWidget* table = d->table_widget;
    int last = table->rowCount() - 1;
    if ( item->row() == last )
    {
        if ( !item->data(Qt::EditRole).toString().isEmpty() )
        {
            QSignalBlocker block(table);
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
    if ( d->button_box->buttonRole(button) != QDialogButtonBox::AcceptRole )
    {
        reject();
        return;
    }

    QVariantMap metadata;
    QTableWidget* table = d->table_widget;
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
    info.author = d->edit_author->text();
    info.description = d->edit_description->text();
    info.keywords = d->edit_keywords->toPlainText().split(QStringLiteral("\n"));
    // An empty box over a document without keywords is no edit.
    if ( d->document->info().keywords.isEmpty() && d->edit_keywords->toPlainText().isEmpty() )
        info.keywords.clear();

    // Nothing changed: no undo step, and the document stays unmodified.
    const auto& old = d->document->info();
    if ( metadata != d->document->metadata() || info.author != old.author ||
         info.description != old.description || info.keywords != old.keywords )
        d->document->push_command(new SetDocumentInfo(d->document, info, metadata));
    accept();
}

} // namespace orvanth::gui
