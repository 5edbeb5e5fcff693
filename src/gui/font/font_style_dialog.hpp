#pragma once

#include <memory>

#include <QDialog>
#include <QFont>

#include "model/text/custom_font.hpp"

namespace orvanth::gui::font {

class FontStyleWidget;
class GoogleFontsWidget;
class ExternalFontWidget;
class FontPreviewWidget;

/// "Font Style": choose a text font from the system, Google Fonts or custom fonts, with a preview.
class FontStyleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontStyleDialog(QWidget* parent = nullptr);
    ~FontStyleDialog() override;

    void set_font(const QFont& font);
    QFont selected_font() const;
    void set_preview_text(const QString& text);
    QStringList favourites() const;
    void set_favourites(const QStringList& favourites);
    /// The installed font chosen on the web or custom tab; empty for a system font.
    model::CustomFont custom_font() const;

    FontStyleWidget* system_widget() const;
    GoogleFontsWidget* google_fonts_widget() const;
    ExternalFontWidget* custom_font_widget() const;
    FontPreviewWidget* preview() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
