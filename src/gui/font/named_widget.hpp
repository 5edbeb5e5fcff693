#pragma once

#include <QString>

namespace orvanth::gui::font {

/// @p widget with the object name by which tests and saved states find it.
template<class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace orvanth::gui::font
