#pragma once

#include <QtGlobal>

#include "io/rive/type_system.hpp"

/*
 * The property table of a file gives each listed key a 2-bit code of how its values are
 * encoded, four codes to a 32-bit word (the first key of a group in the lowest bits).
 */
namespace orvanth::io::rive::detail {

constexpr int codes_per_word = 4;
constexpr int code_bits = 2;
constexpr quint32 code_mask = 0x3;

/// Booleans are written as a LEB128 byte and bytes like strings, so each shares a code.
inline quint32 field_code(PropertyType type)
{
    switch ( type )
    {
        case PropertyType::String:
        case PropertyType::Bytes:
            return 1;
        case PropertyType::Float:
            return 2;
        case PropertyType::Color:
            return 3;
        case PropertyType::VarUint:
        case PropertyType::Bool:
            break;
    }
    return 0;
}

inline PropertyType field_type(quint32 code)
{
    switch ( code & code_mask )
    {
        case 1:
            return PropertyType::String;
        case 2:
            return PropertyType::Float;
        case 3:
            return PropertyType::Color;
        default:
            return PropertyType::VarUint;
    }
}

} // namespace orvanth::io::rive::detail
