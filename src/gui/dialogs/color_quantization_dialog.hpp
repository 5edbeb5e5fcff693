#pragma once

#include <memory>
#include <vector>

#include <QDialog>
#include <QRgb>

class QImage;

namespace orvanth::gui {

/// The options of colour detection: which palette algorithm reduces a bitmap, and its parameters.
class ColorQuantizationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ColorQuantizationDialog(QWidget* parent = nullptr);
    ~ColorQuantizationDialog() override;

    /// At most @p count colours of @p image by the chosen algorithm.
    std::vector<QRgb> quantize(const QImage& image, int count) const;

    void init_settings();
    void save_settings();
    void reset_settings();

protected:
    void changeEvent(QEvent* event) override;

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
