#pragma once

#include <vector>

#include <QColor>
#include <QString>

namespace orvanth::io::aep {

struct LineStyle
{
    int entry_5 = 0;
    int count = 0;
};

struct CharacterStyle
{
    int entry_0 = 0;
    double entry_1 = 0;
    bool entry_2 = false;
    bool entry_3 = false;
    int entry_12 = 0;
    int entry_13 = 0;
    QColor entry_53;
    QColor entry_54;
    bool entry_57 = false;
    bool entry_58 = false;
    double entry_63 = 0;
    int count = 0;
};

/// One text document of a text layer: its text and its paragraph and character runs.
struct TextDocument
{
    QString text;
    std::vector<LineStyle> line_styles;
    std::vector<CharacterStyle> character_styles;
};

} // namespace orvanth::io::aep
