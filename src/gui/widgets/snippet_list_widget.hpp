#pragma once

#include <memory>

#include <QWidget>

namespace orvanth::gui {

/// The "Snippets" dock: the user's saved scripts, edited in the desktop's editor and run in the console.
class SnippetListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SnippetListWidget(QWidget* parent = nullptr);
    ~SnippetListWidget() override;

public Q_SLOTS:
    void snippet_new();
    void snippet_edit();
    void snippet_delete();
    void snippet_run();
    void snippet_reload();

Q_SIGNALS:
    void run_snippet(const QString& source);
    void warning(const QString& message, const QString& title);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
