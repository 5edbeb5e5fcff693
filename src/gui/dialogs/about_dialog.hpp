#pragma once

#include <memory>

#include <QDialog>

class QListWidget;
class QModelIndex;

namespace orvanth::gui {

/// Who made the editor, where it keeps its files, the versions it runs with and its formats.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    /// The text "Copy" puts on the clipboard: one "header: value" line per row of the system table.
    QString system_text() const;

public Q_SLOTS:
    void open_user_data();
    void open_settings_file();
    void copy_system();
    void about_qt();
    void dir_open(const QModelIndex& index);
    void open_backup();

protected:
    void changeEvent(QEvent* event) override;

private:
    void populate_view(QListWidget* view, const QList<QString>& paths);

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
