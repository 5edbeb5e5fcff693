#pragma once

#include <memory>

#include <QFont>
#include <QWidget>

#include "model/text/custom_font.hpp"

namespace orvanth::gui::font {

class FontLoader;

/// The font dialog's custom tab: fonts loaded from a file or an address the user gives.
class ExternalFontWidget : public QWidget
{
    Q_OBJECT

public:
    /// Shown by the "Open..." button's file dialog.
    static QString file_filter();

    explicit ExternalFontWidget(QWidget* parent = nullptr);
    ~ExternalFontWidget() override;

    const QFont& selected_font() const;
    model::CustomFont custom_font() const;
    void set_font_size(double size);
    FontLoader* loader() const;

public Q_SLOTS:
    void load_url();
    void url_from_file();
    void url_changed(const QString& text);

Q_SIGNALS:
    void font_changed(const QFont& font);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
