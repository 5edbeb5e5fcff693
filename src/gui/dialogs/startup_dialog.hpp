#pragma once

#include <memory>

#include <QDialog>

class QModelIndex;

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

namespace settings {
class DocumentTemplates;
} // namespace settings

/// Shown at start: a new document from a template or from typed settings, a recent file, or browsing.
class StartupDialog : public QDialog
{
    Q_OBJECT

public:
    /// Over the application's templates.
    explicit StartupDialog(QWidget* parent = nullptr);
    /// Over another list of templates, which must outlive the dialog.
    explicit StartupDialog(settings::DocumentTemplates& templates, QWidget* parent = nullptr);
    ~StartupDialog() override;

    /// The new document of an accepted dialog.
    std::unique_ptr<model::Document> create() const;

Q_SIGNALS:
    void open_recent(const QString& path);
    void open_browse();

public Q_SLOTS:
    void reload_presets();
    void select_preset(const QModelIndex& index);
    void click_recent(const QModelIndex& index);
    void update_time_units();
    void update_startup_enabled(bool on);

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
