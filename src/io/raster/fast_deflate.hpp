#pragma once

#include <cstddef>
#include <memory>

#include <QByteArray>

namespace orvanth::io::raster {

/**
 * The zlib stream (header, deflate blocks, Adler-32) of @p size bytes at @p data,
 * compressed for speed rather than size: at each position the four bytes before and
 * one earlier place with the same hash are tried, the first match is taken whole, and
 * each block gets a Huffman code of its own.
 *
 * zlib's fastest level still chains through earlier matches and costs several times
 * the drawing of an animation frame; the frames an export writes are mostly runs and
 * repeats that a single probe finds as well.
 */
QByteArray fast_deflate(const unsigned char* data, std::size_t size);

/**
 * The stream of fast_deflate() made from input given in pieces, so that neither the
 * whole input nor the whole output need be held: the same bytes, whatever the pieces.
 * The compressed bytes can be taken as they come.
 */
class DeflateStream
{
public:
    DeflateStream();
    ~DeflateStream();
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    /// Appends @p size bytes at @p data to the input; ignored once finished.
    void write(const unsigned char* data, std::size_t size);
    /**
     * Room for the next @p size bytes of input, for a caller that makes them in place
     * rather than copy them in; commit() appends the first ones written there. Valid
     * until the next call on the stream.
     */
    unsigned char* space(std::size_t size);
    /// Appends the first @p size bytes written in the room space() gave; ignored once finished.
    void commit(std::size_t size);
    /// Ends the input: what is left, the last block and the checksum become available.
    void finish();

    /// How many compressed bytes can be taken now.
    std::size_t available() const;
    /// The next @p size compressed bytes, or all there are when fewer.
    QByteArray take(std::size_t size);
    /// The available() compressed bytes, in place; valid until the next call on the stream.
    const unsigned char* data() const;
    /// Discards the first @p size compressed bytes (all there are when fewer), once read from data().
    void drop(std::size_t size);
    /**
     * Room for @p size compressed bytes, for a caller that lets about that many gather
     * before taking them: the buffer is then not grown, and copied, on the way.
     */
    void reserve(std::size_t size);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::raster
