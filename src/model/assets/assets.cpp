/*
 * Creates assets, puts them in the document's lists and presents those lists as the children of
 * the tree root. The undoable adders build an object while a unique_ptr owns it, keep a raw
 * pointer for the caller and then hand ownership to an AddObject command. Image files and fonts
 * are checked before anything is pushed, so refused input leaves no undo step. The tree methods
 * all go through lists(), whose order decides the row of each list.
 */
#include "model/assets/assets.hpp"

#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(NamedColorList)
ORVANTH_REGISTER(GradientColorsList)
ORVANTH_REGISTER(GradientList)
ORVANTH_REGISTER(BitmapList)
ORVANTH_REGISTER(CompositionList)
ORVANTH_REGISTER(FontList)
ORVANTH_REGISTER(Assets)

Assets::Assets(Document* document)
    : DocumentNode(document)
{
}

Assets::~Assets() = default;

NamedColor* Assets::add_color(const QColor& color, const QString& name)
{
    auto named = std::make_unique<NamedColor>(document());
    named->color.set(color);
    named->name.set(name);
    // Taken before the move, which leaves the unique_ptr null; the command owns the colour from
    // then on.
    NamedColor* raw = named.get();
    push_command(new command::AddObject<NamedColor>(&colors->values, std::move(named), colors->values.size()));
    return raw;
}

std::vector<Bitmap*> Assets::pending_remote_images() const
{
    std::vector<Bitmap*> pending;
    for ( const auto& bitmap : images->values )
        if ( bitmap->remote_pending() )
            pending.push_back(bitmap.get());
    return pending;
}

int Assets::load_remote_images()
{
    // The list is taken first because load_remote() clears the flag that makes a bitmap pending,
    // so counting afterwards would miss the ones just started.
    const std::vector<Bitmap*> pending = pending_remote_images();
    for ( Bitmap* bitmap : pending )
        bitmap->load_remote();
    return int(pending.size());
}

Bitmap* Assets::add_image_file(const QString& filename, bool embed)
{
    auto image = std::make_unique<Bitmap>(document());
    // Setting the name loads the file through the bitmap's refresh, so the next line can already
    // tell whether it gave a picture.
    image->filename.set(filename);
    if ( image->get_image().isNull() )
        return nullptr;

    // The macro's title is made before embed() runs: a linked bitmap is named after its file, an
    // embedded one just "Embedded image".
    Bitmap* raw = image.get();
    // Embedding and adding are one action for the user: one undo step.
    command::UndoMacroGuard guard(QObject::tr("Create %1").arg(raw->object_name()), document());
    // Does nothing for a linked image, as a new bitmap with just a file name is not embedded.
    raw->embed(embed);
    push_command(new command::AddObject<Bitmap>(&images->values, std::move(image), images->values.size()));
    return raw;
}

Bitmap* Assets::add_image(const QImage& image, const QString& store_as)
{
    auto bitmap = std::make_unique<Bitmap>(document());
    // The bitmap is filled before the command takes it, so the plain, not undoable setters are
    // enough and undo has the addition alone to revert.
    bitmap->set_pixmap(image, store_as);
    Bitmap* raw = bitmap.get();
    push_command(new command::AddObject<Bitmap>(&images->values, std::move(bitmap), images->values.size()));
    return raw;
}

GradientColors* Assets::add_gradient_colors(int index)
{
    auto list = std::make_unique<GradientColors>(document());
    list->name.set(list->type_name_human());
    GradientColors* raw = list.get();
    push_command(new command::AddObject<GradientColors>(&gradient_colors->values, std::move(list), index));
    return raw;
}

Gradient* Assets::add_gradient(int index)
{
    auto gradient = std::make_unique<Gradient>(document());
    gradient->name.set(gradient->type_name_human());
    Gradient* raw = gradient.get();
    push_command(new command::AddObject<Gradient>(&gradients->values, std::move(gradient), index));
    return raw;
}

Composition* Assets::add_comp_no_undo()
{
    return compositions->values.insert(std::make_unique<Composition>(document()), -1);
}

EmbeddedFont* Assets::add_font(const QByteArray& ttf_data)
{
    auto font = std::make_unique<EmbeddedFont>(document());
    font->data.set(ttf_data);
    // Bytes that are no font would all share the invalid index and pile up as one bogus asset.
    if ( !font->custom_font.is_valid() )
        return nullptr;
    // The font built above serves here just to learn its database index; when that is already in
    // the list, the new object is dropped and no command is pushed.
    if ( EmbeddedFont* existing = font_by_index(font->custom_font.database_index()) )
        return existing;
    EmbeddedFont* raw = font.get();
    push_command(new command::AddObject<EmbeddedFont>(&fonts->values, std::move(font), fonts->values.size()));
    return raw;
}

EmbeddedFont* Assets::add_font(const CustomFont& custom_font)
{
    if ( !custom_font.is_valid() )
        return nullptr;
    if ( EmbeddedFont* existing = font_by_index(custom_font.database_index()) )
        return existing;
    auto font = std::make_unique<EmbeddedFont>(document(), custom_font);
    EmbeddedFont* raw = font.get();
    push_command(new command::AddObject<EmbeddedFont>(&fonts->values, std::move(font), fonts->values.size()));
    return raw;
}

EmbeddedFont* Assets::font_by_index(int database_index) const
{
    for ( const auto& font : fonts->values )
        if ( font->custom_font.database_index() == database_index )
            return font.get();
    return nullptr;
}

QString Assets::type_name_human() const
{
    return tr("Assets");
}

QIcon Assets::tree_icon() const
{
    return QIcon::fromTheme("folder-stash");
}

QIcon Assets::instance_icon() const
{
    return tree_icon();
}

DocumentNode* Assets::docnode_parent() const
{
    return nullptr;
}

std::vector<DocumentNode*> Assets::lists() const
{
    // Tree methods are const but hand out mutable nodes, so the constness is cast away here, in
    // one place.
    auto self = const_cast<Assets*>(this);
    return {self->colors.get(), self->images.get(), self->gradient_colors.get(), self->gradients.get(), self->compositions.get(), self->fonts.get()};
}

int Assets::docnode_child_count() const
{
    return int(lists().size());
}

DocumentNode* Assets::docnode_child(int index) const
{
    const auto all = lists();
    // There are six lists, so 5 gives the fonts and 6 gives null.
    if ( index < 0 || index >= int(all.size()) )
        return nullptr;
    return all[index];
}

int Assets::docnode_child_index(DocumentNode* child) const
{
    // Searches the same order docnode_child() indexes, so the two are inverses; null or a node
    // that is no list gives -1.
    const auto all = lists();
    for ( int i = 0; i < int(all.size()); i++ )
        if ( all[i] == child )
            return i;
    return -1;
}

} // namespace orvanth::model

#include "moc_assets.cpp"
