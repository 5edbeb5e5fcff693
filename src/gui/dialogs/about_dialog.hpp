#pragma once

#include <QDialog>

namespace orvanth::gui {

/// The program's name, version and description.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace orvanth::gui
