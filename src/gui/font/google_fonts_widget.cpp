/*
 * Builds the Google Fonts tab: a catalogue table searched, filtered and sorted through a proxy,
 * beside a style list and a size picker. The private part owns the model, the proxy and the font
 * chosen so far. Clicking a family either starts its download or activates it at once, and a
 * finished download runs the same activation. That picks the style nearest the last one; later
 * style and size changes edit the same font, each announced with font_changed. Table rows are
 * proxy rows and must be mapped to the source before the model is asked for a font.
 */
#include "gui/font/google_fonts_widget.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QToolButton>

#include "gui/font/font_size_widget.hpp"
#include "gui/font/google_fonts_model.hpp"
#include "gui/font/named_widget.hpp"
#include "io/svg/detail/weight_converter.hpp"

namespace orvanth::gui::font {

namespace {

using GoogleFont = GoogleFontsModel::GoogleFont;

// Sorts and filters the catalogue. A row has to pass all three conditions; an empty text or a
// category of 0 switches its condition off. Each setter calls invalidateFilter, without which the
// table would keep showing the old rows.
class SortFilterGoogleFont : public QSortFilterProxyModel
{
public:
    explicit SortFilterGoogleFont(GoogleFontsModel* source) : source(source)
    {
        setSourceModel(source);
        setSortRole(Qt::UserRole);
    }

    void set_search(const QString& text) { search = text.toLower(); invalidateFilter(); }
    void set_subset(const QString& text) { subset = text; invalidateFilter(); }
    void set_category(int value) { category = value; invalidateFilter(); }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if ( row < 0 || row >= source->rowCount() )
            return false;
        const QModelIndex index = source->index(row, 0, parent);
        if ( !search.isEmpty() && !index.data().toString().toLower().contains(search) )
            return false;
        if ( !subset.isEmpty() && !source->has_subset(index, subset) )
            return false;
        if ( category != 0 && !source->has_category(index, GoogleFont::Category(category)) )
            return false;
        return true;
    }

private:
    GoogleFontsModel* source;
    QString search;
    QString subset;
    int category = 0;
};

} // namespace

class GoogleFontsWidget::Private
{
public:
    Private() : proxy(&model) {}

    // Creates the widgets and lays them out: search field above the table on the left, styles
    // above the filters in the middle, sizes on the right, status row along the bottom. It has to
    // run before anything uses the widget pointers, which start as null.
    void build(GoogleFontsWidget* parent)
    {
        auto grid = new QGridLayout(parent);
        label = named(new QLabel(parent), "label");
        label_2 = named(new QLabel(parent), "label_2");
        label_3 = named(new QLabel(parent), "label_3");
        grid->addWidget(label, 0, 0);
        grid->addWidget(label_2, 0, 1);
        grid->addWidget(label_3, 0, 2);
        edit_family = named(new QLineEdit(parent), "edit_family");
        grid->addWidget(edit_family, 1, 0);
        view_google_fonts = named(new QTableView(parent), "view_google_fonts");
        view_google_fonts->setAlternatingRowColors(true);
        view_google_fonts->setSelectionMode(QAbstractItemView::SingleSelection);
        view_google_fonts->setSelectionBehavior(QAbstractItemView::SelectRows);
        view_google_fonts->setShowGrid(false);
        view_google_fonts->setSortingEnabled(true);
        grid->addWidget(view_google_fonts, 2, 0);
        view_style = named(new QListWidget(parent), "view_style");
        grid->addWidget(view_style, 1, 1, 2, 1);
        groupBox = named(new QGroupBox(parent), "groupBox");
        auto form = new QFormLayout(groupBox);
        label_4 = named(new QLabel(groupBox), "label_4");
        combo_system = named(new QComboBox(groupBox), "combo_system");
        combo_system->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        form->addRow(label_4, combo_system);
        label_5 = named(new QLabel(groupBox), "label_5");
        combo_category = named(new QComboBox(groupBox), "combo_category");
        form->addRow(label_5, combo_category);
        grid->addWidget(groupBox, 3, 1);
        size_widget = named(new FontSizeWidget(parent), "size_widget");
        grid->addWidget(size_widget, 1, 2, 3, 1);
        auto bottom = new QHBoxLayout();
        label_google_error = named(new QLabel(parent), "label_google_error");
        label_google_error->setWordWrap(true);
        google_fonts_progress = named(new QProgressBar(parent), "google_fonts_progress");
        google_fonts_progress->hide();
        button_google_refresh = named(new QToolButton(parent), "button_google_refresh");
        button_google_refresh->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
        button_google_refresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bottom->addWidget(label_google_error, 1);
        bottom->addWidget(google_fonts_progress);
        bottom->addWidget(button_google_refresh);
        grid->addLayout(bottom, 4, 0, 1, 3);
        grid->setColumnStretch(0, 20);
        grid->setColumnStretch(1, 5);
        grid->setColumnStretch(2, 5);
        retranslate();
    }

    void retranslate()
    {
        label->setText(tr("Font"));
        label_2->setText(tr("Font Style"));
        label_3->setText(tr("Size"));
        groupBox->setTitle(tr("Filters"));
        label_4->setText(tr("Writing System"));
        label_5->setText(tr("Category"));
        button_google_refresh->setText(tr("Reload"));
        // Renames the categories in place from the values stored with them, so the current choice
        // and its filter stay. On the call from build the box is still empty and the loop does
        // nothing.
        for ( int i = 0; i < combo_category->count(); i++ )
            combo_category->setItemText(i, GoogleFontsModel::category_name(GoogleFont::Category(combo_category->itemData(i).toInt())));
    }

    static QString tr(const char* text) { return GoogleFontsWidget::tr(text); }

    const GoogleFont* current_family() const
    {
        const QModelIndex index = proxy.mapToSource(view_google_fonts->currentIndex());
        return index.isValid() ? model.font(index.row()) : nullptr;
    }

    // Lists the family's styles and makes the nearest one current. The font must not be null; the
    // callers check that. A family without styles leaves the list empty and the selected font as
    // it was.
    void set_active_font(GoogleFontsWidget* parent, const GoogleFont* font)
    {
        view_style->clear();
        std::vector<std::pair<int, bool>> styles;
        for ( const auto& style : font->styles )
        {
            // A style without a valid font still gets a row, a blank one, because custom_font uses
            // the row number as an index into styles.
            view_style->addItem(style.font.is_valid() ? style.font.style_name() : QString());
            styles.emplace_back(style.weight, style.italic);
        }
        const int best = best_style(styles, weight, italic);
        if ( best == -1 )
            return;
        // The match becomes the wish for the next family: after a family with only weight 700, the
        // next one is searched for 700 too.
        weight = styles[best].first;
        italic = styles[best].second;
        // Moving the current row runs change_style at once, which stores the style name and emits;
        // the emission at the end carries the family, weight and slant as well.
        view_style->setCurrentRow(best);
        selected.setFamily(font->family);
        selected.setWeight(QFont::Weight(io::svg::WeightConverter::convert(weight, io::svg::WeightConverter::css, io::svg::WeightConverter::qt)));
        selected.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
        Q_EMIT parent->font_changed(selected);
    }

    void update_writing_systems()
    {
        const QString current = combo_system->currentText();
        // Blocked, as emptying and refilling the box would otherwise send passing texts to the
        // proxy and filter the table again for each.
        QSignalBlocker block(combo_system);
        combo_system->clear();
        combo_system->addItem(QString());
        for ( const QString& subset : model.subsets() )
            combo_system->addItem(subset);
        combo_system->setCurrentText(current);
    }

    /// The error label's resting text: empty, unless the catalogue address is not https,
    /// which the settings only log and which would leave the catalogue empty unexplained.
    void show_address_note()
    {
        const QUrl address = model.insecure_address();
        if ( address.isEmpty() )
            label_google_error->clear();
        else
            label_google_error->setText(
                tr("The catalogue address %1 is not https: your token is not sent to it. "
                   "Set an https address under API Credentials in the settings.")
                    .arg(address.toDisplayString()));
    }

    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    QLabel* label_google_error = nullptr;
    QLineEdit* edit_family = nullptr;
    QTableView* view_google_fonts = nullptr;
    QListWidget* view_style = nullptr;
    QGroupBox* groupBox = nullptr;
    QComboBox* combo_system = nullptr;
    QComboBox* combo_category = nullptr;
    FontSizeWidget* size_widget = nullptr;
    QProgressBar* google_fonts_progress = nullptr;
    QToolButton* button_google_refresh = nullptr;

    // Declared before the proxy, whose constructor attaches to it: members are built in this order
    // and destroyed in reverse.
    GoogleFontsModel model;
    SortFilterGoogleFont proxy;
    QFont selected;
    int weight = 400;
    bool italic = false;
};

GoogleFontsWidget::GoogleFontsWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>())
{
    d->build(this);
    // The header has no sections until the model is set, so the resize modes below have to come
    // after.
    d->view_google_fonts->setModel(&d->proxy);
    d->view_google_fonts->verticalHeader()->hide();
    for ( int column = 0; column < 3; column++ )
        d->view_google_fonts->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    d->view_google_fonts->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    d->view_google_fonts->sortByColumn(2, Qt::AscendingOrder);

    // Filled before currentIndexChanged is connected, so adding the first item does not start a
    // filter pass.
    for ( auto category : {GoogleFont::Any, GoogleFont::Serif, GoogleFont::SansSerif, GoogleFont::Monospace,
                           GoogleFont::Display, GoogleFont::Handwriting} )
        d->combo_category->addItem(GoogleFontsModel::category_name(category), int(category));

    // A maximum of 0 means that nothing is running: the bar, which Qt draws as a busy indicator
    // for an empty range, is hidden, reloading is allowed again and the label returns to its
    // resting text. Another value shows the bar and disables the reload button.
    connect(&d->model, &GoogleFontsModel::max_progress_changed, this, [this](int max) {
        d->google_fonts_progress->setMaximum(max);
        d->google_fonts_progress->setVisible(max != 0);
        d->button_google_refresh->setEnabled(max == 0);
        if ( max == 0 )
            d->show_address_note();
    });
    connect(&d->model, &GoogleFontsModel::progress_changed, d->google_fonts_progress, &QProgressBar::setValue);
    connect(&d->model, &GoogleFontsModel::error, d->label_google_error, &QLabel::setText);
    connect(d->button_google_refresh, &QToolButton::clicked, this, [this] {
        d->model.refresh();
        d->show_address_note();
    });
    connect(&d->model, &GoogleFontsModel::refresh_finished, this, [this] { d->update_writing_systems(); });
    connect(d->view_google_fonts, &QTableView::clicked, this, [this](const QModelIndex& index) {
        const int row = d->proxy.mapToSource(index).row();
        const GoogleFont* font = d->model.font(row);
        d->view_style->clear();
        if ( !font )
            return;
        // These two states need a download first; the style list then stays empty until
        // download_finished activates the font.
        if ( font->status == GoogleFont::Broken || font->status == GoogleFont::Available )
            d->model.download_font(row);
        else
            d->set_active_font(this, font);
    });
    connect(&d->model, &GoogleFontsModel::download_finished, this, [this](int row) {
        if ( const GoogleFont* font = d->model.font(row) )
            d->set_active_font(this, font);
    });
    connect(d->view_style, &QListWidget::currentItemChanged, this, [this] {
        change_style(d->view_style->currentIndex());
    });
    connect(d->combo_system, &QComboBox::currentTextChanged, this, [this](const QString& text) { d->proxy.set_subset(text); });
    connect(d->edit_family, &QLineEdit::textChanged, this, [this](const QString& text) { d->proxy.set_search(text); });
    connect(d->combo_category, &QComboBox::currentIndexChanged, this, [this] {
        d->proxy.set_category(d->combo_category->currentData().toInt());
    });
    connect(d->size_widget, &FontSizeWidget::font_size_changed, this, [this](double size) {
        d->selected.setPointSizeF(size);
        Q_EMIT font_changed(d->selected);
    });
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares it.
GoogleFontsWidget::~GoogleFontsWidget() = default;

GoogleFontsModel* GoogleFontsWidget::model() const
{
    return &d->model;
}

// Only the size picker is told; the selected font follows through font_size_changed.
void GoogleFontsWidget::set_font_size(double size)
{
    d->size_widget->set_font_size(size);
}

const QFont& GoogleFontsWidget::selected_font() const
{
    return d->selected;
}

model::CustomFont GoogleFontsWidget::custom_font() const
{
    const GoogleFont* font = d->current_family();
    const int row = d->view_style->currentRow();
    // The family and the style list change on different signals, so the row is checked against
    // this family's own styles. Without a usable row the result is a default CustomFont.
    if ( !font || row < 0 || row >= int(font->styles.size()) )
        return {};
    return font->styles[row].font;
}

// Scores a style as 1000 less the weight difference, plus 100 for the wanted slant. For 400
// upright, a 300 italic scores 900 and a 700 upright 800, so the italic wins. Ties keep the
// earlier style. The first style is taken whatever its score, so only an empty list gives -1.
int GoogleFontsWidget::best_style(const std::vector<std::pair<int, bool>>& styles, int weight, bool italic)
{
    int best = -1;
    int best_score = 0;
    for ( int i = 0; i < int(styles.size()); i++ )
    {
        const int score = 1000 - std::abs(weight - styles[i].first) + (styles[i].second == italic ? 100 : 0);
        if ( best == -1 || score > best_score )
        {
            best = i;
            best_score = score;
        }
    }
    return best;
}

void GoogleFontsWidget::change_style(const QModelIndex& index)
{
    if ( !index.isValid() )
        return;
    d->selected.setStyleName(index.data().toString());
    Q_EMIT font_changed(d->selected);
}

// Fetches the catalogue when the tab is shown, not when it is built. Once rows are loaded, showing
// it again fetches nothing, while an empty catalogue is asked for at each showing. Without a token
// only the note is updated.
void GoogleFontsWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if ( d->model.has_token() && d->model.rowCount() == 0 )
        d->model.refresh();
    else if ( !d->model.has_token() )
        d->show_address_note();
}

void GoogleFontsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate();
}

} // namespace orvanth::gui::font
