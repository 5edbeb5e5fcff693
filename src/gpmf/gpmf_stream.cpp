/*
 * Reads a GPMF payload, a sequence of key, type and size entries that may nest, directly from the
 * caller's memory. GPMF_Init checks the first entry and must succeed before the other calls; the
 * state then holds the buffer and the offset of one current entry. GPMF_FindNext moves that
 * offset, and the accessors decode the header again at each call. Searches and scaling rely on one
 * bounded walk from the start of the payload, which supplies the container of each entry. Nothing
 * is copied, so the buffer must outlive the state.
 */
#include "gpmf/gpmf_stream.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gpmf/gpmf_key.hpp"

namespace {

// Every entry starts with key (4), type (1), structure size (1) and repeat (2).
constexpr std::uint32_t klv_header_size = 8;
// Data are padded to whole 32-bit words.
constexpr std::uint32_t klv_alignment = 4;
// Real payloads nest DEVC > STRM > record; anything much deeper is hostile.
constexpr int max_nesting = 8;
// The type of a container entry, whose data are further entries.
constexpr char nested_type = '\0';
// The layout of such an entry is spelled out by a TYPE entry before it in the same container.
constexpr char complex_type = '?';
// Also stands for "no such entry". It cannot clash with a real offset, as an entry needs eight
// bytes between its offset and the end of a buffer whose size is itself a 32-bit number.
constexpr std::uint32_t no_container = std::numeric_limits<std::uint32_t>::max();

// A decoded entry header. data_size is the exact number of payload bytes, padded_size the distance
// to the next entry; three structures of two bytes give 6 and 8.
struct Klv
{
    std::uint32_t key = 0;
    char type = 0;
    std::uint32_t struct_size = 0;
    std::uint32_t repeat = 0;
    std::uint32_t data_size = 0;
    std::uint32_t padded_size = 0;
};

bool read_klv(const std::uint8_t* buffer, std::uint32_t at, std::uint32_t end, Klv& out)
{
    // The first test keeps the unsigned subtraction in the second from wrapping.
    if ( at > end || end - at < klv_header_size )
        return false;
    const std::uint8_t* p = buffer + at;
    // The key is copied in memory order, not converted from big-endian, so that it compares equal
    // to the words gpmf_key makes.
    std::memcpy(&out.key, p, sizeof(out.key));
    out.type = char(p[4]);
    out.struct_size = p[5];
    out.repeat = (std::uint32_t(p[6]) << 8) | p[7];
    // At most 255 * 65535, so neither this product nor the rounding below can overflow 32 bits.
    out.data_size = out.struct_size * out.repeat;
    out.padded_size = (out.data_size + klv_alignment - 1) / klv_alignment * klv_alignment;
    // Success means that the header and the padded data both lie before the end, so callers may
    // read the data without another bounds check.
    return out.padded_size <= end - at - klv_header_size;
}

bool all_zero(const std::uint8_t* begin, std::uint32_t size)
{
    for ( std::uint32_t i = 0; i < size; i++ )
        if ( begin[i] )
            return false;
    return true;
}

// Visits every entry of the payload in the order of the bytes, containers before
// their contents. The visitor gets the entry's offset, its header and the offset
// of its container, and returns true to stop the walk. Returns false when a
// malformed entry is met before the walk stopped or ended.
template<class Visitor>
bool walk(const GPMF_stream& state, Visitor&& visit)
{
    // One slot per open container, plus slot 0 for the payload itself. The walk keeps its own
    // stack here instead of recursing.
    std::uint32_t content_end[max_nesting + 1];
    std::uint32_t next_sibling[max_nesting + 1];
    std::uint32_t container[max_nesting + 1];
    int depth = 0;
    content_end[0] = state.buffer_size;
    next_sibling[0] = state.buffer_size;
    container[0] = no_container;
    std::uint32_t at = 0;

    while ( true )
    {
        // A tail too short for an entry is the container's zero padding.
        if ( content_end[depth] - at < klv_header_size &&
             all_zero(state.buffer + at, content_end[depth] - at) )
        {
            if ( depth == 0 )
                return true;
            // Continues behind the padding of the finished container. The loop then tests the
            // parent's tail in turn, so several containers ending at the same place are closed one
            // after another.
            at = next_sibling[depth];
            depth--;
            continue;
        }

        Klv klv;
        if ( !read_klv(state.buffer, at, content_end[depth], klv) )
            return false;
        // The visitor sees a container before the nesting limit is tested, so it can still stop at
        // one that is too deep to enter.
        if ( visit(at, klv, container[depth]) )
            return true;

        std::uint32_t after = at + klv_header_size + klv.padded_size;
        // A run of zero bytes reads as empty entries with key 0 and the container type. They are
        // stepped over eight bytes at a time, as are empty containers.
        if ( klv.type == nested_type && klv.key != 0 && klv.data_size > 0 )
        {
            if ( depth == max_nesting )
                return false;
            depth++;
            container[depth] = at;
            // The contents end at the exact data size, while the next sibling starts after the
            // padding.
            content_end[depth] = at + klv_header_size + klv.data_size;
            next_sibling[depth] = after;
            at += klv_header_size;
        }
        else
        {
            at = after;
        }
    }
}

bool current_klv(const GPMF_stream* state, Klv& klv)
{
    return state && state->buffer &&
           read_klv(state->buffer, state->position, state->buffer_size, klv);
}

// The offsets of the last SCAL and TYPE entries before the current entry in its
// own container, or no_container.
struct Modifiers
{
    std::uint32_t scale = no_container;
    std::uint32_t type = no_container;
};

// Fills in the modifiers that apply to the current entry, and returns false when the walk does not
// reach it. Two passes are needed because the entry's container is known only once the entry is
// met, and the modifiers come before it.
bool find_modifiers(const GPMF_stream* state, Modifiers& out)
{
    const std::uint32_t target = state->position;
    const std::uint32_t scal = gpmf_key("SCAL");
    const std::uint32_t type = gpmf_key("TYPE");
    std::uint32_t target_container = no_container;
    // First pass: the container of the current entry.
    bool reached = false;
    walk(*state, [&](std::uint32_t at, const Klv&, std::uint32_t parent) {
        if ( at == target )
        {
            target_container = parent;
            reached = true;
        }
        return reached;
    });
    if ( !reached )
        return false;
    // The result can be ignored: the first pass has already walked the same bytes up to the target
    // without an error. Later entries overwrite earlier ones, so the last SCAL and the last TYPE
    // count.
    walk(*state, [&](std::uint32_t at, const Klv& klv, std::uint32_t parent) {
        if ( at == target )
            return true;
        if ( parent == target_container )
        {
            if ( klv.key == scal )
                out.scale = at;
            else if ( klv.key == type )
                out.type = at;
        }
        return false;
    });
    return true;
}

// Bytes per element, with 0 for a type that is unknown or has no fixed size; callers treat 0 as a
// refusal and must test it before dividing.
std::uint32_t type_size(char type)
{
    switch ( type )
    {
        case 'b': case 'B': case 'c': return 1;
        case 's': case 'S': return 2;
        case 'l': case 'L': case 'f': case 'F': case 'q': return 4;
        case 'j': case 'J': case 'd': case 'Q': return 8;
        case 'U': case 'G': return 16;
        default: return 0;
    }
}

bool is_numeric(char type)
{
    // strchr also finds the terminating zero, so type 0, the container type, has to be excluded
    // separately.
    return std::strchr("bBsSlLjJfdqQ", type) && type != '\0';
}

std::uint64_t read_be(const std::uint8_t* p, std::uint32_t size)
{
    std::uint64_t value = 0;
    for ( std::uint32_t i = 0; i < size; i++ )
        value = (value << 8) | p[i];
    return value;
}

// Reads one big-endian element as a double; the caller guarantees type_size(type) bytes at p. The
// narrowing casts restore the sign: the bytes FF FE of an 's' read as 65534 and become -2.
// Integers of 64 bits beyond 2^53 may be rounded.
double decode(const std::uint8_t* p, char type)
{
    switch ( type )
    {
        case 'b': return double(std::int8_t(p[0]));
        case 'B': return double(p[0]);
        case 's': return double(std::int16_t(read_be(p, 2)));
        case 'S': return double(std::uint16_t(read_be(p, 2)));
        case 'l': return double(std::int32_t(read_be(p, 4)));
        case 'L': return double(std::uint32_t(read_be(p, 4)));
        case 'j': return double(std::int64_t(read_be(p, 8)));
        case 'J': return double(read_be(p, 8));
        case 'f': {
            std::uint32_t bits = std::uint32_t(read_be(p, 4));
            float value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
        case 'd': {
            std::uint64_t bits = read_be(p, 8);
            double value;
            std::memcpy(&value, &bits, sizeof(value));
            return value;
        }
        // Fixed point: Q15.16 and Q31.32.
        case 'q': return double(std::int32_t(read_be(p, 4))) / 65536.0;
        case 'Q': return double(std::int64_t(read_be(p, 8))) / 4294967296.0;
        default: return 0;
    }
}

// Expands a TYPE string ("JlllSSSSBB", "f[3]L") into one type per element.
// Empty when the description is malformed.
std::vector<char> expand_type(const std::uint8_t* text, std::uint32_t size)
{
    std::vector<char> types;
    for ( std::uint32_t i = 0; i < size && text[i]; i++ )
    {
        char c = char(text[i]);
        if ( c == '[' )
        {
            if ( types.empty() )
                return {};
            std::uint32_t count = 0;
            i++;
            for ( ; i < size && text[i] >= '0' && text[i] <= '9'; i++ )
            {
                count = count * 10 + (text[i] - '0');
                // Relates the count to the length of the text: for the five bytes of "f[3]L" the
                // highest count accepted is 1275.
                if ( count > size * 255u )
                    return {};
            }
            if ( i >= size || text[i] != ']' || count == 0 )
                return {};
            // One element of the type is already in the list, so only count - 1 are added: "f[3]L"
            // gives f, f, f, L.
            types.insert(types.end(), count - 1, types.back());
        }
        else if ( type_size(c) == 0 )
        {
            return {};
        }
        else
        {
            types.push_back(c);
        }
    }
    return types;
}

// The element types of the current entry, empty when they cannot be known.
std::vector<char> element_types(const GPMF_stream* state, const Klv& klv, const Modifiers& mods)
{
    if ( klv.type == complex_type )
    {
        if ( mods.type == no_container )
            return {};
        Klv type_klv;
        if ( !read_klv(state->buffer, mods.type, state->buffer_size, type_klv) )
            return {};
        std::vector<char> types = expand_type(state->buffer + mods.type + klv_header_size,
                                              type_klv.data_size);
        std::uint32_t total = 0;
        for ( char t : types )
            total += type_size(t);
        // The scaling loop steps through a structure by these sizes, so they must add up to it
        // exactly; "f[3]L" fits only structures of 16 bytes.
        if ( total != klv.struct_size )
            return {};
        return types;
    }
    std::uint32_t size = type_size(klv.type);
    if ( size == 0 || klv.struct_size % size != 0 )
        return {};
    // Structures of six bytes with type 's' hold three elements.
    return std::vector<char>(klv.struct_size / size, klv.type);
}

} // namespace

GPMF_ERROR GPMF_Init(GPMF_stream* state, const void* buffer, std::uint32_t size_bytes)
{
    if ( !state || !buffer )
        return GPMF_ERROR_MEMORY;
    Klv klv;
    auto bytes = static_cast<const std::uint8_t*>(buffer);
    // The state is written only after this check, so a refused buffer leaves it as it was.
    if ( !read_klv(bytes, 0, size_bytes, klv) || klv.key != gpmf_key("DEVC") ||
         klv.type != nested_type )
        return GPMF_ERROR_BAD_STRUCTURE;
    state->buffer = bytes;
    state->buffer_size = size_bytes;
    state->position = 0;
    return GPMF_OK;
}

GPMF_ERROR GPMF_ResetState(GPMF_stream* state)
{
    if ( !state )
        return GPMF_ERROR_MEMORY;
    state->position = 0;
    return GPMF_OK;
}

// Moves to the next entry with the given key after the current one. Without the recurse flag only
// later entries of the same container qualify; with it, all later entries do, including those
// inside following containers and those beyond the end of the current one. On failure the position
// stays where it was.
GPMF_ERROR GPMF_FindNext(GPMF_stream* state, std::uint32_t key, std::uint32_t flags)
{
    if ( !state || !state->buffer )
        return GPMF_ERROR_MEMORY;
    const bool recurse = flags & GPMF_RECURSE_LEVELS;
    const std::uint32_t start = state->position;
    std::uint32_t start_container = no_container;
    bool passed = false;
    std::uint32_t found = no_container;
    bool intact = walk(*state, [&](std::uint32_t at, const Klv& klv, std::uint32_t parent) {
        // The walk always begins at the start of the payload, because that is how the containers
        // become known. Entries up to and including the current one are skipped, so repeated calls
        // move on from match to match.
        if ( !passed )
        {
            if ( at == start )
            {
                passed = true;
                start_container = parent;
            }
            return false;
        }
        if ( klv.key == 0 || (!recurse && parent != start_container) )
            return false;
        if ( klv.key == key )
        {
            found = at;
            return true;
        }
        return false;
    });
    // Damage behind a match goes unnoticed, since the walk stops at the match; it is reported only
    // when the search runs into it.
    if ( found == no_container )
        return intact ? GPMF_ERROR_FIND : GPMF_ERROR_BAD_STRUCTURE;
    state->position = found;
    return GPMF_OK;
}

std::uint32_t GPMF_Key(const GPMF_stream* state)
{
    Klv klv;
    return current_klv(state, klv) ? klv.key : 0;
}

char GPMF_Type(const GPMF_stream* state)
{
    Klv klv;
    // The 0 for an unusable state is also the type of a container, so the result alone does not
    // tell the two apart.
    return current_klv(state, klv) ? klv.type : 0;
}

std::uint32_t GPMF_StructSize(const GPMF_stream* state)
{
    Klv klv;
    return current_klv(state, klv) ? klv.struct_size : 0;
}

std::uint32_t GPMF_Repeat(const GPMF_stream* state)
{
    Klv klv;
    return current_klv(state, klv) ? klv.repeat : 0;
}

std::uint32_t GPMF_ElementsInStruct(const GPMF_stream* state)
{
    Klv klv;
    Modifiers mods;
    if ( !current_klv(state, klv) )
        return 0;
    // Only a complex entry needs its TYPE, so the payload is not walked for the others.
    if ( klv.type == complex_type && !find_modifiers(state, mods) )
        return 0;
    return std::uint32_t(element_types(state, klv, mods).size());
}

const void* GPMF_RawData(const GPMF_stream* state)
{
    Klv klv;
    if ( !current_klv(state, klv) )
        return nullptr;
    // Points into the caller's buffer at unconverted big-endian bytes, without any alignment
    // promise.
    return state->buffer + state->position + klv_header_size;
}

// Writes count structures, starting at structure first, as consecutive doubles ('d') or 32-bit
// integers ('l'), each element divided by its scale. The output buffer must be aligned for that
// type. All checks come before the first write, so an error leaves the buffer untouched.
GPMF_ERROR GPMF_ScaledData(const GPMF_stream* state, void* buffer, std::uint32_t buffer_size,
                           std::uint32_t first, std::uint32_t count, char type)
{
    Klv klv;
    Modifiers mods;
    if ( !buffer || !current_klv(state, klv) )
        return GPMF_ERROR_MEMORY;
    if ( type != 'd' && type != 'l' )
        return GPMF_ERROR_TYPE_NOT_SUPPORTED;
    if ( !find_modifiers(state, mods) )
        return GPMF_ERROR_BAD_STRUCTURE;
    std::vector<char> types = element_types(state, klv, mods);
    if ( types.empty() )
        return GPMF_ERROR_BAD_STRUCTURE;
    for ( char t : types )
        if ( !is_numeric(t) )
            return GPMF_ERROR_TYPE_NOT_SUPPORTED;

    const std::uint64_t elements = types.size();
    const std::uint64_t out_size = type == 'd' ? sizeof(double) : sizeof(std::int32_t);
    // The sums are done in 64 bits, where first + count cannot wrap. Ten structures of three
    // elements need 240 bytes as doubles and 120 as integers.
    if ( std::uint64_t(first) + count > klv.repeat ||
         std::uint64_t(count) * elements * out_size > buffer_size )
        return GPMF_ERROR_BUFFER_END;

    // Divisors: none, one for every element, or one per element.
    std::vector<double> scales(elements, 1.0);
    if ( mods.scale != no_container )
    {
        Klv scal;
        if ( !read_klv(state->buffer, mods.scale, state->buffer_size, scal) )
            return GPMF_ERROR_BAD_STRUCTURE;
        std::uint32_t size = type_size(scal.type);
        if ( !is_numeric(scal.type) || size == 0 || scal.struct_size % size != 0 )
            return GPMF_ERROR_BAD_STRUCTURE;
        // Counts the values across all structures, so three divisors may be stored as one
        // structure of three or as three structures of one.
        std::uint64_t values = std::uint64_t(scal.struct_size / size) * scal.repeat;
        const std::uint8_t* data = state->buffer + mods.scale + klv_header_size;
        if ( values != 1 && values != elements )
            return GPMF_ERROR_SCALE_COUNT;
        for ( std::uint64_t e = 0; e < elements; e++ )
        {
            double divisor = decode(data + (values == 1 ? 0 : e) * size, scal.type);
            // A zero or broken divisor would turn every value into inf or NaN.
            scales[e] = (divisor == 0 || !std::isfinite(divisor)) ? 1.0 : divisor;
        }
    }

    const std::uint8_t* in = state->buffer + state->position + klv_header_size +
                             std::uint64_t(first) * klv.struct_size;
    auto out_d = static_cast<double*>(buffer);
    auto out_l = static_cast<std::int32_t*>(buffer);
    std::uint64_t index = 0;
    for ( std::uint32_t sample = 0; sample < count; sample++ )
    {
        const std::uint8_t* p = in + std::uint64_t(sample) * klv.struct_size;
        for ( std::uint64_t e = 0; e < elements; e++, index++ )
        {
            double value = decode(p, types[e]) / scales[e];
            p += type_size(types[e]);
            if ( type == 'd' )
            {
                out_d[index] = value;
            }
            else
            {
                // Converting a double outside the integer's range is undefined, so such values are
                // clamped: an unscaled 4294967295 becomes 2147483647. Values in range lose their
                // fraction towards zero, -1.7 giving -1.
                constexpr double low = std::numeric_limits<std::int32_t>::min();
                constexpr double high = std::numeric_limits<std::int32_t>::max();
                out_l[index] = std::isnan(value) ? 0
                             : value <= low      ? std::numeric_limits<std::int32_t>::min()
                             : value >= high     ? std::numeric_limits<std::int32_t>::max()
                                                 : std::int32_t(value);
            }
        }
    }
    return GPMF_OK;
}
