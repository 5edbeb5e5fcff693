/*
 * Lets the user choose a font from one of three tabs, with a shared preview below them. Each tab
 * reports its font by signal, but just the current tab's reaches the preview, and switching tabs
 * fetches the new tab's font. The preview therefore holds the dialog's answer, which
 * selected_font() reads back, while custom_font() asks the current tab. Callers normally set the
 * font, favourites and sample text before showing the dialog.
 */
#include "gui/font/font_style_dialog.hpp"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFontInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/widgets/no_close_on_enter.hpp"
#include "gui/font/external_font_widget.hpp"
#include "gui/font/font_model.hpp"
#include "gui/font/font_preview_widget.hpp"
#include "gui/font/font_style_widget.hpp"
#include "gui/font/google_fonts_model.hpp"
#include "gui/font/google_fonts_widget.hpp"

namespace orvanth::gui::font {

class FontStyleDialog::Private
{
public:
    // Creates the widgets first and connects them last, because the lambdas use both tab_widget
    // and preview.
    void build(FontStyleDialog* dialog)
    {
        auto layout = new QVBoxLayout(dialog);
        tab_widget = new QTabWidget(dialog);
        tab_widget->setObjectName(QStringLiteral("tab_widget"));
        tab_system = page(QStringLiteral("tab_system"));
        widget_system = new FontStyleWidget(tab_system);
        widget_system->setObjectName(QStringLiteral("widget_system"));
        tab_system->layout()->addWidget(widget_system);
        tab_google = page(QStringLiteral("tab_google"));
        google_fonts_widget = new GoogleFontsWidget(tab_google);
        google_fonts_widget->setObjectName(QStringLiteral("google_fonts_widget"));
        tab_google->layout()->addWidget(google_fonts_widget);
        tab_custom = page(QStringLiteral("tab_custom"));
        custom_font_widget = new ExternalFontWidget(tab_custom);
        custom_font_widget->setObjectName(QStringLiteral("custom_font_widget"));
        tab_custom->layout()->addWidget(custom_font_widget);
        // The order matters: retranslate() and showEvent() address the tabs as 0, 1 and 2. The
        // labels stay empty until retranslate() sets them.
        tab_widget->addTab(tab_system, {});
        tab_widget->addTab(tab_google, {});
        tab_widget->addTab(tab_custom, {});
        layout->addWidget(tab_widget, 10);

        preview = new FontPreviewWidget(dialog);
        preview->setObjectName(QStringLiteral("preview"));
        layout->addWidget(preview, 4);
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        layout->addWidget(buttonBox);
        connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

        // Only the current tab's font is previewed: set_font hands the size to every
        // tab, and a hidden tab's answer must not replace the font being chosen.
        auto follow = [this](QWidget* tab) {
            return [this, tab](const QFont& font) {
                if ( tab_widget->currentWidget() == tab )
                    preview->set_font(font);
            };
        };
        // The preview is the context object of these connections, so deleting it ends them and a
        // tab can no longer call into it.
        connect(widget_system, &FontStyleWidget::font_changed, preview, follow(tab_system));
        connect(google_fonts_widget, &GoogleFontsWidget::font_changed, preview, follow(tab_google));
        connect(custom_font_widget, &ExternalFontWidget::font_changed, preview, follow(tab_custom));
        dialog->setWindowIcon(QIcon::fromTheme(QStringLiteral("dialog-text-and-font")));
        retranslate(dialog);
    }

    QWidget* page(const QString& name)
    {
        // Created without a parent; addTab() later hands the page to the tab widget, which then
        // owns it.
        auto widget = new QWidget();
        widget->setObjectName(name);
        auto layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 0, 0, 0);
        return widget;
    }

    void retranslate(FontStyleDialog* dialog)
    {
        dialog->setWindowTitle(tr("Font Style"));
        tab_widget->setTabText(0, tr("System"));
        tab_widget->setTabText(1, tr("Google Fonts"));
        tab_widget->setTabText(2, tr("Custom"));
    }

    // Private is no QObject, so this forwards to the dialog's tr() and keeps the strings in its
    // translation context.
    static QString tr(const char* text) { return FontStyleDialog::tr(text); }

    // Pulls the font from the current tab. This is needed after a switch because whatever a tab
    // reported while hidden was dropped.
    void set_preview_font()
    {
        QWidget* current = tab_widget->currentWidget();
        if ( current == tab_google )
            preview->set_font(google_fonts_widget->selected_font());
        else if ( current == tab_custom )
            preview->set_font(custom_font_widget->selected_font());
        else
            preview->set_font(widget_system->selected_font());
    }

    app::widgets::NoCloseOnEnter no_close_on_enter;
    QTabWidget* tab_widget = nullptr;
    QWidget* tab_system = nullptr;
    QWidget* tab_google = nullptr;
    QWidget* tab_custom = nullptr;
    FontStyleWidget* widget_system = nullptr;
    GoogleFontsWidget* google_fonts_widget = nullptr;
    ExternalFontWidget* custom_font_widget = nullptr;
    FontPreviewWidget* preview = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

FontStyleDialog::FontStyleDialog(QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>())
{
    // The tab widget emits currentChanged when its first tab is added, at which point no preview
    // exists. The connection to set_preview_font() is therefore made only after build() has
    // returned.
    d->build(this);
    installEventFilter(&d->no_close_on_enter);
    connect(d->tab_widget, &QTabWidget::currentChanged, this, [this] { d->set_preview_font(); });
    // Until a caller gives a font: the application's, in points, rather than the
    // smallest size the size field allows.
    QFont initial;
    // A font sized in pixels returns -1 from pointSizeF(), whereas QFontInfo gives the size in
    // points either way.
    initial.setPointSizeF(QFontInfo(initial).pointSizeF());
    set_font(initial);
}

// Deleting a child also takes it off its parent's list, so QWidget's destructor does not delete
// the preview a second time.
FontStyleDialog::~FontStyleDialog()
{
    // The preview may show a font that only the tabs keep installed: it goes first,
    // so no text is laid out in a font once the font is uninstalled.
    delete d->preview;
}

// The system tab takes the whole font, the other two just its size. The current tab stays as it
// is, and the font should be sized in points, since pointSizeF() is -1 for one sized in pixels.
void FontStyleDialog::set_font(const QFont& font)
{
    d->widget_system->set_font(font);
    d->google_fonts_widget->set_font_size(font.pointSizeF());
    d->custom_font_widget->set_font_size(font.pointSizeF());
}

QFont FontStyleDialog::selected_font() const
{
    return d->preview->selected_font();
}

// An empty text brings back the default sample.
void FontStyleDialog::set_preview_text(const QString& text)
{
    d->preview->set_text(text, true);
}

QStringList FontStyleDialog::favourites() const
{
    return d->widget_system->model()->favourites();
}

// The favourites live in the system tab's model; the dialog keeps no copy.
void FontStyleDialog::set_favourites(const QStringList& favourites)
{
    d->widget_system->model()->set_favourites(favourites);
}

// On the system tab this is a default-constructed CustomFont.
model::CustomFont FontStyleDialog::custom_font() const
{
    QWidget* current = d->tab_widget->currentWidget();
    if ( current == d->tab_google )
        return d->google_fonts_widget->custom_font();
    if ( current == d->tab_custom )
        return d->custom_font_widget->custom_font();
    return {};
}

FontStyleWidget* FontStyleDialog::system_widget() const
{
    return d->widget_system;
}

GoogleFontsWidget* FontStyleDialog::google_fonts_widget() const
{
    return d->google_fonts_widget;
}

ExternalFontWidget* FontStyleDialog::custom_font_widget() const
{
    return d->custom_font_widget;
}

FontPreviewWidget* FontStyleDialog::preview() const
{
    return d->preview;
}

void FontStyleDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked at every show, so a token that was set or removed while the dialog was hidden takes
    // effect.
    const bool web = d->google_fonts_widget->model()->has_token();
    // Read before the tab is disabled, because Qt moves away from a current tab that becomes
    // disabled. From tab 1 it may land on tab 2; the saved answer still leads back to tab 0.
    const bool on_web = d->tab_widget->currentIndex() == 1;
    d->tab_widget->setTabEnabled(1, web);
    if ( !web && on_web )
        d->tab_widget->setCurrentIndex(0);
    // Needed even without a switch, as currentChanged is not emitted when the tab stays the same.
    d->set_preview_font();
}

void FontStyleDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslate(this);
}

} // namespace orvanth::gui::font
