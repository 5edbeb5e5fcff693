/*
 * Builds one read-only-in-effect snapshot of the clipboard, with a tab for each format it offers.
 * The tabs do not follow later clipboard changes; the button deletes them and runs the same
 * loading again.
 */
#include "gui/dialogs/clipboard_inspector.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "gui/widgets/screen_fit.hpp"

namespace orvanth::gui {

ClipboardInspector::ClipboardInspector(QWidget* parent) : QDialog(parent)
{
    resize_within_screen(this, QSize(1024, 1024));
    auto layout = new QVBoxLayout(this);
    auto tabs = new QTabWidget(this);
    layout->addWidget(tabs);
    // A developer's tool: the button text is not translated.
    auto reload = new QPushButton(QStringLiteral("Reload"), this);
    layout->addWidget(reload);
    load(tabs);
    // Deleting a page also takes it out of the tab widget, so the count falls until the loop ends.
    // QTabWidget::clear() would remove the pages but leave them alive as children. load() only
    // appends, so the old tabs must go first.
    connect(reload, &QPushButton::clicked, this, [this, tabs] {
        while ( tabs->count() )
            delete tabs->widget(0);
        load(tabs);
    });
}

void ClipboardInspector::load(QTabWidget* tabs)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Without clipboard data no tab is added.
    if ( !data )
        return;
    for ( const QString& format : data->formats() )
    {
        QByteArray bytes = data->data(format);
        auto editor = new QPlainTextEdit(this);
        editor->appendPlainText(QString::fromUtf8(bytes));
        // Judged by the format's name alone: "image/svg+xml" is shown as text only, while
        // "image/png" also gets its bytes in hexadecimal below the text.
        bool textual = format.contains(QLatin1String("json")) || format.contains(QLatin1String("text")) ||
                       format.contains(QLatin1String("xml"));
        if ( !textual )
        {
            editor->appendPlainText(QStringLiteral("\n\n\n"));
            editor->appendPlainText(QString::fromLatin1(bytes.toHex()));
        }
        // Brings the view back to the top, as appending can leave it scrolled to the end.
        editor->moveCursor(QTextCursor::Start);
        tabs->addTab(editor, format);
    }
}

} // namespace orvanth::gui
