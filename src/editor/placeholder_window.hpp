#pragma once

#include <QMainWindow>

namespace orvanth::editor {

/// Stands where the editor's main window goes until that window is part of the build.
class PlaceholderWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);
};

} // namespace orvanth::editor
