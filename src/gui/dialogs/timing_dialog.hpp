#pragma once

#include <memory>

#include <QDialog>

class QAbstractButton;

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::gui {

/// Edits the frame rate and the length of a composition, and what the length does to its layers.
class TimingDialog : public QDialog
{
    Q_OBJECT

public:
    TimingDialog(model::Composition* composition, QWidget* parent);
    ~TimingDialog() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void btn_clicked(QAbstractButton* button);
    void changed_fps(double fps);
    void changed_seconds(double s);
    void changed_frames(int f);

public:
    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
