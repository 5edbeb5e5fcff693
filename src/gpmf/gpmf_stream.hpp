#pragma once

#include <cstdint>

// Parse state of one GPMF payload: a cursor on one KLV entry of the buffer.
// Plain value: a copy is an independent cursor on the same bytes.
struct GPMF_stream
{
    const std::uint8_t* buffer = nullptr;
    std::uint32_t buffer_size = 0;
    std::uint32_t position = 0;
};

enum GPMF_ERROR : std::uint32_t
{
    GPMF_OK = 0,
    GPMF_ERROR_MEMORY,
    GPMF_ERROR_BAD_STRUCTURE,
    GPMF_ERROR_BUFFER_END,
    GPMF_ERROR_FIND,
    GPMF_ERROR_TYPE_NOT_SUPPORTED,
    GPMF_ERROR_SCALE_COUNT,
};

// Search flag: walk into nested containers and across container boundaries.
constexpr std::uint32_t GPMF_RECURSE_LEVELS = 1;

// Sets the state on a payload; succeeds only when it begins with a DEVC container
// whose size fits the buffer. The cursor then stands on that container.
GPMF_ERROR GPMF_Init(GPMF_stream* state, const void* buffer, std::uint32_t size_bytes);
GPMF_ERROR GPMF_ResetState(GPMF_stream* state);

// Moves the cursor to the next entry with the key after the current one, in the
// order the entries appear in the payload. On failure the cursor stays put.
GPMF_ERROR GPMF_FindNext(GPMF_stream* state, std::uint32_t key, std::uint32_t flags);

// Properties of the entry under the cursor.
std::uint32_t GPMF_Key(const GPMF_stream* state);
char GPMF_Type(const GPMF_stream* state);
std::uint32_t GPMF_StructSize(const GPMF_stream* state);
std::uint32_t GPMF_Repeat(const GPMF_stream* state);
// Values per sample; for the complex type the length of the preceding TYPE entry.
// 0 when the sample size does not divide into whole elements.
std::uint32_t GPMF_ElementsInStruct(const GPMF_stream* state);
// The entry's raw (big-endian) data, GPMF_StructSize × GPMF_Repeat bytes.
const void* GPMF_RawData(const GPMF_stream* state);

// Converts samples [first, first + count) of the entry under the cursor into
// `type` ('d' double, 'l' int32, clamped), each element divided by the SCAL entry
// that precedes it in the same container.
GPMF_ERROR GPMF_ScaledData(const GPMF_stream* state, void* buffer, std::uint32_t buffer_size,
                           std::uint32_t first, std::uint32_t count, char type);
