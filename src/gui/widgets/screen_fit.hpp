#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace orvanth::gui {

/**
 * The part of the screen that @p window shows on (or will show on, when it is not shown
 * yet and has a parent) that windows may take: without task bars and panels.
 * Empty when there is no screen.
 */
QRect available_screen_area(const QWidget* window);

/// @p wanted, no larger than what that screen leaves for @p window inside its frame.
QSize fit_to_screen(const QWidget* window, const QSize& wanted);

/**
 * Resizes @p window to @p wanted, or less where its screen is smaller; a shown window
 * whose frame then reaches past the screen's edges moves back onto it.
 */
void resize_within_screen(QWidget* window, const QSize& wanted);

} // namespace orvanth::gui
