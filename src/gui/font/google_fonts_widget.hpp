#pragma once

#include <memory>

#include <QFont>
#include <QWidget>

#include "model/text/custom_font.hpp"

namespace orvanth::gui::font {

class GoogleFontsModel;

/// The font dialog's web tab: the Google Fonts catalogue, searched and filtered.
class GoogleFontsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GoogleFontsWidget(QWidget* parent = nullptr);
    ~GoogleFontsWidget() override;

    GoogleFontsModel* model() const;
    void set_font_size(double size);
    const QFont& selected_font() const;
    model::CustomFont custom_font() const;

    /// The style that best matches a wanted weight (CSS scale) and slant, from a
    /// list of (weight, italic): closest weight, the same slant worth 100 more.
    static int best_style(const std::vector<std::pair<int, bool>>& styles, int weight, bool italic);

Q_SIGNALS:
    void font_changed(const QFont& font);

public Q_SLOTS:
    void change_style(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
