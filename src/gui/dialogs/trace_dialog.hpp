#pragma once

#include <memory>

#include <QDialog>

namespace orvanth::model {
class DocumentNode;
class Image;
} // namespace orvanth::model

namespace orvanth::gui {

/// Turns the bitmap of an image node into vector shapes, with a live preview beside the bitmap.
class TraceDialog : public QDialog
{
    Q_OBJECT

public:
    /// @p image must hold bitmap data.
    TraceDialog(model::Image* image, QWidget* parent);
    ~TraceDialog() override;

    /// The node the last accepted trace inserted; null when cancelled.
    model::DocumentNode* created() const;

public Q_SLOTS:
    void update_preview();
    void apply();
    void change_mode(int mode);
    void add_color();
    void remove_color();
    void auto_colors();
    void zoom_preview(double percent);
    void show_help();
    void preview_slide(int value);
    void reset_settings();
    void color_options();
    void toggle_advanced(bool checked);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
