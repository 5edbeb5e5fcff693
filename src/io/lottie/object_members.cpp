#include "io/lottie/object_members.hpp"

#include <algorithm>

namespace orvanth::io::lottie::detail {

namespace {

/// Keys are short and mostly the same few texts: most differ in their first letter, and
/// the same key often comes from the same string.
bool same_key(const QString& a, QStringView b)
{
    if ( a.size() != b.size() )
        return false;
    if ( a.isEmpty() || a.constData() == b.data() )
        return true;
    return a.front() == b.front() && QStringView(a) == b;
}

} // namespace

ObjectMembers::Member& ObjectMembers::slot(const QString& key)
{
    // Objects have a handful of members: a walk beats any index.
    for ( Member& member : list )
        if ( same_key(member.key, key) )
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
    list.erase(std::remove_if(list.begin(), list.end(), [key](const Member& member) { return same_key(member.key, key); }),
               list.end());
}

} // namespace orvanth::io::lottie::detail
