/*
 * Connects the tool buttons to slots that work on the snippet model and the list's current row.
 * Editing hands the snippet's file to the desktop and reports problems through the warning signal.
 * Running only emits the source text, so whoever is connected to run_snippet executes it.
 */
#include "gui/widgets/snippet_list_widget.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QUrl>

#include "gui/item_models/python_snippet_model.hpp"
#include "ui_snippet_list_widget.h"

namespace orvanth::gui {

class SnippetListWidget::Private
{
public:
    Ui_SnippetListWidget ui;
    // The list view borrows this model: setModel takes no ownership, so the model lives and dies
    // with Private.
    item_models::PythonSnippetModel model;
};

SnippetListWidget::SnippetListWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->ui.setupUi(this);
    d->model.reload();
    d->ui.list_view->setModel(&d->model);
    // The button names carry no meaning, so this order is what ties each one to its action;
    // renumbering them in the form would swap actions.
    connect(d->ui.toolButton, &QToolButton::clicked, this, &SnippetListWidget::snippet_new);
    connect(d->ui.toolButton_2, &QToolButton::clicked, this, &SnippetListWidget::snippet_edit);
    connect(d->ui.toolButton_3, &QToolButton::clicked, this, &SnippetListWidget::snippet_delete);
    connect(d->ui.toolButton_4, &QToolButton::clicked, this, &SnippetListWidget::snippet_run);
    connect(d->ui.toolButton_5, &QToolButton::clicked, this, &SnippetListWidget::snippet_reload);
}

SnippetListWidget::~SnippetListWidget() = default;

void SnippetListWidget::snippet_new()
{
    // Makes the new row current, so that a following edit or run applies to it.
    d->ui.list_view->setCurrentIndex(d->model.append());
}

void SnippetListWidget::snippet_edit()
{
    plugin::Snippet snippet = d->model.snippet(d->ui.list_view->currentIndex());
    // Refused before ensure_file_exists, so no file is created for a snippet without a name.
    if ( snippet.name().isEmpty() )
    {
        Q_EMIT warning(tr("Snippets need a name"), tr("Snippets"));
        return;
    }
    if ( !snippet.ensure_file_exists() )
        Q_EMIT warning(tr("Could not create snippet: `%1`").arg(snippet.filename()), tr("Snippets"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(snippet.filename()));
}

void SnippetListWidget::snippet_delete()
{
    QModelIndex current = d->ui.list_view->currentIndex();
    // Without a current row the index is invalid and its row is -1, so nothing may be removed.
    if ( current.isValid() )
        d->model.removeRows(current.row(), 1);
}

// Stays silent for an unnamed snippet or an empty source, unlike snippet_edit, which warns about a
// missing name.
void SnippetListWidget::snippet_run()
{
    plugin::Snippet snippet = d->model.snippet(d->ui.list_view->currentIndex());
    if ( snippet.name().isEmpty() )
        return;
    QString source = snippet.get_source();
    if ( !source.isEmpty() )
        Q_EMIT run_snippet(source);
}

void SnippetListWidget::snippet_reload()
{
    d->model.reload();
}

void SnippetListWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // setupUi applied the form's texts once; they follow a language switch only through this call.
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

} // namespace orvanth::gui
