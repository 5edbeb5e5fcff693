#pragma once

#include <cstdint>
#include <cstring>

// A four-character code as the word whose bytes in memory are the characters
// in order, the form in which keys are compared and passed around.
inline std::uint32_t gpmf_key(const char (&code)[5])
{
    std::uint32_t key = 0;
    std::memcpy(&key, code, sizeof(key));
    return key;
}
