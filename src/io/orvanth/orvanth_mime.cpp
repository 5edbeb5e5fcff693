/*
 * Turns copied nodes into a JSON array, and such an array back into a small document. Writing
 * first walks the references of the copied nodes, so that what they refer to goes into the same
 * array, ahead of them. Reading builds an object from the type name in each element, hands it to
 * the list that suits its class and then loads its properties. One import state serves the whole
 * array, and its resolve() comes after the last element.
 */
#include "io/orvanth/orvanth_mime.hpp"

#include <map>
#include <set>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include "app/log/log.hpp"
#include "io/json_text.hpp"
#include "io/orvanth/import_state.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/property/reference_property_base.hpp"
#include "model/shapes/shape_element.hpp"
#include "model/visitor.hpp"

namespace orvanth::io::orvanth {

namespace {

/// Collects the nodes that the copied ones refer to, outside the copied set.
class GetDeps : public model::Visitor
{
public:
    explicit GetDeps(const std::vector<model::DocumentNode*>& nodes) : handled(nodes.begin(), nodes.end()) {}

    /// By braced uuid text.
    std::map<QString, model::DocumentNode*> dependencies;

protected:
    void on_visit(model::DocumentNode* node) override { examine(node); }

private:
    /// A referenced node's own references are followed; its children are not.
    void examine(model::Object* object)
    {
        for ( model::BaseProperty* property : object->properties() )
        {
            // A parent belongs to the layer's place in its composition, not to what it draws.
            if ( property->traits().type != model::PropertyTraits::ObjectReference ||
                 property->name() == QLatin1String("parent") )
                continue;
            // The trait type tested above is what makes this unchecked cast valid.
            model::DocumentNode* referenced = static_cast<model::ReferencePropertyBase*>(property)->get_ref();
            // The insertion comes before the recursion, so two nodes that refer to each other do
            // not recurse for ever.
            if ( !referenced || !handled.insert(referenced).second )
                continue;
            dependencies[referenced->uuid.get().toString()] = referenced;
            examine(referenced);
        }
    }

    // Starts as the copied nodes, so a reference from one copied node to another adds no
    // dependency and the node is not written twice.
    std::set<model::DocumentNode*> handled;
};

// Passes ownership of the object to the list. The cast is unchecked, so the caller must have
// tested the class first.
template<class T, class List>
T* place(List& list, model::Object* object)
{
    return list.insert(std::unique_ptr<T>(static_cast<T*>(object)));
}

} // namespace

QString OrvanthMime::name() const
{
    return QCoreApplication::translate("OrvanthMime", "Orvanth Animation");
}

QJsonDocument OrvanthMime::serialize_json(const std::vector<model::DocumentNode*>& nodes)
{
    GetDeps deps(nodes);
    QJsonArray copied;
    // One visitor serves all the nodes, so a node that two of them refer to is written once.
    for ( model::DocumentNode* node : nodes )
    {
        deps.visit(node, false);
        copied.push_back(OrvanthFormat::to_json(node));
    }

    QJsonArray array;
    for ( auto it = deps.dependencies.rbegin(); it != deps.dependencies.rend(); ++it )
        array.push_back(OrvanthFormat::to_json(it->second));
    for ( const QJsonValue& value : copied )
        array.push_back(value);
    return QJsonDocument(array);
}

QByteArray OrvanthMime::serialize(const std::vector<model::DocumentNode*>& nodes) const
{
    return serialize_json(nodes).toJson(QJsonDocument::Compact);
}

mime::DeserializedData OrvanthMime::deserialize(const QByteArray& data) const
{
    const auto json = parse_json_text(data, JsonTopLevel::Array, [this](const QString& text) { message(text); });
    if ( !json )
        return {};

    mime::DeserializedData output;
    output.initialize_data();
    model::Document* document = output.document.get();
    model::Assets* assets = document->assets();
    // The array holds only objects and no version number, so its contents are taken to be in the
    // current layout.
    detail::ImportState state(nullptr, document, OrvanthFormat::format_version);

    for ( const QJsonValue& element : json->array() )
    {
        if ( !element.isObject() )
            continue;
        const QJsonObject object_json = element.toObject();
        const QString type = object_json.value(QLatin1String("__type__")).toString();
        // When nothing can be built for the type name, the element is skipped and the rest are
        // still read.
        model::Object* object = model::Factory::static_build(type, document);
        if ( !object )
            continue;

        model::Object* placed = nullptr;
        if ( qobject_cast<model::ShapeElement*>(object) )
            placed = place<model::ShapeElement>(output.composition->shapes, object);
        else if ( qobject_cast<model::Composition*>(object) )
            // A composition that pasted precomposition layers show stays an asset of
            // its own: merged into the pasted composition, those layers would show
            // the composition that holds them.
            placed = place<model::Composition>(assets->compositions->values, object);
        else if ( qobject_cast<model::NamedColor*>(object) )
            placed = place<model::NamedColor>(assets->colors->values, object);
        else if ( qobject_cast<model::Bitmap*>(object) )
            placed = place<model::Bitmap>(assets->images->values, object);
        else if ( qobject_cast<model::Gradient*>(object) )
            placed = place<model::Gradient>(assets->gradients->values, object);
        else if ( qobject_cast<model::GradientColors*>(object) )
            placed = place<model::GradientColors>(assets->gradient_colors->values, object);

        // No list took the object, so it still belongs to this function and has to be deleted
        // here. A placed one belongs to its list.
        if ( !placed )
        {
            app::log::Log(QStringLiteral("I/O")).log(QStringLiteral("Could not deserialize ") + type, app::log::Warning);
            delete object;
            continue;
        }
        state.load_object(placed, object_json);
    }

    // Waits for the last element because the uuid order of the dependencies can put a node before
    // the one it refers to.
    state.resolve();
    return output;
}

} // namespace orvanth::io::orvanth
