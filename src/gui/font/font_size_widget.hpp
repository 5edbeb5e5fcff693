#pragma once

#include <memory>

#include <QWidget>

class QDoubleSpinBox;
class QListView;

namespace orvanth::gui::font {

/// Point-size picker: the font database's standard sizes as a list and a field for any size.
class FontSizeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontSizeWidget(QWidget* parent = nullptr);
    ~FontSizeWidget() override;

    void set_font_size(double size);

    QDoubleSpinBox* spin_size() const;
    QListView* view_size() const;

Q_SIGNALS:
    void font_size_changed(double size);

private Q_SLOTS:
    void size_edited(double size);
    void size_selected(const QModelIndex& index);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
