#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

namespace Ui {
class FillToolWidget;
} // namespace Ui

/// The fill tool's options: apply the fill, the stroke or both.
class FillToolWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FillToolWidget(QWidget* parent = nullptr);
    ~FillToolWidget() override;

    bool fill() const;
    bool stroke() const;
    /// Fill and stroke trade places; "Fill and Stroke" stays as it is.
    void swap_fill_color();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui::FillToolWidget> ui;
};

} // namespace orvanth::gui
