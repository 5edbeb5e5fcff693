#pragma once

#include <QMenu>

namespace orvanth::model {
class DocumentNode;
} // namespace orvanth::model

namespace orvanth::gui {

class OrvanthWindow;

/**
 * The context menu of one document node, built whole when made: visibility and lock,
 * reordering, conversions, new child styles and modifiers, references and timing.
 * The canvas, the layer view and the timeline open it; whoever opens it keeps the
 * node and the window alive while it is shown.
 */
class NodeMenu : public QMenu
{
    Q_OBJECT

public:
    NodeMenu(model::DocumentNode* node, gui::OrvanthWindow* window, QWidget* parent);
};

} // namespace orvanth::gui
