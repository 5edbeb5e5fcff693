/*
 * Fills a scrolling grid from the built-in emoji table and closes the dialog with the clicked
 * emoji as its result. load_emoji() creates the headings and group buttons through start(), then
 * step() places one subgroup at once and another on each timer tick until the table is used up.
 * The position reached is kept in Private, so step() goes on where it stopped. Fonts and image
 * settings are read while items are made, so they must be set before load_emoji(). A click reaches
 * pick() through the scroll filter.
 */
#include "gui/emoji/emoji_dialog.hpp"

#include <QBasicTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "emoji/emoji_group.hpp"
#include "gui/widgets/screen_fit.hpp"
#include "gui/widgets/scroll_area_event_filter.hpp"

namespace orvanth::emoji {

namespace {

// Item data keys of an emoji in the scene; headings carry neither.
constexpr int unicode_key = 0;
constexpr int slug_key = 1;

} // namespace

class EmojiDialog::Private
{
public:
    explicit Private(EmojiDialog* parent)
        : filter(nullptr, Qt::Vertical), parent(parent)
    {
        emoji_font.setPixelSize(72);
        // Copied before the colour families are set, so headings get the same 72 pixels but keep
        // the default text family.
        heading_font = emoji_font;
        // Text fonts such as DejaVu Sans draw some emoji in black and white; Qt 6.4 picks
        // the first font with a glyph, so the colour emoji fonts must come first.
        QStringList colour_fonts;
        const QStringList installed = QFontDatabase::families();
        for ( const char* family : {"Noto Color Emoji", "Apple Color Emoji", "Segoe UI Emoji", "Twemoji Mozilla"} )
            if ( installed.contains(QLatin1String(family)) )
                colour_fonts.push_back(QLatin1String(family));
        if ( !colour_fonts.isEmpty() )
            emoji_font.setFamilies(colour_fonts);
    }

    QString image_file(const Emoji& emoji) const
    {
        return image_path.filePath(image_slug_format.slug(emoji.slug) + image_suffix);
    }

    /// The item showing @p emoji, or null when it cannot be shown as one picture.
    QGraphicsItem* make_item(const Emoji& emoji)
    {
        if ( mode == Image )
        {
            QString file = image_file(emoji);
            // A set may lack some emoji; null makes step() skip this one without leaving a gap in
            // the grid.
            if ( !QFileInfo::exists(file) )
                return nullptr;
            QPixmap pixmap(file);
            if ( pixmap.isNull() || pixmap.width() == 0 )
                return nullptr;
            auto item = scene.addPixmap(pixmap);
            item->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
            item->setTransformationMode(Qt::SmoothTransformation);
            // Only the width decides the scale: a picture 144 pixels wide is drawn at 72 / 144 =
            // 0.5.
            item->setScale(cell_size / pixmap.width());
            return item;
        }

        auto item = scene.addSimpleText(emoji.unicode, emoji_font);
        // Wider than one glyph: the font draws the sequence as several pictures.
        if ( item->boundingRect().width() > 1.25 * emoji_font.pixelSize() )
        {
            // At a font size of 72 pixels the limit is 90. Deleting the item also takes it out of
            // the scene.
            delete item;
            return nullptr;
        }
        return item;
    }

    // Creates the headings hidden and in table order, so that headings[i] belongs to
    // EmojiGroup::table[i] when step() shows it. A group needs a first subgroup with a first
    // emoji, which becomes the face of its button.
    void start()
    {
        for ( const EmojiGroup* group : EmojiGroup::table )
        {
            auto heading = scene.addSimpleText(group->name, heading_font);
            heading->hide();
            double width = heading->boundingRect().width();
            // A long name shrinks to the grid width: 1332 units wide gives 666 / 1332 = 0.5.
            if ( width > content_width )
                heading->setScale(content_width / width);
            headings.push_back(heading);

            auto button = new QToolButton(parent);
            // A copy for the button, as the table's rows stay untouched.
            Emoji first = group->children.front()->emoji.front();
            if ( mode == Image )
            {
                QString file = image_file(first);
                if ( QFileInfo::exists(file) )
                    button->setIcon(QIcon(file));
                int icon = int(cell_size * 0.6);
                button->setIconSize(QSize(icon, icon));
            }
            else
            {
                button->setText(first.unicode);
            }
            button->setToolTip(group->name);
            // The position is read at the click, since step() places the heading later.
            // Multiplying by the view's scale turns scene units into pixels of the scrolled
            // content.
            QObject::connect(button, &QToolButton::clicked, parent, [this, heading] {
                filter.scroll_to(heading->scenePos() * view->transform().m11());
            });
            group_buttons->addWidget(button);
        }
    }

    /// Lays out the current subgroup.
    void step()
    {
        if ( group_index >= int(EmojiGroup::table.size()) )
            return;

        const EmojiGroup* group = EmojiGroup::table[group_index];
        // Only the first subgroup places the heading; later ones go on in the row where the
        // previous one stopped.
        if ( subgroup_index == 0 )
        {
            QGraphicsSimpleTextItem* heading = headings[group_index];
            heading->setPos(0, y);
            heading->show();
            y += heading->boundingRect().height();
        }

        for ( const Emoji& emoji : group->children[subgroup_index]->emoji )
        {
            QGraphicsItem* item = make_item(emoji);
            if ( !item )
                continue;
            item->setData(unicode_key, emoji.unicode);
            item->setData(slug_key, emoji.slug);
            // An item's bounding box may start away from its own origin, so that offset is
            // subtracted and the box's corner lands on the cell. Column 2 begins at x = (72 + 10)
            // * 2 = 164.
            QPointF corner((cell_size + spacing) * column, y);
            item->setPos(corner - (item->sceneBoundingRect().topLeft() - item->pos()));
            column++;
            if ( column == columns )
            {
                column = 0;
                y += cell_size + spacing;
            }
        }

        subgroup_index++;
        // Closes the group's last row so the next heading starts below it. With 10 emoji the loop
        // moves y once, after the eighth, and this moves it past the row with the other two.
        if ( subgroup_index >= int(group->children.size()) )
        {
            column = 0;
            group_index++;
            subgroup_index = 0;
            y += cell_size + spacing;
        }
    }

    // Scales the view so that the grid fills the viewport width. scale() multiplies the present
    // transform, hence the division by the current factor: 999 pixels give 999 / 666 = 1.5, and a
    // repeated call then multiplies by 1. A zero width is skipped, as no later factor could undo
    // it.
    void fit_width()
    {
        double target = view->viewport()->width() / content_width;
        double current = view->transform().m11();
        if ( target > 0 && current > 0 )
            view->scale(target / current, target / current);
    }

    void pick(const QPoint& position)
    {
        QGraphicsItem* item = view->itemAt(position);
        if ( !item || !item->data(unicode_key).isValid() )
            return;
        // Both strings are set before accept() ends the dialog, so the caller finds them
        // afterwards.
        current_unicode = item->data(unicode_key).toString();
        current_slug = item->data(slug_key).toString();
        parent->accept();
    }

    QString current_unicode;
    QString current_slug;
    gui::ScrollAreaEventFilter filter;
    EmojiDialog* parent;
    QFont emoji_font;
    /// Headings are words: the colour emoji fonts would space them out.
    QFont heading_font;
    QHBoxLayout* group_buttons = nullptr;
    QGraphicsScene scene;
    QGraphicsView* view = nullptr;
    std::vector<QGraphicsSimpleTextItem*> headings;
    double y = 0;
    int column = 0;
    int columns = 8;
    int group_index = 0;
    int subgroup_index = 0;
    double cell_size = 72;
    double spacing = 10;
    // Members initialise in declaration order, so this must stay below columns, cell_size and
    // spacing. It comes to 8 * (72 + 10) + 10 = 666.
    double content_width = columns * (cell_size + spacing) + spacing;
    DisplayMode mode = Text;
    QDir image_path{QString()};
    QString image_suffix = QStringLiteral(".png");
    EmojiSetSlugFormat image_slug_format;
    QBasicTimer timer;
};

EmojiDialog::EmojiDialog(QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(this))
{
    setWindowTitle(tr("Select Emoji"));

    auto layout = new QVBoxLayout(this);
    d->group_buttons = new QHBoxLayout();
    layout->addLayout(d->group_buttons);

    d->view = new QGraphicsView(this);
    d->view->setObjectName(QStringLiteral("emoji_view"));
    layout->addWidget(d->view);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Shown from the start, or the bar would appear as the grid grows, narrow the viewport and
    // change the scale in the middle of filling.
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    d->view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    d->view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    d->view->setScene(&d->scene);

    d->filter.set_target(d->view);
    connect(&d->filter, &gui::ScrollAreaEventFilter::clicked, this, [this](QPoint position) { d->pick(position); });

    gui::resize_within_screen(this, QSize(width(), 1024));
    d->view->viewport()->setMinimumWidth(int(d->content_width));
    QMargins margins = d->view->contentsMargins();
    d->view->setMinimumWidth(int(d->content_width) + d->view->verticalScrollBar()->sizeHint().width()
        + margins.left() + margins.right());

    if ( QScreen* screen = QGuiApplication::primaryScreen() )
        connect(screen, &QScreen::orientationChanged, this, [this] { d->fit_width(); });
}

EmojiDialog::~EmojiDialog()
{
    d->timer.stop();
}

void EmojiDialog::load_emoji(DisplayMode mode)
{
    // The mode comes first, as start() and step() both depend on it. A second call would append
    // the headings and buttons again.
    d->mode = mode;
    d->start();
    d->step();
    d->timer.start(20, Qt::CoarseTimer, this);
}

void EmojiDialog::from_emoji_set(const EmojiSet& set, int size)
{
    d->image_path = set.image_path(size);
    d->image_slug_format = set.slug_format;
    auto found = set.download.paths.find(size);
    if ( found != set.download.paths.end() )
        d->image_suffix = QLatin1Char('.') + found->second.format;
}

const QFont& EmojiDialog::emoji_font() const
{
    return d->emoji_font;
}

void EmojiDialog::set_emoji_font(const QFont& font)
{
    // Headings switch to this font as well. make_item() measures against pixelSize(), so the size
    // must be given in pixels, not points.
    d->emoji_font = font;
    d->heading_font = font;
}

const QDir& EmojiDialog::image_path() const
{
    return d->image_path;
}

void EmojiDialog::set_image_path(const QDir& path)
{
    d->image_path = path;
}

const QString& EmojiDialog::image_suffix() const
{
    return d->image_suffix;
}

void EmojiDialog::set_image_suffix(const QString& suffix)
{
    d->image_suffix = suffix;
}

const EmojiSetSlugFormat& EmojiDialog::image_slug_format() const
{
    return d->image_slug_format;
}

void EmojiDialog::set_image_slug_format(const EmojiSetSlugFormat& format)
{
    d->image_slug_format = format;
}

QString EmojiDialog::current_unicode() const
{
    return d->current_unicode;
}

QString EmojiDialog::current_slug() const
{
    return d->current_slug;
}

void EmojiDialog::timerEvent(QTimerEvent* event)
{
    if ( event->timerId() != d->timer.timerId() )
    {
        QDialog::timerEvent(event);
        return;
    }
    d->step();
    // Checked after the step, so the timer ends on the tick that lays out the last subgroup.
    if ( d->group_index >= int(EmojiGroup::table.size()) )
        d->timer.stop();
}

void EmojiDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed now, perhaps with a frame around it: all of that keeps to the screen.
    gui::resize_within_screen(this, size());
    // Called directly, because a resize to the same size sends no resize event.
    d->fit_width();
}

void EmojiDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    d->fit_width();
}

} // namespace orvanth::emoji
