#pragma once

#include <memory>

#include <QFont>
#include <QWidget>

namespace orvanth::gui::font {

/// An editable sample text in the font being chosen, fitted to the view, with a zoom field.
class FontPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontPreviewWidget(QWidget* parent = nullptr);
    ~FontPreviewWidget() override;

    QFont selected_font() const;
    /// With @p fallback, an empty text shows the default sample.
    void set_text(const QString& text, bool fallback);
    QString text() const;

public Q_SLOTS:
    void set_font(const QFont& font);

private Q_SLOTS:
    void zoom_changed(double zoom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::font
