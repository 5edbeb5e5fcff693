#pragma once

#include <memory>

#include <QDialog>

class QAbstractButton;
class QTableWidgetItem;

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/// Edits the author, description, keywords and free-form metadata of a document.
class DocumentMetadataDialog : public QDialog
{
    Q_OBJECT

public:
    DocumentMetadataDialog(model::Document* document, QWidget* parent);
    ~DocumentMetadataDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void update_item(QTableWidgetItem* item);
    void button_clicked(QAbstractButton* button);

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
