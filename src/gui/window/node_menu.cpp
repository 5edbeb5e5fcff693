/*
 * Builds the context menu of a document node: the constructor narrows the node's type by casts and
 * hands it to helpers that each add the actions of one kind of node. Labels, check marks and
 * enabled states are read while the menu is built, whereas the edits run later, in lambdas that
 * hold plain pointers to the node. Edits go through undoable sets and pushed commands, and an edit
 * of several steps is held together by a macro guard. Converting and decomposing share one order:
 * build the replacement outside the document, insert it beside the original, then remove the
 * original.
 */
#include "gui/window/node_menu.hpp"

#include <QActionGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QTemporaryFile>

#include "gui/dialogs/shape_parent_dialog.hpp"
#include "gui/window/canvas_place.hpp"
#include "gui/window/local_time.hpp"
#include "gui/window/orvanth_window.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/property_commands.hpp"
#include "model/command/stretch_time.hpp"
#include "model/command/structure_commands.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::gui {

namespace {

using model::ShapeListProperty;

QIcon theme(const char* name)
{
    return QIcon::fromTheme(QString::fromLatin1(name));
}

void togglable_action(QMenu* menu, model::BaseProperty* property, const char* icon_name, const QString& text)
{
    QAction* action = menu->addAction(theme(icon_name), text);
    action->setCheckable(true);
    // Set before the connection is made, so showing the present value does not itself push an undo
    // step.
    action->setChecked(property->value().toBool());
    QObject::connect(action, &QAction::toggled, menu, [property](bool checked) {
        property->set_undoable(checked, true);
    });
}

// Adds one reorder entry. MoveDown divides the codes: MoveBottom is picked out first, then a code
// below MoveDown is labelled as the move to the top and one above it as raising.
void move_action(QMenu* menu, model::ShapeElement* shape, int position_code)
{
    QString text;
    const char* icon = nullptr;
    if ( position_code == command::ReorderCommand::MoveBottom )
        text = NodeMenu::tr("Move to Bottom"), icon = "layer-bottom";
    else if ( position_code < command::ReorderCommand::MoveDown )
        text = NodeMenu::tr("Move to Top"), icon = "layer-top";
    else if ( position_code == command::ReorderCommand::MoveDown )
        text = NodeMenu::tr("Lower"), icon = "layer-lower";
    else
        text = NodeMenu::tr("Raise"), icon = "layer-raise";
    QAction* action = menu->addAction(theme(icon), text);
    // A scratch copy for resolve_position, whose answer only decides whether the entry is enabled.
    // The lambda keeps the original code, so the move is worked out afresh from where the shape
    // stands when the entry is chosen.
    int resolved = position_code;
    action->setEnabled(command::ReorderCommand::resolve_position(shape, resolved));
    QObject::connect(action, &QAction::triggered, menu, [shape, position_code] {
        auto command = std::make_unique<command::ReorderCommand>(shape, position_code);
        if ( command->has_action() )
            shape->push_command(command.release());
    });
}

/// Group to layer or back: the same values, children and place, one undo step; what named the old one names the new.
template<class Target>
void convert_group_type(model::Group* source, ShapeListProperty* list, bool mask)
{
    model::Document* document = source->document();
    auto owned = std::make_unique<Target>(document);
    Target* target = owned.get();
    // Values are matched by property name over the target's properties. What only the source type
    // has is dropped, as a layer's frame range is when it becomes a group, and what only the
    // target has keeps its default.
    for ( model::BaseProperty* property : target->properties() )
    {
        // The uuid stays the target's own, since both nodes are in the document for a while, and
        // the children are moved by commands further down instead of being copied.
        if ( property->name() == QLatin1String("uuid") || property->name() == QLatin1String("shapes") )
            continue;
        if ( auto from = source->get_property(property->name()) )
            property->assign_from(from);
    }
    if constexpr ( std::is_same_v<Target, model::Layer> )
    {
        // A plain group has no frame range to copy, so the new layer takes the whole range of its
        // composition and stays visible on the same frames.
        if ( !qobject_cast<model::Layer*>(source) )
            if ( auto comp = source->owner_composition() )
            {
                target->animation->first_frame.set(comp->animation->first_frame.get());
                target->animation->last_frame.set(comp->animation->last_frame.get());
            }
    }
    command::UndoMacroGuard guard(NodeMenu::tr("Convert %1 to %2").arg(source->name.get(), target->type_name_human()),
                                  document);
    // The target takes the source's index and pushes the source up by one: from index 4 the source
    // goes to 5, and removing it leaves the target at 4. A source that is not found in the list
    // gets its replacement at the end.
    int index = list->position_of(source);
    document->push_command(new command::AddObject<model::ShapeElement, ShapeListProperty>(
        list, std::move(owned), index < 0 ? list->size() : index));
    // Listed first because each MoveObject takes a child out of source->shapes, which would upset
    // a loop running over that list.
    std::vector<model::ShapeElement*> children;
    for ( const auto& child : source->shapes )
        children.push_back(child.get());
    // The index i is the place in the target's list, so the children arrive in the order they had.
    for ( int i = 0; i < int(children.size()); i++ )
        document->push_command(new command::MoveObject(children[i], &source->shapes, &target->shapes, i));
    // While the source is still in the document, so undoing brings the references back to it.
    repoint_users({{source, target}});
    document->push_command(new command::RemoveObject<model::ShapeElement, ShapeListProperty>(source, list));
    if constexpr ( std::is_same_v<Target, model::Layer> )
        if ( mask )
            target->mask->mask.set_undoable(QVariant::fromValue(model::MaskSettings::Alpha), true);
}

// The position goes to the anchor point and not to zero, because only equal values cancel out.
// With the anchor at x = 256, a point at x = 10 is drawn at 10 - 256 + 256 = 10, while a position
// of 0 would draw it at -246.
void reset_transform(model::Document* document, model::Transform* transform)
{
    command::UndoMacroGuard guard(NodeMenu::tr("Reset Transform"), document);
    transform->position.set_undoable(transform->anchor_point.get(), true);
    transform->scale.set_undoable(QVector2D(1, 1), true);
    transform->rotation.set_undoable(0.f, true);
}

template<class T>
void add_child_action(QMenu* menu, model::Group* group)
{
    // The action is also the context object, so the connection ends with the menu entry. The group
    // is a plain pointer and has to be alive when the entry is chosen.
    QAction* action = menu->addAction(T::static_tree_icon(), T::static_type_name_human());
    QObject::connect(action, &QAction::triggered, action, [group] {
        auto child = std::make_unique<T>(group->document());
        group->document()->set_best_name(child.get(), QString());
        // Index 0 is the bottom of the list. A fill or stroke styles the shapes that come after
        // it, so there it reaches every shape already in the group.
        group->push_command(new command::AddObject<model::ShapeElement, ShapeListProperty>(
            &group->shapes, std::move(child), 0));
    }, Qt::DirectConnection);
}

// Builds a submenu with one checkable entry per valid target of a reference property. A null
// target becomes the "None" entry, and choosing it clears the reference, since the entry's data is
// what gets set.
QMenu* menu_ref_property(const QIcon& icon, const QString& text, QMenu* parent, model::ReferencePropertyBase* property)
{
    auto menu = new QMenu(text, parent);
    menu->setIcon(icon);
    // An action group is exclusive by default, so checking one entry unchecks the one before it.
    auto group = new QActionGroup(parent);
    model::DocumentNode* current = property->get_ref();
    for ( model::DocumentNode* option : property->valid_targets() )
    {
        QAction* action = option ? menu->addAction(option->instance_icon(), option->object_name())
                                 : menu->addAction(theme("edit-none"), NodeMenu::tr("None"));
        action->setCheckable(true);
        action->setChecked(option == current);
        action->setData(QVariant::fromValue(option));
        group->addAction(action);
    }
    auto layer = qobject_cast<model::Layer*>(property->object());
    // Compares addresses, not names: just the layer's own parent property needs the place-keeping
    // branch, and other references are set directly as one undo step.
    const bool layer_parent = layer && property == &layer->parent;
    QObject::connect(menu, &QMenu::triggered, parent, [property, layer, layer_parent](QAction* action) {
        if ( !layer_parent )
        {
            property->set_undoable(action->data(), true);
            return;
        }
        // A layer that follows another parent keeps its place on the canvas.
        PlaceKeeper keeper;
        // Measured against the new parent before the reference changes, because the present place
        // can no longer be read afterwards. For "None" the cast gives null, meaning no parent.
        keeper.keep_for_parent(layer, qobject_cast<model::Layer*>(action->data().value<model::DocumentNode*>()));
        // The macro is opened only when there are corrections to join to the change; a lone set is
        // a step by itself.
        command::UndoMacroGuard guard(QObject::tr("Update %1").arg(property->name()), layer->document(), !keeper.empty());
        property->set_undoable(action->data(), true);
        keeper.apply(layer->document());
    });
    return menu;
}

/**
 * A local image file that shows the bitmap, for another program to open: the linked
 * file when it is one that decodes as an image and is named like one, else the
 * embedded bytes written to a temporary image file. A file name from an opened or
 * pasted document must never make the desktop run a program.
 */
QString external_image_file(model::Bitmap* bitmap)
{
    const auto formats = QImageReader::supportedImageFormats();
    if ( !bitmap->embedded() )
    {
        QFileInfo info = bitmap->file_info();
        // The suffix is lowercased to match the format list, so "photo.PNG" is looked up as "png".
        // A linked file that fails here gives an empty string, which the caller reports as a
        // warning.
        if ( !info.isFile() || !formats.contains(info.suffix().toLower().toLatin1()) )
            return {};
        // The name alone is not enough: the reader must also recognise the content as an image.
        QImageReader reader(info.absoluteFilePath());
        return reader.canRead() ? info.absoluteFilePath() : QString();
    }
    QImage image = bitmap->get_image();
    if ( image.isNull() )
        return {};
    // QTemporaryFile replaces the XXXXXX part with characters that make the name unique, and
    // fileName gives the real path once the file is open.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("orvanth-XXXXXX.png")));
    // The file has to outlast this object, because the other program opens it after the function
    // has returned.
    file.setAutoRemove(false);
    if ( !file.open() || !image.save(&file, "PNG") )
        return {};
    return file.fileName();
}

// Serves both a bitmap asset, where image is null, and an image shape, where bitmap is null if no
// picture is set. The first two entries need a bitmap and are disabled without one, which is what
// lets their lambdas use the pointer unchecked.
void actions_bitmap(QMenu* menu, OrvanthWindow* window, model::Bitmap* bitmap, model::Image* image)
{
    QAction* embed = menu->addAction(theme("mail-attachment-symbolic"), NodeMenu::tr("Embed"));
    embed->setEnabled(bitmap && !bitmap->embedded());
    QObject::connect(embed, &QAction::triggered, menu, [bitmap] { bitmap->embed(true); });

    QAction* open = menu->addAction(theme("editimage"), NodeMenu::tr("Open with External Application"));
    open->setEnabled(bitmap);
    QObject::connect(open, &QAction::triggered, menu, [bitmap, window] {
        QString file = external_image_file(bitmap);
        if ( file.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)) )
            window->warning(NodeMenu::tr("Could not find suitable application, check your system settings."));
    });

    QAction* from_file = menu->addAction(theme("document-open"), NodeMenu::tr("From File..."));
    QObject::connect(from_file, &QAction::triggered, menu, [bitmap, image, window] {
        QString folder = bitmap ? bitmap->file_info().absolutePath() : QString();
        QString path = window->get_open_image_file(NodeMenu::tr("Update Image"), folder);
        if ( path.isEmpty() )
            return;
        // The picture is decoded once before anything is changed, so a file that cannot be read
        // leaves the document and the undo history as they were.
        QImageReader reader(path);
        if ( model::Bitmap::read_picture(reader).isNull() )
        {
            window->warning(NodeMenu::tr("Could not load the image"));
            return;
        }
        command::UndoMacroGuard guard(NodeMenu::tr("Update Image"), window->document());
        if ( bitmap )
        {
            // The embedded bytes are cleared together with the change of file name, so the bitmap
            // does not keep the old picture's data; one undo brings both back.
            bitmap->data.set_undoable(QByteArray(), true);
            bitmap->filename.set_undoable(path, true);
        }
        else if ( image )
        {
            // An image without a bitmap first gets a new asset and then a reference to it. If no
            // asset comes back, the image is left alone.
            if ( auto added = window->document()->assets()->add_image_file(path, false) )
                image->image.set_undoable(QVariant::fromValue(added), true);
        }
    });
}

// Covers plain groups and layers alike, since a layer is also a group. The shared entries come
// first, then those that depend on which of the two it is.
void actions_group(QMenu* menu, OrvanthWindow* window, model::Group* group)
{
    QMenu* add = menu->addMenu(theme("list-add"), NodeMenu::tr("Add"));
    add_child_action<model::Fill>(add, group);
    add_child_action<model::Stroke>(add, group);
    add->addSeparator();
    add_child_action<model::Trim>(add, group);
    add_child_action<model::Repeater>(add, group);
    add_child_action<model::InflateDeflate>(add, group);
    add_child_action<model::RoundCorners>(add, group);
    add_child_action<model::OffsetPath>(add, group);
    add_child_action<model::ZigZag>(add, group);
    menu->addSeparator();

    QObject::connect(menu->addAction(theme("transform-move"), NodeMenu::tr("Reset Transform")), &QAction::triggered,
                     menu, [group] { reset_transform(group->document(), group->transform.get()); });
    togglable_action(menu, &group->auto_orient, "path-reverse", NodeMenu::tr("Auto Orient"));

    // The list that holds the group. Converting swaps nodes inside this list, so those entries are
    // disabled when it is null.
    auto list = group->owner();
    if ( auto layer = qobject_cast<model::Layer*>(group) )
    {
        QObject::connect(menu->addAction(theme("timeline-use-zone-on"), NodeMenu::tr("Span All Frames")),
                         &QAction::triggered, menu, [layer] {
            // Looked up when the entry is chosen, so the range is the composition's at that
            // moment, not the one it had when the menu opened.
            auto comp = layer->owner_composition();
            if ( !comp )
                return;
            command::UndoMacroGuard guard(NodeMenu::tr("Span All Frames"), layer->document());
            layer->animation->first_frame.set_undoable(comp->animation->first_frame.get(), true);
            layer->animation->last_frame.set_undoable(comp->animation->last_frame.get(), true);
        });
        menu->addSeparator();
        menu->addMenu(menu_ref_property(theme("go-parent-folder"), NodeMenu::tr("Parent"), menu, &layer->parent));
        QAction* to_group = menu->addAction(theme("object-group"), NodeMenu::tr("Convert to Group"));
        to_group->setEnabled(list);
        QObject::connect(to_group, &QAction::triggered, menu, [layer, list] {
            convert_group_type<model::Group>(layer, list, false);
        });
        QObject::connect(menu->addAction(theme("component"), NodeMenu::tr("Precompose")), &QAction::triggered,
                         menu, [window, layer] { window->shape_to_composition(layer); });
        // Read once for both the label and the action, so that the entry does what its text says.
        bool masked = layer->mask->has_mask();
        QAction* mask = menu->addAction(theme("path-mask-edit"), masked ? NodeMenu::tr("Remove Mask") : NodeMenu::tr("Convert to Mask"));
        QObject::connect(mask, &QAction::triggered, menu, [layer, masked] {
            layer->mask->mask.set_undoable(QVariant::fromValue(masked ? model::MaskSettings::NoMask : model::MaskSettings::Alpha), true);
        });
    }
    else
    {
        menu->addSeparator();
        // Both entries turn the group into a layer; the mask one also switches the new layer's
        // mask to Alpha within the same undo step.
        for ( bool mask : {false, true} )
        {
            QAction* action = menu->addAction(theme(mask ? "path-mask-edit" : "folder"),
                                              mask ? NodeMenu::tr("Convert to Mask") : NodeMenu::tr("Convert to Layer"));
            action->setEnabled(list);
            QObject::connect(action, &QAction::triggered, menu, [group, list, mask] {
                convert_group_type<model::Layer>(group, list, mask);
            });
        }
    }
    QObject::connect(menu->addAction(theme("object-to-path"), NodeMenu::tr("Convert to Path")), &QAction::triggered,
                     menu, [window, group] { window->convert_to_path(group); });
}

void actions_image(QMenu* menu, OrvanthWindow* window, model::Image* image)
{
    QObject::connect(menu->addAction(theme("transform-move"), NodeMenu::tr("Reset Transform")), &QAction::triggered,
                     menu, [image] { reset_transform(image->document(), image->transform.get()); });
    menu->addSeparator();
    menu->addMenu(menu_ref_property(theme("folder-pictures"), NodeMenu::tr("Image"), menu, &image->image));
    // The bitmap is the one set when the menu is built, and may be null.
    actions_bitmap(menu, window, image->image.get(), image);
    QObject::connect(menu->addAction(theme("bitmap-trace"), NodeMenu::tr("Trace Bitmap...")), &QAction::triggered,
                     menu, [window, image] { window->trace_dialog(image); });
}

/**
 * Replaces a precomposition layer by copies of what its composition shows, inside a
 * layer that keeps the precomposition's transform, opacity and place, so the picture
 * stays; references among the copies follow the copies.
 */
void decompose(model::PreCompLayer* layer)
{
    model::Document* document = layer->document();
    command::UndoMacroGuard guard(NodeMenu::tr("Decompose"), document);
    ShapeListProperty* list = layer->owner();
    model::Composition* comp = layer->composition.get();
    if ( comp && list )
    {
        // The holder is filled before it enters the document, so plain sets are enough and the
        // undo step needs only the command that adds it.
        auto holder = std::make_unique<model::Layer>(document);
        holder->name.set(layer->name.get());
        holder->transform->assign_from(layer->transform.get());
        holder->opacity.assign_from(&layer->opacity);
        // The precomposition fades by its own time, the holder by the one around it.
        move_to_parent_time(&holder->opacity, *layer->timing.get());
        // Shown over the frames the precomposition was: those of the composition holding it.
        if ( auto owner = layer->owner_composition() )
        {
            holder->animation->first_frame.set(owner->animation->first_frame.get());
            holder->animation->last_frame.set(owner->animation->last_frame.get());
        }
        // Pairs each original with its copy for the re-pointing below. The timing moves each
        // copy's keyframes too: with a stretch of 2 and a start time of 10, a keyframe at local
        // frame 5 goes to 5 × 2 = 10 and then to 10 + 10 = 20.
        std::vector<std::pair<model::DocumentNode*, model::DocumentNode*>> copies;
        for ( const auto& shape : comp->shapes )
        {
            auto clone = std::unique_ptr<model::ShapeElement>(static_cast<model::ShapeElement*>(shape->clone().release()));
            // The originals may stay in the document, so a copy must not go on sharing their
            // identifiers.
            clone->refresh_uuid();
            // The copies play at the frames the precomposition's stretch and start time showed them.
            move_to_parent_time(clone.get(), *layer->timing.get());
            // Recorded while clone still owns the node; the insert below moves it into the holder,
            // and the plain pointer stays good because the holder keeps it.
            copies.emplace_back(shape.get(), clone.get());
            holder->shapes.insert(std::move(clone));
        }
        // Parent links between the copies point at the copies, not at the originals.
        for ( const auto& [original, copy] : copies )
            for ( model::BaseProperty* property : copy->properties() )
                if ( auto reference = dynamic_cast<model::ReferencePropertyBase*>(property) )
                    for ( const auto& [other_original, other_copy] : copies )
                        if ( reference->get_ref() == other_original )
                            reference->set_ref(other_copy);
        // The holder is brought to the time of the object around it, so it shows the right frame
        // from the start.
        if ( model::Object* around = list->object() )
            holder->set_time(around->time());
        // Inserted just after the layer, so removing the layer brings the holder to its index: a
        // layer at 2 puts the holder at 3, which then drops to 2.
        int index = list->position_of(layer);
        document->push_command(new command::AddObject<model::ShapeElement, ShapeListProperty>(
            list, std::move(holder), index + 1));
    }
    if ( list )
        document->push_command(new command::RemoveObject<model::ShapeElement, ShapeListProperty>(layer, list));
    // Asked after the layer has been removed, so its own reference does not count. A composition
    // still used by another layer stays in the assets.
    if ( comp && !comp->has_users() )
        document->push_command(new command::RemoveObject<model::Composition>(comp, &document->assets()->compositions->values));
}

void actions_precomp(QMenu* menu, OrvanthWindow* window, model::PreCompLayer* layer)
{
    QObject::connect(menu->addAction(theme("transform-move"), NodeMenu::tr("Reset Transform")), &QAction::triggered,
                     menu, [layer] { reset_transform(layer->document(), layer->transform.get()); });
    menu->addSeparator();
    menu->addMenu(menu_ref_property(theme("component"), NodeMenu::tr("Composition"), menu, &layer->composition));
    QObject::connect(menu->addAction(theme("edit-rename"), NodeMenu::tr("Rename from Composition")),
                     &QAction::triggered, menu, [layer] {
        // The layer may have no composition set, and then its name is kept.
        if ( auto comp = layer->composition.get() )
            layer->name.set_undoable(comp->object_name(), true);
    });
    QAction* decompose_action = menu->addAction(theme("archive-extract"), NodeMenu::tr("Decompose"));
    QObject::connect(decompose_action, &QAction::triggered, menu, [layer] { decompose(layer); });
    // Copies can take a start time and stretch, not a remapped time.
    if ( layer->remaps_time.get() )
    {
        decompose_action->setEnabled(false);
        decompose_action->setToolTip(NodeMenu::tr("A layer that remaps time cannot be decomposed"));
    }
    Q_UNUSED(window);
}

void actions_text(QMenu* menu, model::TextShape* text)
{
    QAction* action = menu->addAction(theme("text-remove-from-path"), NodeMenu::tr("Remove from Path"));
    action->setEnabled(text->path.get());
    // An invalid QVariant clears the reference. The text shape is the context object, so the
    // connection ends if the shape is destroyed before the menu.
    QObject::connect(action, &QAction::triggered, text, [text] { text->path.set_undoable(QVariant(), true); });
}

// Adds the entries shared by all shapes, ahead of those for the particular type. Reordering,
// moving and duplicating push their commands through the shape or its document, while deletion
// goes through the window.
void actions_shape(QMenu* menu, OrvanthWindow* window, model::ShapeElement* shape)
{
    QObject::connect(menu->addAction(theme("edit-delete-remove"), NodeMenu::tr("Delete")), &QAction::triggered, menu,
                     [window, shape] {
        // Like Delete on the selection: locks hold, and nothing stays current or edited on it.
        window->delete_shapes_impl(NodeMenu::tr("Remove %1").arg(shape->object_name()), {shape});
    });
    QObject::connect(menu->addAction(theme("edit-duplicate"), NodeMenu::tr("Duplicate")), &QAction::triggered, menu,
                     [window, shape] {
        auto command = command::duplicate_shape(shape);
        if ( !command )
            return;
        // Kept because the push takes ownership, and the new copy still has to be made current.
        auto raw = command.get();
        shape->push_command(command.release());
        window->set_current_document_node(raw->object_ptr());
    });
    menu->addSeparator();
    for ( int code : {command::ReorderCommand::MoveTop, command::ReorderCommand::MoveUp,
                      command::ReorderCommand::MoveDown, command::ReorderCommand::MoveBottom} )
        move_action(menu, shape, code);
    QObject::connect(menu->addAction(theme("selection-move-to-layer-above"), NodeMenu::tr("Move to...")),
                     &QAction::triggered, menu, [window, shape] {
        ShapeParentDialog dialog(window->model(), window);
        dialog.set_moved({shape});
        // Null when no target was picked, in which case nothing is changed.
        ShapeListProperty* target = dialog.get_shape_parent();
        // Not into its own list, nor into itself: the tree would hold a loop.
        if ( !target || target == shape->owner() || !shape->owner() )
            return;
        if ( auto owner = qobject_cast<model::DocumentNode*>(target->object()); owner && owner->is_descendant_of(shape) )
            return;
        PlaceKeeper keeper;
        // The place on the canvas is measured against the target list while the shape is still in
        // its old one; apply then corrects it once the move is done.
        keeper.keep(shape, target);
        model::Document* document = shape->document();
        command::UndoMacroGuard guard(QObject::tr("Move Object"), document, !keeper.empty());
        // The size is the index just past the last entry, so the shape lands at the end of the
        // target list: with three shapes there it goes in at index 3.
        document->push_command(new command::MoveObject(shape, shape->owner(), target, target->size()));
        keeper.apply(document);
    });
    menu->addSeparator();
}

} // namespace

// The entries keep plain pointers to the node and the window, so both must outlive the menu. The
// inner casts go from group to image to precomposition, and a layer is caught by the group test;
// other shapes share the last branch, where text gets one entry more.
NodeMenu::NodeMenu(model::DocumentNode* node, gui::OrvanthWindow* window, QWidget* parent) : QMenu(parent)
{
    setTitle(node->object_name());
    setIcon(node->tree_icon());
    addSection(node->tree_icon(), node->object_name());

    if ( auto visual = qobject_cast<model::VisualNode*>(node) )
    {
        togglable_action(this, &visual->visible, "view-visible", tr("Visible"));
        togglable_action(this, &visual->locked, "object-locked", tr("Locked"));
        addSeparator();
        if ( auto shape = qobject_cast<model::ShapeElement*>(node) )
        {
            actions_shape(this, window, shape);
            if ( auto group = qobject_cast<model::Group*>(shape) )
                actions_group(this, window, group);
            else if ( auto image = qobject_cast<model::Image*>(shape) )
                actions_image(this, window, image);
            else if ( auto precomp = qobject_cast<model::PreCompLayer*>(shape) )
                actions_precomp(this, window, precomp);
            else
            {
                if ( auto text = qobject_cast<model::TextShape*>(shape) )
                    actions_text(this, text);
                addSeparator();
                QObject::connect(addAction(theme("object-to-path"), tr("Convert to Path")), &QAction::triggered, this,
                                 [window, shape] { window->convert_to_path(shape); });
            }
        }
        else if ( qobject_cast<model::Composition*>(node) )
        {
            addMenu(window->create_layer_menu());
        }
    }
    else if ( auto bitmap = qobject_cast<model::Bitmap*>(node) )
    {
        // There is no image shape here, so "From File..." changes the bitmap itself, and with it
        // what is shown wherever the bitmap is used.
        actions_bitmap(this, window, bitmap, nullptr);
    }

    addSeparator();
    QObject::connect(addAction(theme("speedometer"), tr("Change speed")), &QAction::triggered, this,
                     [node, parent] {
        bool ok = false;
        // The lower limit of 0.001 keeps the division below away from zero. Cancelling leaves ok
        // false, which is the only way to tell it from accepting the default of 1.
        double speed = QInputDialog::getDouble(parent, tr("Stretch time"), tr("Speed Multiplier"), 1, 0.001, 999, 3, &ok);
        if ( !ok )
            return;
        // A speed becomes its inverse as a time factor: at speed 2 the factor is 0.5 and a
        // keyframe at frame 60 moves to 30, while at speed 0.5 it moves to 120.
        node->push_command(new command::StretchTimeCommand<model::DocumentNode>(
            QObject::tr("Stretch Time"), node, 1 / speed));
    });
}

} // namespace orvanth::gui
