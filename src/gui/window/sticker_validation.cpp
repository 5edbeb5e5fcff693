/*
 * Runs a sticker check for one chat service and shows what it found in a modal dialog. A check
 * creates a temporary Lottie format object, listens to its message signal and turns each message
 * into a finding. The findings then go to the report builder, which lists them with severity icons
 * above a one-line verdict. Nothing is kept between runs: the document and composition are asked
 * from the host each time, and the dialog is destroyed once it closes.
 */
#include "gui/window/sticker_validation.hpp"

#include <memory>

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "io/lottie/tgs_format.hpp"

namespace orvanth::gui {

namespace {

// StickerValidation is not a QObject and has no tr() of its own. The texts are looked up in the
// main window's translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::gui::OrvanthWindow", text);
}

QString title(StickerService service)
{
    return service == StickerService::Telegram ? tr("Validate Telegram Sticker") : tr("Validate Discord Sticker");
}

QString icon_name(StickerService service)
{
    return service == StickerService::Telegram ? QStringLiteral("telegram") : QStringLiteral("discord");
}

QIcon severity_icon(app::log::Severity severity)
{
    switch ( severity )
    {
        case app::log::Info:
            return QIcon::fromTheme(QStringLiteral("dialog-information"));
        case app::log::Warning:
            return QIcon::fromTheme(QStringLiteral("dialog-warning"));
        // Every severity other than Info and Warning gets the error icon.
        default:
            return QIcon::fromTheme(QStringLiteral("dialog-error"));
    }
}

} // namespace

// Gathers the messages into a list in the order they are emitted. A null document or composition
// gives an empty list without running a check.
std::vector<StickerFinding> check_sticker(StickerService service, model::Document* document,
                                          model::Composition* composition)
{
    std::vector<StickerFinding> findings;
    if ( !document || !composition )
        return findings;
    // The format is only the channel the check reports through.
    auto collect = [&findings](const QString& text, app::log::Severity severity) {
        // Connected without a context object, so it runs directly on each emission. It holds
        // `findings` by reference, which works because both `format` objects below are destroyed
        // before the list is returned.
        findings.push_back({text, severity});
    };
    if ( service == StickerService::Telegram )
    {
        io::lottie::TgsFormat format;
        QObject::connect(&format, &io::ImportExport::message, collect);
        format.validate(document, composition);
    }
    else
    {
        // Discord's rules are a free function rather than a format's own method, so a plain Lottie
        // format is passed in to carry the messages.
        io::lottie::LottieFormat format;
        QObject::connect(&format, &io::ImportExport::message, collect);
        io::lottie::validate_discord(document, composition, &format);
    }
    return findings;
}

StickerValidation::StickerValidation(Host& host)
    : host(host)
{
}

QString StickerValidation::result_text(const std::vector<StickerFinding>& findings)
{
    // Any finding counts, whatever its severity: a sticker the service refuses is what the check is for.
    return findings.empty() ? tr("No issues found") : tr("Some issues detected");
}

QDialog* StickerValidation::report_dialog(StickerService service, const std::vector<StickerFinding>& findings,
                                          QWidget* parent)
{
    // The smart pointer frees the dialog, and with it the child widgets, if building it throws.
    // release() at the end hands ownership to the caller.
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(title(service));
    dialog->setWindowIcon(QIcon::fromTheme(icon_name(service)));
    auto layout = new QVBoxLayout(dialog.get());

    auto list = new QListWidget(dialog.get());
    list->setObjectName(QStringLiteral("sticker_findings"));
    for ( const StickerFinding& finding : findings )
        list->addItem(new QListWidgetItem(severity_icon(finding.severity), finding.text));
    layout->addWidget(list);

    auto result = new QLabel(result_text(findings), dialog.get());
    result->setObjectName(QStringLiteral("sticker_result"));
    layout->addWidget(result);

    auto buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog.get());
    // A Close button has the reject role, so clicking it emits rejected(), which ends the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    layout->addWidget(buttons);
    return dialog.release();
}

void StickerValidation::validate(StickerService service)
{
    // The check has finished before the dialog is built, so the report is complete when it opens.
    // exec() blocks until it is closed, and the dialog is then deleted here instead of staying
    // with its parent widget.
    std::unique_ptr<QDialog> dialog(
        report_dialog(service, check_sticker(service, host.document(), host.composition()), host.dialog_parent()));
    dialog->exec();
}

void StickerValidation::validate_tgs()
{
    validate(StickerService::Telegram);
}

void StickerValidation::validate_discord()
{
    validate(StickerService::Discord);
}

} // namespace orvanth::gui
