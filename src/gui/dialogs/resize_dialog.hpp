#pragma once

#include <memory>

#include <QDialog>

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/// Changes the size of a composition, optionally scaling its content to the new size.
class ResizeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ResizeDialog(QWidget* parent);
    ~ResizeDialog() override;

    /// Fills the dialog from @p composition, runs it and applies an accepted change as one undo step.
    void resize_composition(model::Composition* composition);

    /// Applies the values shown to @p composition, as OK does.
    void apply(model::Composition* composition);

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void width_changed(int w);
    void height_changed(int h);
    void lock_changed(bool locked);

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
