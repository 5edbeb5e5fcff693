// Adding a picture file as an image layer, and removing the assets nothing uses.

#include <QFileInfo>

#include "app/settings/settings.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::gui {

namespace {

/// Removes the unused assets of @p list, staying on an index whose asset went; the count removed.
/// The step opens at the first removal, so a document with nothing to clean gains no empty step.
template<class List>
int remove_unused(List& list, command::UndoMacroGuard& guard)
{
    int removed = 0;
    for ( int index = 0; index < list.values.size(); )
    {
        auto asset = list.values[index];
        if ( !asset->has_users() )
            guard.start();
        if ( asset->remove_if_unused(true) )
            removed++;
        else
            index++;
    }
    return removed;
}

} // namespace

void OrvanthWindow::Private::import_image()
{
    model::Composition* comp = current_composition();
    if ( !current_document || !comp )
        return;
    const QString group = QStringLiteral("open_save");
    QString folder = app::settings::get<QString>(group, QStringLiteral("import_path"), {});
    if ( folder.isEmpty() )
        folder = QFileInfo(current_document->io_options().filename).absolutePath();

    const QString title = gui::OrvanthWindow::tr("Import Image");
    QString file = parent->get_open_image_file(title, folder);
    if ( file.isEmpty() )
        return;
    app::settings::set(group, QStringLiteral("import_path"), QFileInfo(file).absolutePath());

    model::Document* document = current_document.get();
    // Linked, not embedded: the bitmap reads the file named.
    auto bitmap = std::make_unique<model::Bitmap>(document);
    bitmap->filename.set(file);
    const QImage picture = bitmap->get_image();
    if ( picture.isNull() )
    {
        show_warning(title, gui::OrvanthWindow::tr("Could not import image"), app::log::Warning);
        return;
    }

    command::UndoMacroGuard guard(title, document);
    model::Bitmap* raw_bitmap = bitmap.get();
    auto& images = document->assets()->images->values;
    document->push_command(
        new command::AddObject<model::Bitmap>(&images, std::move(bitmap), images.size(), nullptr, title));

    auto image = std::make_unique<model::Image>(document);
    image->image.set_ref(raw_bitmap);
    // The anchor at the centre, where the position puts it: the picture covers (0, 0) to its size.
    const QPointF centre(picture.width() / 2.0, picture.height() / 2.0);
    image->transform->anchor_point.set(centre);
    image->transform->position.set(centre);
    image->name.set(QFileInfo(file).baseName());
    model::Image* raw_image = image.get();
    document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
        &comp->shapes, std::move(image), comp->shapes.size(), nullptr, title));
    set_current_document_node(raw_image);
}

void OrvanthWindow::Private::cleanup_document()
{
    if ( !current_document )
        return;
    model::Document* document = current_document.get();
    model::Assets* assets = document->assets();
    int removed = 0;
    {
        // Gradients first: the colour stops that only they used go in the same run.
        command::UndoMacroGuard guard(gui::OrvanthWindow::tr("Cleanup Document"), document, false);
        removed += remove_unused(*assets->gradients.get(), guard);
        removed += remove_unused(*assets->gradient_colors.get(), guard);
        removed += remove_unused(*assets->colors.get(), guard);
        removed += remove_unused(*assets->images.get(), guard);
    }
    status_message(gui::OrvanthWindow::tr("Removed %1 assets").arg(removed), 0);
}

} // namespace orvanth::gui
