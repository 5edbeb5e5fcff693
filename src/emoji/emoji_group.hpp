#pragma once

#include <vector>

#include <QString>

#include "emoji/emoji.hpp"

namespace orvanth::emoji {

/// A subgroup of the table ("face-smiling"), owning its rows in table order.
struct EmojiSubGroup
{
    QString name;
    std::vector<Emoji> emoji;
};

/// A group of the table ("Smileys & Emotion").
struct EmojiGroup
{
    QString name;
    /// The group's subgroups in order; static objects of their own, not owned.
    std::vector<EmojiSubGroup*> children;

    /// Every group in order, built before main and never changed afterwards, so
    /// readers may keep pointers into it; the groups are not owned.
    static std::vector<EmojiGroup*> table;
};

} // namespace orvanth::emoji
