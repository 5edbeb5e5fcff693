#pragma once

#include <QDialog>

class QTabWidget;

namespace orvanth::gui {

/// Shows what the system clipboard holds: one tab per format, as text and, when binary, in hexadecimal.
class ClipboardInspector : public QDialog
{
    Q_OBJECT

public:
    explicit ClipboardInspector(QWidget* parent);

    void load(QTabWidget* tabs);
};

} // namespace orvanth::gui
