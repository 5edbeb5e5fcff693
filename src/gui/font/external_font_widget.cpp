/*
 * Lets the user load fonts by path or address and choose family, style and size. A load runs from
 * the address field through the loader into a map of families, from which the two lists are
 * filled. Selecting a family fills the style list, selecting a style updates the current font, and
 * that update is what listeners hear about. The loader reports its end through a queued
 * connection, so the lists are rebuilt after the call that started the load has returned.
 */
#include "gui/font/external_font_widget.hpp"

#include <map>
#include <vector>

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/font/font_delegate.hpp"
#include "gui/font/font_loader.hpp"
#include "gui/font/font_size_widget.hpp"
#include "gui/font/named_widget.hpp"

namespace orvanth::gui::font {

namespace {

// Sort position of a style within one weight; a value outside the enum goes last.
int style_rank(QFont::Style style)
{
    switch ( style )
    {
        case QFont::StyleNormal: return 0;
        case QFont::StyleItalic: return 1;
        case QFont::StyleOblique: return 2;
    }
    return 3;
}

// Orders by weight first, then by style: 400 italic comes before 700 normal, and 400 normal before
// 400 italic. Despite the name it is a strict "less than", which std::stable_sort requires;
// returning true for equal fonts would break the sort.
bool style_lte(const model::CustomFont& a, const model::CustomFont& b)
{
    const QRawFont& raw_a = a.raw_font();
    const QRawFont& raw_b = b.raw_font();
    if ( raw_a.weight() != raw_b.weight() )
        return raw_a.weight() < raw_b.weight();
    return style_rank(raw_a.style()) < style_rank(raw_b.style());
}

/// A path typed without a scheme, also a Windows one ("C:\fonts\a.ttf", whose drive
/// letter would otherwise read as a scheme).
bool looks_like_path(const QString& text, const QUrl& url)
{
    // "fonts/a.ttf" has no scheme and is a path. A one-letter scheme counts as a drive only where
    // the system regards the text as an absolute path.
    if ( url.scheme().isEmpty() )
        return true;
    return url.scheme().size() == 1 && QFileInfo(text).isAbsolute();
}

} // namespace

// Holds the child widgets and the state behind them. The widgets belong to their Qt parents, while
// the loader, model and delegate are plain members that the views merely point to.
class ExternalFontWidget::Private
{
public:
    void build(ExternalFontWidget* parent)
    {
        auto layout = new QVBoxLayout(parent);
        auto top = new QHBoxLayout();
        label = named(new QLabel(parent), "label");
        edit_url = named(new QLineEdit(parent), "edit_url");
        button_load = named(new QPushButton(parent), "button_load");
        button_load->setIcon(QIcon::fromTheme(QStringLiteral("download")));
        // Stays disabled until url_changed() sees a usable address.
        button_load->setEnabled(false);
        button_open = named(new QPushButton(parent), "pushButton");
        button_open->setIcon(QIcon::fromTheme(QStringLiteral("document-open")));
        top->addWidget(label);
        top->addWidget(edit_url);
        top->addWidget(button_load);
        top->addWidget(button_open);
        layout->addLayout(top);
        progress_bar = named(new QProgressBar(parent), "progress_bar");
        progress_bar->hide();
        layout->addWidget(progress_bar);
        label_error = named(new QLabel(parent), "label_error");
        label_error->setWordWrap(true);
        label_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label_error->hide();
        layout->addWidget(label_error);

        widget_data = named(new QWidget(parent), "widget_data");
        // The enabled state doubles as the flag for "there are fonts to choose from", which
        // custom_font() tests.
        widget_data->setEnabled(false);
        auto grid = new QGridLayout(widget_data);
        grid->setContentsMargins(0, 0, 0, 0);
        label_4 = named(new QLabel(widget_data), "label_4");
        label_2 = named(new QLabel(widget_data), "label_2");
        label_3 = named(new QLabel(widget_data), "label_3");
        grid->addWidget(label_4, 0, 0);
        grid->addWidget(label_2, 0, 1);
        grid->addWidget(label_3, 0, 2);
        view_fonts = named(new QTableView(widget_data), "view_fonts");
        view_fonts->setAlternatingRowColors(true);
        view_fonts->setSelectionMode(QAbstractItemView::SingleSelection);
        view_fonts->setSelectionBehavior(QAbstractItemView::SelectRows);
        view_fonts->setShowGrid(false);
        view_fonts->setSortingEnabled(true);
        view_fonts->horizontalHeader()->hide();
        view_fonts->verticalHeader()->hide();
        view_fonts->horizontalHeader()->setStretchLastSection(true);
        grid->addWidget(view_fonts, 1, 0);
        view_style = named(new QListWidget(widget_data), "view_style");
        grid->addWidget(view_style, 1, 1);
        size_widget = named(new FontSizeWidget(widget_data), "size_widget");
        grid->addWidget(size_widget, 1, 2);
        grid->setColumnStretch(0, 20);
        grid->setColumnStretch(1, 5);
        grid->setColumnStretch(2, 5);
        layout->addWidget(widget_data, 1);
        retranslate();
    }

    void retranslate()
    {
        label->setText(tr("File/URL"));
        button_load->setText(tr("Load"));
        button_open->setText(tr("Open..."));
        label_4->setText(tr("Font"));
        label_2->setText(tr("Font Style"));
        label_3->setText(tr("Size"));
    }

    // This class is no QObject, so texts are looked up in the widget's translation context.
    static QString tr(const char* text) { return ExternalFontWidget::tr(text); }

    // Finds the family by its displayed name rather than by row number, so the result does not
    // depend on how the view is sorted. Null when no row is current or the name is unknown.
    const std::vector<model::CustomFont>* current_family() const
    {
        const QModelIndex index = view_fonts->currentIndex();
        if ( !index.isValid() )
            return nullptr;
        auto it = families.find(index.siblingAtColumn(0).data().toString());
        return it == families.end() ? nullptr : &it->second;
    }

    QLabel* label = nullptr;
    /// What went wrong in the last load, one line per failure.
    QLabel* label_error = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* edit_url = nullptr;
    QPushButton* button_load = nullptr;
    QPushButton* button_open = nullptr;
    QProgressBar* progress_bar = nullptr;
    QWidget* widget_data = nullptr;
    QTableView* view_fonts = nullptr;
    QListWidget* view_style = nullptr;
    FontSizeWidget* size_widget = nullptr;

    FontLoader loader;
    // Fonts by family name, gathered over all loads of this widget. The order within a family must
    // match the rows of view_style, since custom_font() uses the row as an index.
    std::map<QString, std::vector<model::CustomFont>> families;
    QStandardItemModel model;
    // What the next load_url() will load, normally the parsed form of the text in edit_url.
    QUrl url;
    QFont font;
    FontDelegate delegate;
};

QString ExternalFontWidget::file_filter()
{
    return tr("All supported files (*.ttf *.otf *.css);;CSS files (*.css);;Font files (*.ttf *.otf);;All files (*)");
}

ExternalFontWidget::ExternalFontWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->build(this);
    d->model.setColumnCount(1);
    d->view_fonts->setModel(&d->model);
    // The view does not take ownership of the delegate, nor of the model set above.
    d->view_fonts->setItemDelegateForColumn(0, &d->delegate);

    connect(&d->loader, &FontLoader::fonts_queued, d->progress_bar, &QProgressBar::setMaximum);
    connect(&d->loader, &FontLoader::fonts_loaded, d->progress_bar, &QProgressBar::setValue);
    // Queued: the loader may still be walking its queue when it reports the end.
    connect(&d->loader, &FontLoader::finished, this, [this] {
        // Copied out before clear(), which empties the loader's own list.
        for ( const auto& font : d->loader.fonts() )
            d->families[font.family()].push_back(font);
        d->loader.clear();
        d->progress_bar->hide();
        // True only while no load has ever given a font. After a failed load the earlier families
        // are listed again.
        if ( d->families.empty() )
            return;
        // Enabled before a row is selected below: the selection emits font_changed(), and a
        // listener that then asks for custom_font() would get an empty font from a disabled
        // widget.
        d->widget_data->setEnabled(true);
        d->model.removeRows(0, d->model.rowCount());
        for ( auto& [family, fonts] : d->families )
        {
            d->model.appendRow(new QStandardItem(family));
            // Must be done before the selection below copies the style names into the list, or
            // rows and fonts would no longer match.
            std::stable_sort(fonts.begin(), fonts.end(), style_lte);
        }
        // Starts the chain that fills the style list and announces the new font.
        d->view_fonts->setCurrentIndex(d->model.index(0, 0));
    }, Qt::QueuedConnection);
    connect(d->view_fonts->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        const QString family = index.siblingAtColumn(0).data().toString();
        d->view_style->clear();
        if ( auto fonts = d->current_family() )
            for ( const auto& font : *fonts )
                d->view_style->addItem(font.style_name());
        // Set before the style row changes, so that the signal sent from there carries the new
        // family.
        d->font.setFamily(family);
        d->view_style->setCurrentRow(0);
    });
    connect(d->view_style, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no style is current, as when the list is empty.
        d->font.setStyleName(row < 0 ? QString() : d->view_style->item(row)->text());
        Q_EMIT font_changed(d->font);
    });
    connect(d->size_widget, &FontSizeWidget::font_size_changed, this, [this](double size) {
        d->font.setPointSizeF(size);
        Q_EMIT font_changed(d->font);
    });
    // A file or address that gives no font would otherwise end with nothing but the bar gone.
    connect(&d->loader, &FontLoader::error, this, [this](const QString& message) {
        const QString shown = d->label_error->text();
        d->label_error->setText(shown.isEmpty() ? message : shown + QLatin1Char('\n') + message);
        d->label_error->show();
    });
    connect(d->button_open, &QPushButton::clicked, this, &ExternalFontWidget::url_from_file);
    connect(d->button_load, &QPushButton::clicked, this, &ExternalFontWidget::load_url);
    connect(d->edit_url, &QLineEdit::textChanged, this, &ExternalFontWidget::url_changed);
}

// Deleting widget_data here also ends the views while the model and delegate they use still exist.
// The base class would delete the remaining children only after the private data is gone.
ExternalFontWidget::~ExternalFontWidget()
{
    // The lists draw names in the loaded fonts: they go before the fonts are uninstalled.
    delete d->widget_data;
}

const QFont& ExternalFontWidget::selected_font() const
{
    return d->font;
}

// Gives a default-constructed font while a load is running, before the first successful one, or
// when no style is selected.
model::CustomFont ExternalFontWidget::custom_font() const
{
    if ( !d->widget_data->isEnabled() )
        return {};
    const auto* fonts = d->current_family();
    const int row = d->view_style->currentRow();
    if ( !fonts || row < 0 || row >= int(fonts->size()) )
        return {};
    return (*fonts)[row];
}

void ExternalFontWidget::set_font_size(double size)
{
    d->size_widget->set_font_size(size);
}

// The widget keeps ownership; the pointer is valid as long as the widget.
FontLoader* ExternalFontWidget::loader() const
{
    return &d->loader;
}

// Runs on changes made by setText() too, so d->url is parsed again whenever the code rewrites the
// field.
void ExternalFontWidget::url_changed(const QString& text)
{
    d->url = QUrl(text, QUrl::TolerantMode);
    d->button_load->setEnabled(d->url.isValid() && !text.isEmpty());
}

void ExternalFontWidget::url_from_file()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), {}, file_filter());
    if ( path.isEmpty() )
        return;
    // Set directly as well, because choosing the same file again leaves the text unchanged and
    // textChanged is then not emitted.
    d->url = QUrl::fromLocalFile(path);
    d->edit_url->setText(d->url.toString());
    load_url();
}

void ExternalFontWidget::load_url()
{
    const QString text = d->edit_url->text();
    if ( looks_like_path(text, d->url) )
    {
        d->url = QUrl::fromLocalFile(QDir::fromNativeSeparators(text));
        d->edit_url->setText(d->url.toString());
    }
    // Has to come before queue(): cancelling a running load empties the queue and would drop the
    // new address with it.
    d->loader.cancel();
    d->label_error->clear();
    d->label_error->hide();
    // The id -1 stands for "no document asset", for which the loader reports no success.
    d->loader.queue({}, d->url, -1);
    d->progress_bar->show();
    d->model.removeRows(0, d->model.rowCount());
    d->widget_data->setEnabled(false);
    d->view_style->clear();
    // Comes last because a local file is read, and its errors are shown, inside this call;
    // clearing the error label afterwards would wipe them.
    d->loader.load_queue();
}

void ExternalFontWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // loading() stays true until the finished handler clears the loader, so a widget shown in the
    // middle of a load gets its bar back.
    d->progress_bar->setVisible(d->loader.loading());
}

void ExternalFontWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate();
}

} // namespace orvanth::gui::font
