/*
 * Owns formats and clipboard serialisers through unique pointers and keeps separate lists of raw
 * pointers for lookup. Registration puts a format in the full list and, by capability, in the
 * importer and exporter lists, all sorted by priority. Lookups scan the lists from the front, so
 * the order settles which of several matches wins. Every raw pointer must leave the lists before
 * its owner is destroyed.
 */
#include "io/io_registry.hpp"

#include <algorithm>

namespace orvanth::io {

namespace {

/// After every entry of equal or higher priority.
void insert_by_priority(IoRegistry::FormatList& list, ImportExport* format)
{
    const int priority = format->priority();
    // Finds the first entry of lower priority, which needs the list already in descending order.
    // Adding 5 to 10, 5, 5, 0 places it just before the 0.
    auto position = std::upper_bound(list.begin(), list.end(), priority,
        [](int value, const ImportExport* entry) { return value > entry->priority(); });
    list.insert(position, format);
}

/// The first of @p list, highest priority first, that @p accepts. Formats after it are not
/// asked: the image reader's extensions come from Qt's plugins, which asking would scan.
template<class Predicate>
ImportExport* best_match(const IoRegistry::FormatList& list, Predicate accepts)
{
    for ( ImportExport* format : list )
        if ( accepts(format) )
            return format;
    return nullptr;
}

} // namespace

IoRegistry& IoRegistry::instance()
{
    // Created on the first call, so a static Autoreg in another source file can register during
    // start-up whatever the initialisation order.
    static IoRegistry registry;
    return registry;
}

IoRegistry::~IoRegistry()
{
    // The raw lists are emptied before the objects they point to go. Popping one by one fixes the
    // order of destruction, which a vector's clear() does not promise.
    serializers_.clear();
    while ( !owned_serializers_.empty() )
        owned_serializers_.pop_back();
    all_.clear();
    importers_.clear();
    exporters_.clear();
    // Last registered first.
    while ( !owned_.empty() )
        owned_.pop_back();
}

ImportExport* IoRegistry::register_object(std::unique_ptr<ImportExport> format)
{
    ImportExport* raw = format.get();
    if ( !raw )
        return nullptr;
    owned_.push_back(std::move(format));
    insert_by_priority(all_, raw);
    // Capabilities are asked once, here; a format that gains or loses one later stays in the lists
    // it joined.
    if ( raw->can_save() )
        insert_by_priority(exporters_, raw);
    if ( raw->can_open() )
        insert_by_priority(importers_, raw);
    return raw;
}

void IoRegistry::unregister(ImportExport* format)
{
    // Matched by address alone, so an unknown pointer is never dereferenced.
    auto owner = std::find_if(owned_.begin(), owned_.end(),
                              [format](const auto& entry) { return entry.get() == format; });
    if ( !format || owner == owned_.end() )
        return;
    for ( FormatList* list : {&all_, &importers_, &exporters_} )
        list->erase(std::remove(list->begin(), list->end(), format), list->end());
    // Destroys the format, so it comes after the three lists have dropped it.
    owned_.erase(owner);
}

ImportExport* IoRegistry::from_extension(const QString& extension, ImportExport::Direction direction) const
{
    // Searches all formats rather than the importers or exporters; the format itself judges the
    // direction.
    return best_match(all_, [&](ImportExport* format) { return format->can_handle_extension(extension, direction); });
}

ImportExport* IoRegistry::from_filename(const QString& filename, ImportExport::Direction direction) const
{
    return best_match(all_, [&](ImportExport* format) { return format->can_handle_filename(filename, direction); });
}

ImportExport* IoRegistry::from_slug(const QString& slug) const
{
    // Slugs are not checked for duplicates on registration; the one with the higher priority is
    // found.
    for ( ImportExport* format : all_ )
        if ( format->slug() == slug )
            return format;
    return nullptr;
}

mime::MimeSerializer* IoRegistry::register_serializer(std::unique_ptr<mime::MimeSerializer> serializer)
{
    mime::MimeSerializer* raw = serializer.get();
    if ( !raw )
        return nullptr;
    owned_serializers_.push_back(std::move(serializer));
    serializers_.push_back(raw);
    return raw;
}

mime::MimeSerializer* IoRegistry::serializer_from_slug(const QString& slug) const
{
    for ( mime::MimeSerializer* serializer : serializers_ )
        if ( serializer->slug() == slug )
            return serializer;
    return nullptr;
}

} // namespace orvanth::io
