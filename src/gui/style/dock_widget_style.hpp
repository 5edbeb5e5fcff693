#pragma once

#include <QProxyStyle>

namespace orvanth::gui::style {

/// Draws a dock widget's title with the dock's window icon in front of the text.
class DockWidgetStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace orvanth::gui::style
