#include "gui/font/font_preview_widget.hpp"

#include <QAbstractTextDocumentLayout>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

namespace orvanth::gui::font {

namespace {

QString default_sample()
{
    return FontPreviewWidget::tr("The quick brown fox jumps over the lazy dog");
}

} // namespace

class FontPreviewWidget::Private
{
public:
    ~Private()
    {
        // The item is ours, not the scene's.
        scene.removeItem(&item);
    }

    void fit()
    {
        // The text lays itself out when first asked for its size; asked now, the fit
        // takes the new font's extent instead of the previous one.
        item.document()->size();
        // The scene as large as the text, no larger: a rectangle kept from a longer text
        // or a larger font would leave scroll bars on the fitted view.
        scene.setSceneRect(item.sceneBoundingRect());
        view->fitInView(&item, Qt::KeepAspectRatio);
        zoom = std::clamp(view->transform().m11(), 0.01, 1.0);
        QSignalBlocker block(spin_zoom);
        spin_zoom->setValue(zoom * 100);
        fitted = true;
    }

    QGraphicsView* view = nullptr;
    QDoubleSpinBox* spin_zoom = nullptr;
    QGraphicsScene scene;
    QGraphicsTextItem item;
    double zoom = 1;
    /// No zoom of the user's since the last fit: a new size of the view fits it again.
    bool fitted = false;
};

FontPreviewWidget::FontPreviewWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->view = new QGraphicsView(this);
    d->view->setObjectName(QStringLiteral("view"));
    layout->addWidget(d->view);
    auto row = new QHBoxLayout();
    row->addStretch();
    d->spin_zoom = new QDoubleSpinBox(this);
    d->spin_zoom->setObjectName(QStringLiteral("spin_zoom"));
    d->spin_zoom->setMinimum(1);
    d->spin_zoom->setMaximum(9999);
    d->spin_zoom->setSingleStep(10);
    d->spin_zoom->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    d->spin_zoom->setValue(100);
    d->spin_zoom->setSuffix(QStringLiteral("%"));
    row->addWidget(d->spin_zoom);
    layout->addLayout(row);

    d->item.setPlainText(default_sample());
    d->item.setTextInteractionFlags(Qt::TextEditorInteraction);
    d->scene.addItem(&d->item);
    d->view->setScene(&d->scene);
    d->item.setFocus();
    // The view takes its size when it is laid out and shown, after this widget's own
    // resize and show, and the text changes size as it is typed or its font changes.
    d->view->viewport()->installEventFilter(this);
    connect(d->item.document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { d->fit(); });

    connect(d->spin_zoom, &QDoubleSpinBox::valueChanged, this, &FontPreviewWidget::zoom_changed);
    changeEvent(nullptr);
}

FontPreviewWidget::~FontPreviewWidget()
{
    // The view outlives the private part it would be fitted with.
    d->view->viewport()->removeEventFilter(this);
}

QFont FontPreviewWidget::selected_font() const
{
    return d->item.font();
}

void FontPreviewWidget::set_text(const QString& text, bool fallback)
{
    d->item.setPlainText(text.isEmpty() && fallback ? default_sample() : text);
}

QString FontPreviewWidget::text() const
{
    return d->item.toPlainText();
}

void FontPreviewWidget::set_font(const QFont& font)
{
    d->item.setFont(font);
    d->fit();
}

void FontPreviewWidget::zoom_changed(double percent)
{
    const double factor = percent / 100 / d->zoom;
    d->view->scale(factor, factor);
    d->zoom = percent / 100;
    d->fitted = false;
    d->view->centerOn(&d->item);
}

bool FontPreviewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if ( watched == d->view->viewport() && event->type() == QEvent::Resize && d->fitted )
        d->fit();
    return QWidget::eventFilter(watched, event);
}

void FontPreviewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->fit();
}

void FontPreviewWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    d->fit();
}

void FontPreviewWidget::changeEvent(QEvent* event)
{
    if ( event )
        QWidget::changeEvent(event);
    if ( !event || event->type() == QEvent::LanguageChange )
        d->spin_zoom->setToolTip(tr("Preview Scale"));
}

} // namespace orvanth::gui::font
