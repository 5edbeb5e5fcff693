/*
 * Declares a font picker that can be loaded with set_font and read with selected_font. The edit
 * slots emit font_changed together with font_edited.
 */
#pragma once

#include <memory>

#include <QFont>
#include <QWidget>

namespace orvanth::gui::font {

class FontModel;

/// The font dialog's system tab: family (with favourites and filters), style and size.
class FontStyleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontStyleWidget(QWidget* parent = nullptr);
    ~FontStyleWidget() override;

    void set_font(const QFont& font);
    QFont selected_font() const;
    // Points to a member of Private, so it is valid only while the widget lives and must not be
    // deleted.
    FontModel* model() const;

Q_SIGNALS:
    void font_changed(const QFont& font);
    void font_edited(const QFont& font);

private Q_SLOTS:
    void family_edited(const QString& family);
    void family_selected(const QModelIndex& index);
    void family_clicked(const QModelIndex& index);
    void style_selected(const QModelIndex& index);
    void filter_flags_changed();
    void system_changed(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
