#pragma once

#include <memory>

#include <QDialog>

namespace app {

/// The preferences dialog: one list row and one page per settings group that has
/// something to show. Pages edit the live values, so there is nothing to cancel.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(QWidget* parent = nullptr);
    ~SettingsDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace app
