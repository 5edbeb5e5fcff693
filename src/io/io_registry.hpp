#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include <QString>

#include "io/base.hpp"
#include "io/mime/mime_serializer.hpp"

namespace orvanth::io {

/// The process-wide list of file formats, ordered by descending priority
/// (equal priorities in registration order), with lookups by slug and file name;
/// it also owns the clipboard serialisers, in registration order.
///
/// Not locked: it is filled at start-up and changed later only on the GUI thread.
class IoRegistry
{
public:
    using FormatList = std::vector<ImportExport*>;
    using SerializerList = std::vector<mime::MimeSerializer*>;

    static IoRegistry& instance();

    IoRegistry() = default;
    IoRegistry(const IoRegistry&) = delete;
    IoRegistry& operator=(const IoRegistry&) = delete;
    ~IoRegistry();

    /// Takes ownership; the lists it joins follow the capabilities it has now.
    ImportExport* register_object(std::unique_ptr<ImportExport> format);
    /// Removes and destroys the format; an unknown pointer changes nothing.
    void unregister(ImportExport* format);

    const FormatList& formats() const { return all_; }
    const FormatList& importers() const { return importers_; }
    const FormatList& exporters() const { return exporters_; }

    /// The highest-priority format handling the extension, the earliest among equals.
    ImportExport* from_extension(const QString& extension, ImportExport::Direction direction) const;
    /// The same, by file name (see ImportExport::can_handle_filename).
    ImportExport* from_filename(const QString& filename, ImportExport::Direction direction) const;
    /// The first format with exactly that slug.
    ImportExport* from_slug(const QString& slug) const;

    /// Takes ownership and appends; returns the raw pointer.
    mime::MimeSerializer* register_serializer(std::unique_ptr<mime::MimeSerializer> serializer);
    const SerializerList& serializers() const { return serializers_; }
    /// The first serialiser with exactly that slug.
    mime::MimeSerializer* serializer_from_slug(const QString& slug) const;

private:
    std::vector<std::unique_ptr<ImportExport>> owned_;
    FormatList all_;
    FormatList importers_;
    FormatList exporters_;
    std::vector<std::unique_ptr<mime::MimeSerializer>> owned_serializers_;
    SerializerList serializers_;
};

/// Registers a new T, a format or a clipboard serialiser, in the registry when
/// constructed; `registered` is the instance.
template<class T>
class Autoreg
{
public:
    Autoreg() : registered(create()) {}

    T* const registered;

private:
    static T* create()
    {
        if constexpr ( std::is_base_of_v<mime::MimeSerializer, T> )
            return static_cast<T*>(IoRegistry::instance().register_serializer(std::make_unique<T>()));
        else
            return static_cast<T*>(IoRegistry::instance().register_object(std::make_unique<T>()));
    }
};

} // namespace orvanth::io
