#include "gui/widgets/script_stop_offer.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace orvanth::gui {

class ScriptStopOffer::Private
{
public:
    QPointer<QWidget> parent;
    QString name;
    QElapsedTimer running;
    QPointer<QMessageBox> box;
    bool stopped = false;

    void offer()
    {
        box = new QMessageBox(QMessageBox::Warning, name,
            QCoreApplication::translate("ScriptStopOffer", "%1 is still running.").arg(name), QMessageBox::NoButton,
            parent ? parent->window() : nullptr);
        box->setObjectName(QStringLiteral("script_stop_offer"));
        box->setInformativeText(QCoreApplication::translate("ScriptStopOffer",
            "Stop it to go on editing: what it changed is undone."));
        QAbstractButton* stop = box->addButton(QCoreApplication::translate("ScriptStopOffer", "Stop"),
                                               QMessageBox::RejectRole);
        box->setEscapeButton(stop);
        box->setDefaultButton(qobject_cast<QPushButton*>(stop));
        // Modal: while the script holds the document, only this message takes input.
        box->setWindowModality(Qt::ApplicationModal);
        QObject::connect(box, &QMessageBox::finished, [this] { stopped = true; });
        box->show();
    }
};

ScriptStopOffer::ScriptStopOffer(QWidget* parent, const QString& name)
    : d(std::make_unique<Private>())
{
    d->parent = parent;
    d->name = name;
    d->running.start();
}

ScriptStopOffer::~ScriptStopOffer()
{
    if ( d->box )
    {
        d->box->hide();
        d->box->deleteLater();
    }
}

bool ScriptStopOffer::pump()
{
    if ( !d->stopped && !d->box && d->running.elapsed() >= offer_after_ms )
        d->offer();
    // Before the offer, input waits for the script: a click meant for the window would
    // otherwise act on a document the script is still changing.
    QCoreApplication::processEvents(d->box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return d->stopped;
}

bool ScriptStopOffer::stopped() const
{
    return d->stopped;
}

} // namespace orvanth::gui
