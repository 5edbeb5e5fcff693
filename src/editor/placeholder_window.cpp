/*
 * Builds a main window whose whole content is one centred, translatable notice pointing to the
 * command-line options.
 */
#include "editor/placeholder_window.hpp"

#include <QLabel>

#include "app/app_info.hpp"

namespace orvanth::editor {

namespace {

constexpr int default_width = 800;
constexpr int default_height = 600;

} // namespace

PlaceholderWindow::PlaceholderWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(orvanth::AppInfo::instance().name());
    auto label = new QLabel(tr("The editing window is not part of this build yet.\n"
                               "Use --export or --render to convert and render files."), this);
    label->setAlignment(Qt::AlignCenter);
    // The main window takes ownership of the label, so nothing here has to delete it.
    setCentralWidget(label);
    resize(default_width, default_height);
}

} // namespace orvanth::editor
