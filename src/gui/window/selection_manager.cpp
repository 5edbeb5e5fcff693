#include "gui/window/selection_manager.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>
#include <unordered_set>

#include "gui/orvanth_app.hpp"
#include "io/mime/mime_serializer.hpp"
#include "model/assets/assets.hpp"
#include "model/command/base.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::gui {

namespace {

std::vector<model::DocumentNode*> as_document_nodes(const std::vector<model::VisualNode*>& nodes)
{
    return {nodes.begin(), nodes.end()};
}

/// Whether @p composition shows @p target through its layers, directly or not, or is it.
bool shows(model::Composition* composition, model::Composition* target)
{
    std::unordered_set<model::Composition*> seen;
    std::vector<model::DocumentNode*> stack{composition};
    while ( !stack.empty() )
    {
        model::DocumentNode* node = stack.back();
        stack.pop_back();
        if ( auto comp = qobject_cast<model::Composition*>(node) )
        {
            if ( comp == target )
                return true;
            if ( !seen.insert(comp).second )
                continue;
        }
        else if ( auto layer = qobject_cast<model::PreCompLayer*>(node) )
        {
            if ( auto shown = layer->composition.get() )
                stack.push_back(shown);
            continue;
        }
        for ( int i = 0; i < node->docnode_child_count(); i++ )
            stack.push_back(node->docnode_child(i));
    }
    return false;
}

/// Whether putting @p shape inside @p target would make a composition show itself.
bool makes_cycle(model::DocumentNode* shape, model::Composition* target)
{
    if ( auto layer = qobject_cast<model::PreCompLayer*>(shape) )
        return layer->composition.get() && shows(layer->composition.get(), target);
    for ( int i = 0; i < shape->docnode_child_count(); i++ )
        if ( makes_cycle(shape->docnode_child(i), target) )
            return true;
    return false;
}

/**
 * Re-points references of @p node and everything below it that still name a node of
 * another document to the node of the same uuid in @p target, or to none. The model's
 * transfer keeps a target that its property's test accepts, and a layer that has left
 * its list accepts any composition, so it would go on showing one freed with the
 * pasted document.
 */
void repoint_foreign_references(model::DocumentNode* node, model::Document* target)
{
    for ( model::BaseProperty* property : node->properties() )
    {
        auto reference = dynamic_cast<model::ReferencePropertyBase*>(property);
        if ( !reference )
            continue;
        model::DocumentNode* old = reference->get_ref();
        if ( old && old->document() != target )
            reference->set_ref(target->find_by_uuid(old->uuid.get()));
    }
    for ( int i = 0; i < node->docnode_child_count(); i++ )
        repoint_foreign_references(node->docnode_child(i), target);
}

/**
 * Moves the assets of one list that the target does not hold yet, keeping their uuids.
 * An asset whose uuid the target already holds stays with the source: what refers to it
 * is re-pointed to the target's one when transferred.
 */
template<class List>
void merge_assets(List* source, List* target, model::Document* document, model::Assets* target_assets,
                  std::vector<model::DocumentNode*>& merged, const void* keep = nullptr)
{
    using Asset = std::remove_pointer_t<decltype(source->values[0])>;
    for ( int i = 0; i < source->values.size(); )
    {
        Asset* asset = source->values[i];
        if ( asset == keep || target_assets->docnode_find_by_uuid<model::DocumentNode>(asset->uuid.get()) )
        {
            i++;
            continue;
        }
        std::unique_ptr<Asset> taken = source->values.remove(i);
        taken->transfer(document);
        merged.push_back(taken.get());
        document->push_command(new command::AddObject<Asset>(&target->values, std::move(taken), target->values.size()));
    }
}

} // namespace

SelectionManager::~SelectionManager() = default;

model::ShapeElement* SelectionManager::current_shape() const
{
    return qobject_cast<model::ShapeElement*>(current_document_node());
}

QMenu* SelectionManager::node_menu(model::DocumentNode*, QWidget*)
{
    return nullptr;
}

model::ShapeListProperty* SelectionManager::current_shape_container() const
{
    model::Composition* composition = current_composition();
    model::DocumentNode* node = current_document_node();
    if ( !node )
        return composition ? &composition->shapes : nullptr;
    if ( auto comp = qobject_cast<model::Composition*>(node) )
        return &comp->shapes;
    if ( auto layer = qobject_cast<model::Layer*>(node) )
        return &layer->shapes;
    for ( auto parent = node->docnode_parent(); parent; parent = parent->docnode_parent() )
    {
        if ( auto group = qobject_cast<model::Group*>(parent) )
            return &group->shapes;
        if ( auto comp = qobject_cast<model::Composition*>(parent) )
            return &comp->shapes;
    }
    return composition ? &composition->shapes : nullptr;
}

std::vector<model::VisualNode*> SelectionManager::copy() const
{
    std::vector<model::VisualNode*> nodes = cleaned_selection();
    if ( nodes.empty() )
        return nodes;
    auto data = new QMimeData();
    for ( auto serializer : supported_mimes() )
        serializer->to_mime_data(*data, as_document_nodes(nodes));
    if ( auto app = OrvanthApp::instance() )
        app->set_clipboard_data(data);
    else
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return nodes;
}

void SelectionManager::cut()
{
    delete_shapes_impl(QObject::tr("Cut"), copy());
}

void SelectionManager::delete_selected()
{
    delete_shapes_impl(QObject::tr("Delete"), cleaned_selection());
}

void SelectionManager::delete_shapes_impl(const QString& undo_text, const std::vector<model::VisualNode*>& nodes)
{
    if ( nodes.empty() || !document() )
        return;
    model::Document* doc = document();
    command::UndoMacroGuard guard(undo_text, doc, false);
    model::DocumentNode* current = current_document_node();
    std::vector<model::VisualNode*> removed;
    for ( model::VisualNode* node : nodes )
    {
        auto shape = qobject_cast<model::ShapeElement*>(node);
        if ( !shape || shape->docnode_locked_recursive() || !shape->owner() )
            continue;
        if ( current && current->is_descendant_of(shape) )
            current = shape->docnode_visual_parent();
        removed.push_back(shape);
    }
    if ( removed.empty() )
        return;
    // Out of every view's selection first, so no panel keeps editing a removed style.
    update_selection({}, removed);
    for ( model::VisualNode* node : removed )
    {
        auto shape = static_cast<model::ShapeElement*>(node);
        guard.start();
        doc->push_command(new command::RemoveObject<model::ShapeElement, model::ShapeListProperty>(shape, shape->owner()));
    }
    // The current node never stays on a removed shape.
    if ( auto visual = qobject_cast<model::VisualNode*>(current) )
        set_current_document_node(visual);
}

void SelectionManager::paste()
{
    paste_impl(false);
}

void SelectionManager::paste_as_composition()
{
    paste_impl(true);
}

void SelectionManager::paste_impl(bool as_composition)
{
    // The editor's application object, or the plain one of an embedding program.
    auto app = OrvanthApp::instance();
    const QMimeData* mime = app ? app->get_clipboard_data() : QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if ( !mime )
        return;
    for ( auto serializer : supported_mimes() )
    {
        io::mime::DeserializedData data = serializer->from_mime_data(*mime);
        if ( data.empty() )
            continue;
        paste_document(data.document.get(), QObject::tr("Paste"), as_composition);
        return;
    }
}

void SelectionManager::paste_document(model::Document* source, const QString& undo_text, bool as_composition)
{
    merge_document(source, undo_text, as_composition, nullptr);
}

void SelectionManager::merge_document(model::Document* source, const QString& undo_text, bool as_composition,
                                      model::ShapeListProperty* into)
{
    model::Document* target = document();
    model::Composition* shown = current_composition();
    if ( !source || !target || !shown )
        return;
    model::Assets* from = source->assets();
    model::Assets* to = target->assets();
    model::Composition* holder = from->compositions->values.size() ? from->compositions->values[0] : nullptr;
    bool composition_mode = as_composition || from->compositions->values.size() > 1;

    command::UndoMacroGuard guard(undo_text, target);

    // The composition a new layer is to show must come along even when the open
    // document has one of the same uuid (the open file dropped onto itself): it
    // gets fresh uuids, or the layer would show a composition freed with the source.
    if ( holder && composition_mode && to->docnode_find_by_uuid<model::DocumentNode>(holder->uuid.get()) )
        holder->refresh_uuid();

    std::vector<model::DocumentNode*> merged;
    merge_assets(from->colors.get(), to->colors.get(), target, to, merged);
    merge_assets(from->images.get(), to->images.get(), target, to, merged);
    merge_assets(from->gradient_colors.get(), to->gradient_colors.get(), target, to, merged);
    merge_assets(from->gradients.get(), to->gradients.get(), target, to, merged);
    // Pasted text keeps its fonts.
    merge_assets(from->fonts.get(), to->fonts.get(), target, to, merged);
    merge_assets(from->compositions.get(), to->compositions.get(), target, to, merged,
                 composition_mode ? nullptr : holder);
    // Once all are in: a merged composition may show one merged after it.
    for ( model::DocumentNode* asset : merged )
        repoint_foreign_references(asset, target);

    // Taking an asset out of the source's list cleared what referred to it, and its
    // arrival in the target's could not point nodes still in the source at it: once they
    // are all in, the image nodes, fills, gradients and layers get their assets back.
    auto reattach = [&merged] {
        for ( model::DocumentNode* asset : merged )
            asset->attach();
    };
    if ( !holder )
        return reattach();

    std::vector<model::VisualNode*> created;
    model::ShapeListProperty* container = into ? into : current_shape_container();
    bool refused = false;
    if ( !composition_mode )
    {
        int position = container->size();
        while ( holder->shapes.size() > 0 )
        {
            std::unique_ptr<model::ShapeElement> shape = holder->shapes.remove(0);
            shape->clear_owner();
            shape->refresh_uuid();
            shape->transfer(target);
            repoint_foreign_references(shape.get(), target);
            // A layer showing the composition it is pasted into, or one that shows it, would never finish drawing.
            if ( makes_cycle(shape.get(), shown) )
            {
                refused = true;
                continue;
            }
            created.push_back(shape.get());
            model::ShapeElement* raw = shape.get();
            target->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
                container, std::move(shape), position++));
            raw->recursive_rename();
        }
    }

    reattach();

    for ( const auto& pending : source->pending_assets() )
        target->add_pending_asset(pending);

    if ( composition_mode )
    {
        if ( shows(holder, shown) )
            refused = true;
        else if ( !into )
            created.push_back(layer_new_comp(holder));
        else
        {
            std::unique_ptr<model::PreCompLayer> layer = make_precomp_layer(holder);
            target->set_best_name(layer.get(), layer->name.get());
            created.push_back(layer.get());
            target->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
                into, std::move(layer), into->size()));
        }
    }

    if ( refused )
        QMetaObject::invokeMethod(as_widget(), "warning", Q_ARG(QString,
            QObject::tr("A composition cannot show itself: the layers that would have done so were left out")),
            Q_ARG(QString, QString()));

    set_selection(created);
}

model::PreCompLayer* SelectionManager::layer_new_comp(model::Composition* comp)
{
    return static_cast<model::PreCompLayer*>(layer_new_impl(make_precomp_layer(comp)));
}

std::unique_ptr<model::PreCompLayer> SelectionManager::make_precomp_layer(model::Composition* comp) const
{
    auto layer = std::make_unique<model::PreCompLayer>(document());
    layer->composition.set_ref(comp);
    layer->name.set(comp->name.get());
    layer->size.set(QSizeF(comp->width.get(), comp->height.get()));
    if ( model::Composition* shown = current_composition() )
    {
        QPointF centre(shown->width.get() / 2.0, shown->height.get() / 2.0);
        layer->transform->anchor_point.set(centre);
        layer->transform->position.set(centre);
    }
    return layer;
}

model::ShapeElement* SelectionManager::layer_new_impl(std::unique_ptr<model::ShapeElement> element)
{
    model::Document* doc = document();
    model::ShapeListProperty* container = current_shape_container();
    if ( !doc || !container )
        return nullptr;
    if ( element->name.get().isEmpty() )
        doc->set_best_name(element.get(), QString());
    model::DocumentNode* current = current_document_node();
    element->set_time(current ? current->time() : doc->current_time());
    int position = -1;
    if ( auto shape = qobject_cast<model::ShapeElement*>(current) )
    {
        int index = container->position_of(shape);
        if ( index >= 0 )
            position = index + 1;
    }
    model::ShapeElement* raw = element.get();
    doc->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
        container, std::move(element), position));
    set_current_document_node(raw);
    return raw;
}

} // namespace orvanth::gui
