#include "io/rive/type_system.hpp"

namespace orvanth::io::rive {

bool ObjectType::inherits(TypeId base) const
{
    for ( const ObjectDefinition* definition : definitions )
        if ( definition->type_id == base )
            return true;
    return false;
}

TypeSystem::TypeSystem() = default;
TypeSystem::~TypeSystem() = default;

const ObjectType* TypeSystem::get_type(TypeId id)
{
    auto found = types.find(id);
    if ( found != types.end() )
        return &found->second;
    auto unknown = missing.find(id);
    if ( unknown != missing.end() )
    {
        Q_EMIT type_not_found(int(unknown->second));
        return nullptr;
    }

    ObjectType type;
    type.id = id;
    TypeId missing_id = TypeId::NoType;
    if ( !gather_definitions(type, id, &missing_id) )
    {
        if ( missing_id != TypeId::NoType )
            missing.emplace(id, missing_id);
        return nullptr;
    }
    return &types.emplace(id, std::move(type)).first->second;
}

const ObjectDefinition* TypeSystem::get_definition(TypeId id)
{
    const auto& table = defined_objects();
    auto found = table.find(id);
    if ( found == table.end() )
    {
        Q_EMIT type_not_found(int(id));
        return nullptr;
    }
    return &*found;
}

QString TypeSystem::type_name(TypeId id)
{
    const ObjectDefinition* definition = get_definition(id);
    return definition ? definition->name : QString();
}

const Property* TypeSystem::property_from_any_type(quint64 key)
{
    static const QHash<quint64, const Property*> index = [] {
        QHash<quint64, const Property*> built;
        for ( const ObjectDefinition& definition : defined_objects() )
            for ( const Property& property : definition.properties )
                built.insert(property.key, &property);
        return built;
    }();
    return index.value(key, nullptr);
}

bool TypeSystem::gather_definitions(ObjectType& type, TypeId id, TypeId* missing_id)
{
    // A loop rather than recursion: the chain is walked from the type to its root,
    // then the properties are entered root first.
    std::vector<const ObjectDefinition*> chain;
    TypeId current = id;
    do
    {
        const ObjectDefinition* definition = get_definition(current);
        if ( !definition )
        {
            *missing_id = current;
            return false;
        }
        chain.push_back(definition);
        // The table has no cycles; this bound only keeps a damaged table from looping.
        if ( chain.size() > std::size_t(defined_objects().size()) )
            return false;
        current = definition->base_type;
    } while ( current != TypeId::NoType );
    type.definitions = chain;
    for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
    {
        for ( const Property& property : (*it)->properties )
        {
            type.property_from_name.insert(property.name, &property);
            type.property_from_key.insert(property.key, &property);
            type.properties.push_back(&property);
        }
    }
    return true;
}

} // namespace orvanth::io::rive
