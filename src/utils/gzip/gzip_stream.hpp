#pragma once

#include <QIODevice>

#include <memory>

#include "utils/gzip/gzip.hpp"

namespace orvanth::utils::gzip {

/// A device that compresses into, or decompresses from, another device.
/// Open it once, then either read from it or give it the whole content in one write.
/// The target is borrowed: the stream never opens, closes or deletes it.
class GzipStream : public QIODevice
{
    Q_OBJECT

public:
    GzipStream(QIODevice* target, app::log::MessageCallback on_error, qint64 max_size = max_decompressed_size);
    ~GzipStream() override;

    bool open(OpenMode mode) override;
    bool atEnd() const override;
    bool isSequential() const override { return true; }

    /// Bytes produced so far: compressed bytes written, or decompressed bytes read.
    qint64 ouput_size() const;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace orvanth::utils::gzip
