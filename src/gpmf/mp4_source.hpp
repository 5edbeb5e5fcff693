#pragma once

#include <cstdint>

// One MP4 file opened on its GPMF metadata track.
struct Mp4Source;

// Opens `name` on its first track of handler `type` (e.g. "meta") whose sample
// description is `subtype` (e.g. "gpmd"). Null when the file is no readable MP4
// or holds no such track with a sample table.
Mp4Source* OpenMP4Source(const char* name, std::uint32_t type, std::uint32_t subtype);
void CloseSource(Mp4Source* source);

// The track's duration in seconds, from its sample-timing table.
float GetDuration(const Mp4Source* source);
std::uint32_t GetNumberPayloads(const Mp4Source* source);
// 0 for an index out of range.
std::uint32_t GetPayloadSize(const Mp4Source* source, std::uint32_t index);
// Resizes `buffer` (null or an earlier result) to the payload and reads it. On
// failure the buffer passed in is released and null returned.
std::uint32_t* GetPayload(Mp4Source* source, std::uint32_t* buffer, std::uint32_t index);
void FreePayload(std::uint32_t* buffer);
// Start and end of a payload in seconds since 1970, spread evenly from the track's
// creation time. Nonzero when the track has no usable timing.
std::uint32_t GetPayloadTime(const Mp4Source* source, std::uint32_t index, double* in, double* out);
