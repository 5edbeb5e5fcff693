#pragma once

#include <QObject>

namespace app::widgets {

/// Event filter that keeps Return and Enter from reaching a dialog's default button,
/// so confirming a field does not close the dialog. Escape still closes it.
class NoCloseOnEnter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace app::widgets
