#pragma once

#include <QDir>
#include <QSize>
#include <QString>

#include <memory>

#include "app/log/message_callback.hpp"
#include "io/mime/mime_serializer.hpp"

class QIODevice;

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::svg {

/// Reads one SVG document into the model.
class SvgParser
{
public:
    enum GroupMode
    {
        Groups = 0,
        Layers = 1,
        Inkscape = 2,
    };

    /// Loads the XML at once; throws SvgParseError when it cannot be read.
    SvgParser(QIODevice* device, GroupMode group_mode, model::Document* document,
              const app::log::MessageCallback& on_warning = {}, ImportExport* io = nullptr,
              QSize forced_size = {}, double default_time = 0, QDir resource_path = {});
    /// Loads @p xml, the whole text, as above.
    SvgParser(const QByteArray& xml, GroupMode group_mode, model::Document* document,
              const app::log::MessageCallback& on_warning = {}, ImportExport* io = nullptr,
              QSize forced_size = {}, double default_time = 0, QDir resource_path = {});
    ~SvgParser();

    void parse_to_document();
    /// Reads into a stand-alone document of its own, holding one composition.
    mime::DeserializedData parse_to_objects();

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::svg
