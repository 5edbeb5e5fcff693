/*
 * Turns the rows of the shared type table into complete types that hold the properties of their
 * whole base chain. The resolved types and the index by key are static, built on first use and
 * then shared by every TypeSystem. All chains are resolved in one go, without signals; a broken
 * one is only recorded, and get_type reports it when somebody asks for that type.
 */
#include "io/rive/type_system.hpp"

namespace orvanth::io::rive {

// Also true for the type itself, because its own definition is the first in the list.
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
    const auto& table = resolved_types();
    auto found = table.find(id);
    if ( found == table.end() )
    {
        Q_EMIT type_not_found(int(id));
        return nullptr;
    }
    // The row exists but its chain could not be resolved. The signal carries the id recorded at
    // that time: the missing base, or the type itself when the length bound stopped the walk.
    if ( found->second.missing != TypeId::NoType )
    {
        Q_EMIT type_not_found(int(found->second.missing));
        return nullptr;
    }
    // Points into the static map, which does not change once built, so the pointer outlives this
    // TypeSystem.
    return &found->second.type;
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

const std::unordered_map<TypeId, TypeSystem::ResolvedType>& TypeSystem::resolved_types()
{
    // Every reader and writer resolves the same types: resolved once, not for each file.
    static const std::unordered_map<TypeId, ResolvedType> resolved = [] {
        std::unordered_map<TypeId, ResolvedType> built;
        const auto& table = defined_objects();
        for ( auto it = table.begin(); it != table.end(); ++it )
        {
            ResolvedType& entry = built[it.key()];
            entry.type.id = it.key();
            // A walk stopped by the length bound names no missing id. The type's own id is put
            // there instead, because get_type takes NoType to mean that the entry is complete.
            if ( !gather_definitions(entry.type, it.key(), &entry.missing) && entry.missing == TypeId::NoType )
                entry.missing = it.key();
        }
        return built;
    }();
    return resolved;
}

bool TypeSystem::gather_definitions(ObjectType& type, TypeId id, TypeId* missing_id)
{
    // A loop rather than recursion: the chain is walked from the type to its root,
    // then the properties are entered root first.
    const auto& table = defined_objects();
    std::vector<const ObjectDefinition*> chain;
    TypeId current = id;
    do
    {
        auto found = table.find(current);
        if ( found == table.end() )
        {
            *missing_id = current;
            return false;
        }
        chain.push_back(&*found);
        // The table has no cycles; this bound only keeps a damaged table from looping.
        if ( chain.size() > std::size_t(table.size()) )
            return false;
        current = found->base_type;
    } while ( current != TypeId::NoType );
    type.definitions = chain;
    // Walking the chain backwards enters the root first. insert() replaces an earlier entry, so
    // where a type repeats a name of its base, the lookup by name finds the type's own property,
    // while the ordered list keeps both.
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
