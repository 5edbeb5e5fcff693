#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "app/log/message_callback.hpp"

namespace orvanth::utils::gzip {

/// Largest decompressed size accepted by default: a few hundred bytes of gzip can
/// claim gigabytes, and every reader here keeps the whole result in memory.
constexpr qint64 max_decompressed_size = qint64(256) * 1024 * 1024;

/// Compresses @p data as one gzip member into @p output.
/// Fails when zlib fails or the device does not take every byte.
bool compress(const QByteArray& data, QIODevice& output, const app::log::MessageCallback& on_error,
              int level = 9, unsigned int* compressed_size = nullptr);

/// Appends the content of the first gzip member read from @p input to @p output.
/// Fails on corrupt or truncated data and once the result would exceed @p max_size;
/// @p output then holds what came before the problem.
bool decompress(QIODevice& input, QByteArray& output, const app::log::MessageCallback& on_error,
                qint64 max_size = max_decompressed_size);
bool decompress(const QByteArray& input, QByteArray& output, const app::log::MessageCallback& on_error,
                qint64 max_size = max_decompressed_size);

/// Whether the next two bytes of @p input are the gzip magic (the position is kept).
bool is_compressed(QIODevice& input);
bool is_compressed(const QByteArray& data);

/// The version text of the zlib in use.
QString zlib_version();

} // namespace orvanth::utils::gzip
