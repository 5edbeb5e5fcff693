#include "model/property/property_name.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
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
    // by their address first, in a small table of this thread, without hashing the text or
    // locking. The text is compared all the same, since a string over a borrowed buffer
    // has no owner either.
    const bool literal = !name.data_ptr().isMutable();
    if ( !literal )
        return intern_shared(name);

    struct Seen
    {
        const QChar* address = nullptr;
        const QString* shared = nullptr;
    };
    // Every class of the model together declares a few hundred names.
    constexpr std::size_t slots = 1024;
    thread_local std::array<Seen, slots> seen{};
    const QChar* address = name.constData();
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(address) >> 1) * 0x9E3779B97F4A7C15ull >> 54;
    Seen& entry = seen[slot % slots];
    if ( entry.address == address && entry.shared->size() == name.size() &&
         std::memcmp(entry.shared->constData(), address, std::size_t(name.size()) * sizeof(QChar)) == 0 )
        return entry.shared;
    entry = {address, intern_shared(name)};
    return entry.shared;
}

} // namespace orvanth::model::detail
