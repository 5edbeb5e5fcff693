#include "io/lottie/object_members.hpp"

#include <algorithm>

namespace orvanth::io::lottie::detail {

ObjectMembers::Member& ObjectMembers::slot(const QString& key)
{
    // Objects have a handful of members: a walk beats any index.
    for ( Member& member : list )
        if ( member.key == key )
            return member;
    list.push_back({key, Cbor, {}, {}});
    return list.back();
}

void ObjectMembers::assign(const QString& key, Kind kind, QCborValue&& cbor, QVariant&& value)
{
    Member& member = slot(key);
    member.kind = kind;
    member.cbor = std::move(cbor);
    member.value = std::move(value);
}

void ObjectMembers::set(const QString& key, QCborValue value)
{
    assign(key, Cbor, std::move(value), {});
}

void ObjectMembers::set_value(const QString& key, QVariant value)
{
    assign(key, Value, {}, std::move(value));
}

void ObjectMembers::set_static(const QString& key, QVariant value)
{
    assign(key, Static, {}, std::move(value));
}

void ObjectMembers::remove(QStringView key)
{
    list.erase(std::remove_if(list.begin(), list.end(), [key](const Member& member) { return member.key == key; }),
               list.end());
}

} // namespace orvanth::io::lottie::detail
