/*
 * Adds a font group on top of the general shape options and keeps one QFont in step with its
 * family, style and size boxes. The constructor shows a default font, replaces it with the stored
 * choice, and only then connects the signals. After that a user's edit in a box updates the font,
 * saves it and emits font_changed. The dialog and set_font go through show_font instead, which
 * rewrites all the boxes from a given font.
 */
#include "gui/widgets/text_tool_widget.hpp"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings/settings.hpp"
#include "gui/font/font_delegate.hpp"
#include "gui/font/font_model.hpp"
#include "gui/font/font_style_dialog.hpp"
#include "model/text/custom_font.hpp"

namespace orvanth::gui {

// Unlike a Private passed to the base class, this one stands apart from the base's own data and
// belongs to this class's d.
class TextToolWidget::Private
{
public:
    // Shows the font that Qt really finds for the request, not the names asked for: an alias such
    // as "sans" appears as the family it resolves to.
    void show_font(const QFont& new_font)
    {
        QFontInfo info(new_font);
        font.setFamily(info.family());
        font.setStyleName(info.styleName());
        update_styles(info.family());
        QModelIndex row = family_model.index_for_font(info.family());
        if ( row.isValid() )
            family->setCurrentIndex(row.row());
        // Covers a family that has no row in the model: the box then still names it, while its
        // current index stays where it was.
        family->setEditText(info.family());
        // pointSizeF() is -1 for a font sized in pixels, which this turns into 1.
        double size = qBound(1.0, new_font.pointSizeF(), max_font_size);
        font.setPointSizeF(size);
        size_spin->setValue(size);
    }

    // Refills the style box for a family and selects the style that Qt resolves for it. The family
    // has to be set on the font before QFontInfo is asked, or the answer would be for the earlier
    // one.
    void update_styles(const QString& family_name)
    {
        style->clear();
        style->addItems(QFontDatabase::styles(family_name));
        font.setFamily(family_name);
        style->setCurrentText(QFontInfo(font).styleName());
    }

    // Stores what the boxes show, so the box being edited must already have its new value.
    void save()
    {
        app::settings::set(QStringLiteral("tools"), QStringLiteral("text_family"), family->currentText());
        app::settings::set(QStringLiteral("tools"), QStringLiteral("text_style"), style->currentText());
        app::settings::set(QStringLiteral("tools"), QStringLiteral("text_size"), size_spin->value());
    }

    QComboBox* family = nullptr;
    QLabel* style_label = nullptr;
    QComboBox* style = nullptr;
    QLabel* size_label = nullptr;
    QDoubleSpinBox* size_spin = nullptr;
    QPushButton* advanced = nullptr;
    QGroupBox* group = nullptr;
    gui::font::FontStyleDialog* dialog = nullptr;
    // The combo box uses this model and the delegate below without being given a heap copy; they
    // live as long as this object.
    gui::font::FontModel family_model;
    gui::font::FontDelegate family_delegate;
    QFont font;
    QString preview_text;
};

TextToolWidget::TextToolWidget(QWidget* parent)
    : ShapeToolWidget(parent), d(std::make_unique<Private>())
{
    d->group = new QGroupBox(QStringLiteral("Font"), this);
    auto group_layout = new QVBoxLayout(d->group);
    group_layout->setContentsMargins(0, 0, 0, 0);
    group_layout->setSpacing(0);
    auto grid = new QGridLayout();
    group_layout->addLayout(grid);

    d->family = new QComboBox(d->group);
    d->family->setEditable(true);
    // A typed name is not added to the list, which comes from the font model.
    d->family->setInsertPolicy(QComboBox::NoInsert);
    d->family->setMinimumContentsLength(5);
    d->family_model.set_font_filters(gui::font::FontModel::ScalableFonts);
    d->family_model.set_favourites(app::settings::define(QStringLiteral("tools"),
                                                         QStringLiteral("favourite_font_families"), QStringList()));
    d->family->setModel(&d->family_model);
    d->family->setItemDelegate(&d->family_delegate);
    grid->addWidget(d->family, 0, 0, 1, 2);
    d->style_label = new QLabel(QStringLiteral("Style"), d->group);
    grid->addWidget(d->style_label, 1, 0);
    d->style = new QComboBox(d->group);
    grid->addWidget(d->style, 1, 1);
    d->size_label = new QLabel(QStringLiteral("Size"), d->group);
    grid->addWidget(d->size_label, 2, 0);
    d->size_spin = new QDoubleSpinBox(d->group);
    d->size_spin->setRange(1, max_font_size);
    d->size_spin->setSingleStep(0.1);
    grid->addWidget(d->size_spin, 2, 1);
    d->advanced = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-text-and-font")),
                                  QStringLiteral("Advanced..."), d->group);
    grid->addWidget(d->advanced, 3, 0, 1, 2);
    d->dialog = new gui::font::FontStyleDialog(this);
    // The base constructor has finished by now and must have installed a QVBoxLayout, as the cast
    // does not check it. Index 0 puts the group on top.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, d->group);

    // Comes before the settings are read so that info describes a font that exists here, whose
    // values are then passed to define().
    d->show_font(QFont(QStringLiteral("sans"), 36));
    QFontInfo info(d->font);
    QString family = app::settings::define(QStringLiteral("tools"), QStringLiteral("text_family"), info.family());
    QString style = app::settings::define(QStringLiteral("tools"), QStringLiteral("text_style"), info.styleName());
    double size = app::settings::define(QStringLiteral("tools"), QStringLiteral("text_size"), info.pointSizeF());
    d->family->setCurrentText(family);
    // Refilling the styles selects one for the family, so the stored style can only be applied
    // afterwards.
    d->update_styles(family);
    d->style->setCurrentText(style);
    d->font.setStyleName(style);
    d->size_spin->setValue(size);
    // Read back from the box, which has clamped the size: a stored 0.2 gives 1 in both box and
    // font.
    d->font.setPointSizeF(d->size_spin->value());

    // textActivated is sent for a user's choice only, so the boxes can be filled by code without
    // saving or emitting.
    connect(d->family, &QComboBox::textActivated, this, [this](const QString& text) {
        d->update_styles(text);
        d->save();
        Q_EMIT font_changed(d->font);
    });
    connect(d->style, &QComboBox::textActivated, this, [this](const QString& text) {
        d->font.setStyleName(text);
        d->save();
        Q_EMIT font_changed(d->font);
    });
    connect(d->advanced, &QPushButton::clicked, this, [this] {
        d->dialog->set_favourites(app::settings::get<QStringList>(QStringLiteral("tools"),
                                                                  QStringLiteral("favourite_font_families"), {}));
        d->dialog->set_font(d->font);
        d->dialog->set_preview_text(d->preview_text);
        bool accepted = d->dialog->exec() == QDialog::Accepted;
        QStringList favourites = d->dialog->favourites();
        // Favourites are kept however the dialog was closed, so this stands before the test for
        // acceptance.
        app::settings::set(QStringLiteral("tools"), QStringLiteral("favourite_font_families"), favourites);
        d->family_model.set_favourites(favourites);
        if ( !accepted )
            return;
        model::CustomFont custom = d->dialog->custom_font();
        // Goes out before font_changed, so a listener learns of the custom font before the font
        // that was picked with it.
        if ( custom.is_valid() )
            Q_EMIT custom_font_selected(custom.database_index());
        d->show_font(d->dialog->selected_font());
        Q_EMIT font_changed(d->font);
    });
    connect(d->size_spin, &QDoubleSpinBox::editingFinished, this, [this] {
        d->font.setPointSizeF(d->size_spin->value());
        d->save();
        Q_EMIT font_changed(d->font);
    });
}

TextToolWidget::~TextToolWidget() = default;

QFont TextToolWidget::font() const
{
    return d->font;
}

// Emits on each call, even for the font already shown, so a slot on font_changed must not call
// this unconditionally.
void TextToolWidget::set_font(const QFont& font)
{
    d->show_font(font);
    Q_EMIT font_changed(d->font);
}

void TextToolWidget::set_preview_text(const QString& text)
{
    // Only kept here; the dialog receives it the next time it is opened.
    d->preview_text = text;
}

void TextToolWidget::set_document(model::Document* document)
{
    d->family_model.set_document(document);
}

} // namespace orvanth::gui
