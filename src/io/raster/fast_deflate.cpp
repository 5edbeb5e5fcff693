#include "io/raster/fast_deflate.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <QtEndian>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvanth::io::raster {

namespace {

constexpr std::size_t min_match = 4;
constexpr std::size_t max_match = 258;
constexpr std::size_t window = 32768;
constexpr int hash_bits = 15;
constexpr std::size_t pixel_bytes = 4;
/// Each block gets a code fitted to its own tokens; frames change little along their
/// rows, so blocks of this many tokens lose almost nothing against one code per image.
constexpr std::size_t tokens_per_block = std::size_t(1) << 16;

constexpr int end_of_block = 256;
constexpr int first_length_symbol = 257;
constexpr int litlen_symbols = 286;
constexpr int distance_symbols = 30;
constexpr int length_code_symbols = 19;
constexpr int max_code_bits = 15;
constexpr int max_length_code_bits = 7;

/// The order in which a dynamic block lists the lengths of the code-length code.
constexpr std::array<int, length_code_symbols> length_code_order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                    11, 4,  12, 3, 13, 2, 14, 1, 15};

/// A literal byte (distance 0) or a match of `length` bytes `distance` bytes back.
struct Token
{
    std::uint16_t length;
    std::uint16_t distance;
};

/// The base values and extra bits of deflate's length and distance symbols, and the
/// symbol of every length and distance.
struct Tables
{
    std::array<std::uint16_t, 29> length_base{};
    std::array<std::uint8_t, 29> length_extra{};
    std::array<std::uint8_t, max_match + 1> length_symbol{};
    std::array<std::uint16_t, distance_symbols> distance_base{};
    std::array<std::uint8_t, distance_symbols> distance_extra{};
    std::array<std::uint8_t, window + 1> distance_symbol{};

    Tables()
    {
        int base = 3;
        for ( int i = 0; i < 28; i++ )
        {
            length_extra[i] = std::uint8_t(i < 8 ? 0 : (i - 4) / 4);
            length_base[i] = std::uint16_t(base);
            for ( int j = 0; j < (1 << length_extra[i]) && base + j <= int(max_match); j++ )
                length_symbol[base + j] = std::uint8_t(i);
            base += 1 << length_extra[i];
        }
        // The longest match has a symbol of its own, with no extra bits.
        length_extra[28] = 0;
        length_base[28] = max_match;
        length_symbol[max_match] = 28;

        base = 1;
        for ( int i = 0; i < distance_symbols; i++ )
        {
            distance_extra[i] = std::uint8_t(i < 4 ? 0 : (i - 2) / 2);
            distance_base[i] = std::uint16_t(base);
            for ( int j = 0; j < (1 << distance_extra[i]); j++ )
                distance_symbol[base + j] = std::uint8_t(i);
            base += 1 << distance_extra[i];
        }
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

/// Bits packed from the least significant end, as deflate stores them. A block's bits go
/// into room made for the most it can take (open()), trimmed to what was written when it
/// is done (close()), rather than the bytes grown four at a time.
class BitWriter
{
public:
    explicit BitWriter(std::vector<unsigned char>& bytes) : bytes(bytes) {}

    /// Room for @p bits more bits, to be written by put() until close().
    void open(std::size_t bits)
    {
        written = bytes.size();
        bytes.resize(written + (bits + std::size_t(filled)) / 8 + 8);
    }

    /// Gives back the room open() made and put() did not fill.
    void close() { bytes.resize(written); }

    /// @p count is at most 32; only between open() and close().
    void put(std::uint32_t value, int count)
    {
        buffer |= std::uint64_t(value) << filled;
        filled += count;
        if ( filled >= 32 )
        {
            const std::uint32_t word = qToLittleEndian(std::uint32_t(buffer));
            std::memcpy(bytes.data() + written, &word, sizeof(word));
            written += sizeof(word);
            buffer >>= 32;
            filled -= 32;
        }
    }

    /// Pads to a whole byte, appended to the bytes.
    void flush()
    {
        while ( filled > 0 )
        {
            bytes.push_back(static_cast<unsigned char>(buffer));
            buffer >>= 8;
            filled = std::max(0, filled - 8);
        }
        buffer = 0;
    }

private:
    std::vector<unsigned char>& bytes;
    std::size_t written = 0;
    std::uint64_t buffer = 0;
    int filled = 0;
};

/// A canonical Huffman code: each symbol's length and its bits, reversed for BitWriter.
struct Code
{
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> bits;

    void put(BitWriter& out, int symbol) const { out.put(bits[symbol], lengths[symbol]); }
};

/**
 * Lengths of a Huffman code for @p frequencies, none longer than @p limit. When the
 * optimal code is too deep, the frequencies are halved (keeping every used symbol)
 * until it is not: all equal, the code is as shallow as it can be.
 * At least two symbols must be used, so that the code is complete.
 */
std::vector<std::uint8_t> huffman_lengths(std::vector<std::uint32_t> frequencies, int limit)
{
    const int n = int(frequencies.size());
    std::vector<std::uint8_t> lengths(frequencies.size(), 0);
    for ( ;; )
    {
        std::vector<std::pair<std::uint32_t, int>> leaves;
        for ( int i = 0; i < n; i++ )
            if ( frequencies[i] )
                leaves.emplace_back(frequencies[i], i);
        std::sort(leaves.begin(), leaves.end());
        const int m = int(leaves.size());

        // Leaves in order of weight and the nodes made from them (made in order of
        // weight too) are two queues: the lightest two of their heads join next.
        std::vector<std::uint64_t> weight(std::size_t(2 * m - 1));
        std::vector<int> parent(std::size_t(2 * m - 1), 0);
        for ( int i = 0; i < m; i++ )
            weight[i] = leaves[i].first;
        int leaf = 0;
        int joined = m;
        int next = m;
        auto lightest = [&]() {
            if ( leaf < m && (joined >= next || weight[leaf] <= weight[joined]) )
                return leaf++;
            return joined++;
        };
        for ( ; next < 2 * m - 1; next++ )
        {
            const int a = lightest();
            const int b = lightest();
            weight[next] = weight[a] + weight[b];
            parent[a] = next;
            parent[b] = next;
        }
        // A parent comes after its children, so depths are known walking back from the root.
        std::vector<int> depth(std::size_t(2 * m - 1), 0);
        for ( int i = 2 * m - 3; i >= 0; i-- )
            depth[i] = depth[parent[i]] + 1;

        const int deepest = *std::max_element(depth.begin(), depth.begin() + m);
        if ( deepest <= limit )
        {
            for ( int i = 0; i < m; i++ )
                lengths[leaves[i].second] = std::uint8_t(depth[i]);
            return lengths;
        }
        for ( std::uint32_t& frequency : frequencies )
            if ( frequency )
                frequency = (frequency >> 1) | 1;
    }
}

Code make_code(std::vector<std::uint32_t> frequencies, int limit)
{
    // A code with a single symbol is incomplete, which some readers refuse.
    int used = int(std::count_if(frequencies.begin(), frequencies.end(), [](std::uint32_t f) { return f != 0; }));
    for ( std::size_t i = 0; used < 2 && i < frequencies.size(); i++ )
    {
        if ( !frequencies[i] )
        {
            frequencies[i] = 1;
            used++;
        }
    }

    Code code;
    code.lengths = huffman_lengths(std::move(frequencies), limit);
    code.bits.assign(code.lengths.size(), 0);
    std::array<int, max_code_bits + 2> count{};
    for ( std::uint8_t length : code.lengths )
        count[length]++;
    count[0] = 0;
    std::array<int, max_code_bits + 2> next{};
    int value = 0;
    for ( int bits = 1; bits <= max_code_bits; bits++ )
    {
        value = (value + count[bits - 1]) << 1;
        next[bits] = value;
    }
    for ( std::size_t symbol = 0; symbol < code.lengths.size(); symbol++ )
    {
        const int length = code.lengths[symbol];
        if ( !length )
            continue;
        const int canonical = next[length]++;
        int reversed = 0;
        for ( int bit = 0; bit < length; bit++ )
            reversed |= ((canonical >> bit) & 1) << (length - 1 - bit);
        code.bits[symbol] = std::uint16_t(reversed);
    }
    return code;
}

/// A symbol of the code-length alphabet with the value of its extra bits.
struct LengthSymbol
{
    int symbol;
    int extra;
};

/// The lengths of both codes, run-length coded as a dynamic block header lists them.
std::vector<LengthSymbol> run_length_code(const std::vector<std::uint8_t>& lengths)
{
    std::vector<LengthSymbol> symbols;
    std::size_t i = 0;
    while ( i < lengths.size() )
    {
        const int length = lengths[i];
        std::size_t run = 1;
        while ( i + run < lengths.size() && lengths[i + run] == length )
            run++;
        i += run;
        if ( length == 0 )
        {
            while ( run >= 11 )
            {
                const std::size_t part = std::min<std::size_t>(run, 138);
                symbols.push_back({18, int(part - 11)});
                run -= part;
            }
            if ( run >= 3 )
            {
                symbols.push_back({17, int(run - 3)});
                run = 0;
            }
        }
        else
        {
            symbols.push_back({length, 0});
            run--;
            while ( run >= 3 )
            {
                const std::size_t part = std::min<std::size_t>(run, 6);
                symbols.push_back({16, int(part - 3)});
                run -= part;
            }
        }
        for ( ; run > 0; run-- )
            symbols.push_back({length, 0});
    }
    return symbols;
}

void write_block(BitWriter& out, const Token* tokens, std::size_t count, bool last)
{
    const Tables& t = tables();
    std::vector<std::uint32_t> litlen_frequencies(litlen_symbols, 0);
    std::vector<std::uint32_t> distance_frequencies(distance_symbols, 0);
    for ( const Token* token = tokens; token != tokens + count; ++token )
    {
        if ( token->distance == 0 )
        {
            litlen_frequencies[token->length]++;
            continue;
        }
        litlen_frequencies[first_length_symbol + t.length_symbol[token->length]]++;
        distance_frequencies[t.distance_symbol[token->distance]]++;
    }
    litlen_frequencies[end_of_block] = 1;
    const Code litlen = make_code(std::move(litlen_frequencies), max_code_bits);
    const Code distance = make_code(std::move(distance_frequencies), max_code_bits);

    int litlen_count = litlen_symbols;
    while ( litlen_count > first_length_symbol && !litlen.lengths[litlen_count - 1] )
        litlen_count--;
    int distance_count = distance_symbols;
    while ( distance_count > 1 && !distance.lengths[distance_count - 1] )
        distance_count--;

    std::vector<std::uint8_t> lengths(litlen.lengths.begin(), litlen.lengths.begin() + litlen_count);
    lengths.insert(lengths.end(), distance.lengths.begin(), distance.lengths.begin() + distance_count);
    const std::vector<LengthSymbol> header = run_length_code(lengths);
    std::vector<std::uint32_t> header_frequencies(length_code_symbols, 0);
    for ( const LengthSymbol& symbol : header )
        header_frequencies[symbol.symbol]++;
    const Code length_code = make_code(std::move(header_frequencies), max_length_code_bits);
    int length_code_count = length_code_symbols;
    while ( length_code_count > 4 && !length_code.lengths[length_code_order[length_code_count - 1]] )
        length_code_count--;

    // The header's fields and both codes' lengths, then the longest code, length and
    // distance a token can take, and the end of the block.
    constexpr std::size_t header_bits_most = 17 + 3 * length_code_symbols
                                             + (litlen_symbols + distance_symbols) * (max_length_code_bits + 7);
    constexpr std::size_t token_bits_most = 2 * max_code_bits + 5 + 13;
    out.open(header_bits_most + token_bits_most * count + max_code_bits);
    out.put(last ? 1 : 0, 1);
    out.put(2, 2);
    out.put(std::uint32_t(litlen_count - first_length_symbol), 5);
    out.put(std::uint32_t(distance_count - 1), 5);
    out.put(std::uint32_t(length_code_count - 4), 4);
    for ( int i = 0; i < length_code_count; i++ )
        out.put(length_code.lengths[length_code_order[i]], 3);
    for ( const LengthSymbol& symbol : header )
    {
        length_code.put(out, symbol.symbol);
        if ( symbol.symbol == 16 )
            out.put(std::uint32_t(symbol.extra), 2);
        else if ( symbol.symbol == 17 )
            out.put(std::uint32_t(symbol.extra), 3);
        else if ( symbol.symbol == 18 )
            out.put(std::uint32_t(symbol.extra), 7);
    }

    // Every match length's code with its extra bits behind it, and each distance symbol's
    // code with its length: a token is then one write or two, without branches.
    std::array<std::uint32_t, max_match + 1> length_bits{};
    std::array<std::uint8_t, max_match + 1> length_bits_count{};
    for ( std::size_t length = min_match; length <= max_match; length++ )
    {
        const int index = t.length_symbol[length];
        const int symbol = first_length_symbol + index;
        length_bits[length] = litlen.bits[symbol]
                              | std::uint32_t(length - t.length_base[index]) << litlen.lengths[symbol];
        length_bits_count[length] = std::uint8_t(litlen.lengths[symbol] + t.length_extra[index]);
    }
    std::array<std::uint8_t, distance_symbols> distance_bits_count{};
    for ( int index = 0; index < distance_symbols; index++ )
        distance_bits_count[index] = std::uint8_t(distance.lengths[index] + t.distance_extra[index]);

    for ( std::size_t i = 0; i < count; i++ )
    {
        const Token token = tokens[i];
        if ( token.distance == 0 )
        {
            litlen.put(out, token.length);
            continue;
        }
        out.put(length_bits[token.length], length_bits_count[token.length]);
        const int index = t.distance_symbol[token.distance];
        out.put(distance.bits[index] | std::uint32_t(token.distance - t.distance_base[index]) << distance.lengths[index],
                distance_bits_count[index]);
    }
    litlen.put(out, end_of_block);
    out.close();
}

std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

std::uint64_t load64(const unsigned char* p)
{
    std::uint64_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}

/// How many bytes at @p a and @p b agree, up to @p limit.
std::size_t common_length(const unsigned char* a, const unsigned char* b, std::size_t limit)
{
    std::size_t length = 0;
    while ( length + 8 <= limit )
    {
        const std::uint64_t difference = load64(a + length) ^ load64(b + length);
        if ( difference )
        {
            if constexpr ( Q_BYTE_ORDER == Q_LITTLE_ENDIAN )
                return length + std::size_t(__builtin_ctzll(difference)) / 8;
            break;
        }
        length += 8;
    }
    while ( length < limit && a[length] == b[length] )
        length++;
    return length;
}

std::uint32_t hash(std::uint32_t four_bytes)
{
    return (four_bytes * 2654435761u) >> (32 - hash_bits);
}

/**
 * @p adler carried over @p size more bytes of the stream. zlib's own adds a byte at a time and took
 * as long as the compression itself; sixteen bytes at a time, the sum of a block is
 * one SAD and its weighted sum two multiply-adds:
 * b += 16 * a + sum((16 - i) * x[i]) and a += sum(x[i]) for the block x[0..15].
 */
std::uint32_t adler32_update(std::uint32_t adler, const unsigned char* data, std::size_t size)
{
#if defined(__SSE2__)
    constexpr std::uint64_t modulus = 65521;
    constexpr std::size_t block = 16;
    // The weighted sums of this many bytes stay within their 32-bit lanes.
    constexpr std::size_t chunk = 5552 / block * block;
    std::uint64_t a = adler & 0xffff;
    std::uint64_t b = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i weights_low = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weights_high = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while ( size )
    {
        std::size_t length = std::min(size, chunk);
        size -= length;
        const std::size_t blocks = length / block;
        // Byte sums so far, the sums of those before each block, and the weighted sums.
        __m128i sums = zero;
        __m128i earlier = zero;
        __m128i weighted = zero;
        for ( std::size_t i = 0; i < blocks; i++, data += block )
        {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
            earlier = _mm_add_epi64(earlier, sums);
            sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weights_low));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weights_high));
        }
        std::uint64_t sum[2];
        std::uint64_t before[2];
        std::uint32_t weight[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sum), sums);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(before), earlier);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(weight), weighted);
        b += block * (blocks * a + before[0] + before[1]) + std::uint64_t(weight[0]) + weight[1] + weight[2]
             + weight[3];
        a += sum[0] + sum[1];
        for ( length %= block; length; length-- )
        {
            a += *data++;
            b += a;
        }
        a %= modulus;
        b %= modulus;
    }
    return std::uint32_t((b << 16) | a);
#else
    return std::uint32_t(adler32_z(adler, data, size));
#endif
}

/**
 * The large buffers of a stream, kept by each thread for its next stream. An export
 * compresses a frame after another on each thread, and allocating these afresh every
 * frame cost more in page faults than the compression of a light frame.
 */
struct SpareBuffers
{
    /// Buffers larger than this are given back rather than kept.
    static constexpr std::size_t largest_kept = std::size_t(2) << 20;

    std::vector<unsigned char> output;
    std::unique_ptr<unsigned char[]> input;
    std::size_t input_capacity = 0;
    std::vector<std::uint32_t> last_seen;
    std::vector<Token> tokens;
};

thread_local SpareBuffers spare_buffers;

} // namespace

class DeflateStream::Private
{
public:
    Private() : out(output)
    {
        SpareBuffers& spare = spare_buffers;
        output = std::move(spare.output);
        output.clear();
        buffer = std::move(spare.input);
        buffer_capacity = std::exchange(spare.input_capacity, 0);
        last_seen = std::move(spare.last_seen);
        last_seen.assign(std::size_t(1) << hash_bits, 0);
        tokens = std::move(spare.tokens);
        tokens.resize(tokens_per_block);
        // zlib header: deflate with a 32 KiB window, fastest compression, no dictionary.
        output.push_back(0x78);
        output.push_back(0x01);
    }

    ~Private()
    {
        SpareBuffers& spare = spare_buffers;
        if ( output.capacity() <= SpareBuffers::largest_kept )
            spare.output = std::move(output);
        if ( buffer_capacity <= SpareBuffers::largest_kept )
        {
            spare.input = std::move(buffer);
            spare.input_capacity = buffer_capacity;
        }
        spare.last_seen = std::move(last_seen);
        spare.tokens = std::move(tokens);
    }

    /**
     * Encodes what has come so far. Before the end, a position is only taken once the
     * longest match from it could be seen whole, so that the tokens are the ones the
     * whole input at once would give.
     */
    void encode(bool final)
    {
        // Locals, so that the loop keeps them in registers rather than in this object.
        const std::size_t start = buffer_start;
        const std::size_t end = start + buffer_used;
        const unsigned char* data = buffer.get();
        std::uint32_t* seen_at = last_seen.data();
        // Written in place: a token made on the stack and copied in was read back before
        // both of its halves had been stored, which stalled every literal.
        Token* pending = tokens.data();
        std::size_t count = token_count;
        // Where encoding stops for now: the first position whose longest match is unseen.
        const std::size_t stop = final ? end : (end >= max_match ? end - max_match + 1 : 0);
        std::size_t p = pos;
        while ( p < stop )
        {
            if ( count == tokens_per_block )
            {
                write_block(out, pending, count, false);
                count = 0;
            }
            const std::size_t at = p - start;
            if ( p + min_match <= end )
            {
                const std::uint32_t four_bytes = load32(data + at);
                const std::uint32_t key = hash(four_bytes);
                // Positions are kept to 32 bits, which halves the table that every position
                // touches: past 4 GiB of input one may name a place 4 GiB later than the
                // one it was, still within the window, which the comparison then checks.
                std::uint32_t seen = seen_at[key];
                seen_at[key] = std::uint32_t(p + 1);
                std::uint32_t back = std::uint32_t(p) - (seen - 1);
                // The pixel before is tried first: a run of one colour then costs two bits a
                // match, where the distance back to wherever the hash last saw it takes
                // extra bits of its own.
                if ( p >= pixel_bytes && load32(data + at - pixel_bytes) == four_bytes )
                {
                    seen = 1;
                    back = pixel_bytes;
                }
                if ( seen && back <= window && back <= p )
                {
                    const std::size_t from = at - back;
                    const std::size_t length = common_length(data + from, data + at, std::min(max_match, end - p));
                    if ( length >= min_match )
                    {
                        pending[count].length = std::uint16_t(length);
                        pending[count].distance = std::uint16_t(back);
                        count++;
                        p += length;
                        continue;
                    }
                }
            }
            pending[count].length = data[at];
            pending[count].distance = 0;
            count++;
            p++;
        }
        pos = p;
        token_count = count;
    }

    /// Room for @p size more bytes at the end of the buffer. The bytes no later match can
    /// reach are dropped first when the buffer is full, so it settles at about twice the
    /// largest piece.
    unsigned char* space(std::size_t size)
    {
        if ( buffer_used + size > buffer_capacity )
        {
            const std::size_t keep_from = std::max(buffer_start, pos > window ? pos - window : 0);
            if ( const std::size_t dead = keep_from - buffer_start )
            {
                std::memmove(buffer.get(), buffer.get() + dead, buffer_used - dead);
                buffer_used -= dead;
                buffer_start = keep_from;
            }
        }
        if ( buffer_used + size > buffer_capacity )
        {
            const std::size_t capacity = std::max(2 * (buffer_used + size), window * 4);
            // Left uninitialised: every byte is written before it is read.
            std::unique_ptr<unsigned char[]> grown(new unsigned char[capacity]);
            if ( buffer_used )
                std::memcpy(grown.get(), buffer.get(), buffer_used);
            buffer = std::move(grown);
            buffer_capacity = capacity;
        }
        return buffer.get() + buffer_used;
    }

    std::vector<unsigned char> output;
    BitWriter out;
    /// The stream from buffer_start on: the window behind `pos` and what is not encoded.
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t buffer_capacity = 0;
    std::size_t buffer_used = 0;
    std::size_t buffer_start = 0;
    std::size_t pos = 0;
    /// Positions + 1 (to 32 bits) of the last four bytes seen with each hash; 0 for none.
    std::vector<std::uint32_t> last_seen;
    /// Room for a block's tokens, of which the first token_count are made.
    std::vector<Token> tokens;
    std::size_t token_count = 0;
    std::uint32_t adler = 1;
    bool finished = false;
};

DeflateStream::DeflateStream() : d(std::make_unique<Private>()) {}

DeflateStream::~DeflateStream() = default;

void DeflateStream::write(const unsigned char* data, std::size_t size)
{
    if ( d->finished || size == 0 )
        return;
    std::memcpy(space(size), data, size);
    commit(size);
}

unsigned char* DeflateStream::space(std::size_t size)
{
    return d->space(size);
}

void DeflateStream::commit(std::size_t size)
{
    if ( d->finished || size == 0 )
        return;
    d->adler = adler32_update(d->adler, d->buffer.get() + d->buffer_used, size);
    d->buffer_used += size;
    d->encode(false);
}

void DeflateStream::finish()
{
    if ( d->finished )
        return;
    d->finished = true;
    d->encode(true);
    write_block(d->out, d->tokens.data(), d->token_count, true);
    d->token_count = 0;
    d->out.flush();
    const std::uint32_t adler = d->adler;
    d->output.insert(d->output.end(), {static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
                                       static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)});
}

std::size_t DeflateStream::available() const
{
    return d->output.size();
}

QByteArray DeflateStream::take(std::size_t size)
{
    size = std::min(size, d->output.size());
    QByteArray taken(reinterpret_cast<const char*>(d->output.data()), qsizetype(size));
    drop(size);
    return taken;
}

const unsigned char* DeflateStream::data() const
{
    return d->output.data();
}

void DeflateStream::drop(std::size_t size)
{
    size = std::min(size, d->output.size());
    d->output.erase(d->output.begin(), d->output.begin() + std::ptrdiff_t(size));
}

void DeflateStream::reserve(std::size_t size)
{
    d->output.reserve(size);
}

QByteArray fast_deflate(const unsigned char* data, std::size_t size)
{
    DeflateStream stream;
    stream.write(data, size);
    stream.finish();
    return stream.take(stream.available());
}

} // namespace orvanth::io::raster
