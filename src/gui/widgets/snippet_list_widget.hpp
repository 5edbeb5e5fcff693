#pragma once

#include <QWidget>

namespace orvanth::gui {

/// The "Snippets" dock: saved scripts to run in the console, filled in with the console.
class SnippetListWidget : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

Q_SIGNALS:
    void run_snippet(const QString& source);
    void warning(const QString& message, const QString& title);
};

} // namespace orvanth::gui
