#include "model/property/property_name.hpp"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <QHashFunctions>

namespace orvanth::model::detail {

namespace {

struct NameHash
{
    std::size_t operator()(const QString& name) const { return qHash(name); }
};

const QString* intern_shared(const QString& name)
{
    static std::mutex mutex;
    static auto* names = new std::unordered_set<QString, NameHash>();
    std::lock_guard<std::mutex> lock(mutex);
    auto found = names->find(name);
    if ( found != names->end() )
        return &*found;
    // A copy of its own: the name may lie over a buffer it borrows.
    return &*names->insert(QString(name.constData(), name.size())).first;
}

} // namespace

const QString* intern_property_name(const QString& name)
{
    // Names mostly come from string literals, whose characters stay where they are: found
    // by their address first, without hashing or locking. The text is compared all the
    // same, since a string over a borrowed buffer has no owner either.
    const bool literal = !name.data_ptr().isMutable();
    if ( literal )
    {
        thread_local std::unordered_map<const QChar*, const QString*> by_address;
        auto found = by_address.find(name.constData());
        if ( found != by_address.end() && *found->second == name )
            return found->second;
        const QString* shared = intern_shared(name);
        by_address[name.constData()] = shared;
        return shared;
    }
    return intern_shared(name);
}

} // namespace orvanth::model::detail
