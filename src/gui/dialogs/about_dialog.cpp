#include "gui/dialogs/about_dialog.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app_info.hpp"

namespace orvanth::gui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    const auto& info = orvanth::AppInfo::instance();
    setWindowTitle(tr("About %1").arg(info.name()));
    auto layout = new QVBoxLayout(this);
    auto title = new QLabel(QStringLiteral("<h1>%1 %2</h1>").arg(info.name().toHtmlEscaped(), info.version().toHtmlEscaped()), this);
    layout->addWidget(title);
    auto description = new QLabel(info.description(), this);
    description->setWordWrap(true);
    layout->addWidget(description);
    auto buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace orvanth::gui
