#pragma once

#include <QDir>
#include <QSize>
#include <QString>

#include <functional>

#include "app/log/message_callback.hpp"
#include <memory>
#include <optional>

class QIODevice;

namespace orvanth::model {
class Document;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::avd {

/// Reads one Android vector drawable (`vector` or `animated-vector`) into the model.
class AvdParser
{
public:
    /**
     * Loads the XML at once; throws svg::SvgParseError when it cannot be read.
     * @p resource_dir is the folder of the opened file; without one, "@" references
     * to resource files are refused rather than looked up in the working directory.
     */
    AvdParser(QIODevice* device, std::optional<QDir> resource_dir, model::Document* document,
              const app::log::MessageCallback& on_warning = {}, ImportExport* io = nullptr,
              QSize forced_size = {-1, -1}, double default_time = 0);
    ~AvdParser();

    void parse_to_document();

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::avd
