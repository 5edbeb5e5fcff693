#pragma once

#include <vector>

#include <QString>

#include "app/log/log_line.hpp"
#include "gui/window/window_access.hpp"

class QDialog;
class QWidget;

namespace orvanth::gui {

/// The chat services whose animated-sticker limits the editor checks.
enum class StickerService
{
    Telegram,
    Discord,
};

/// One problem a sticker check found.
struct StickerFinding
{
    QString text;
    app::log::Severity severity = app::log::Info;
};

/// Checks @p composition of @p document against @p service's sticker limits; writes nothing.
std::vector<StickerFinding> check_sticker(StickerService service, model::Document* document,
                                          model::Composition* composition);

/**
 * Validate Telegram Sticker and Validate Discord Sticker: the check's findings in a
 * modal report built anew each time, ending in "No issues found" or, when the check
 * reported anything, "Some issues detected".
 */
class StickerValidation
{
public:
    using Host = WindowAccess;

    explicit StickerValidation(Host& host);

    void validate_tgs();
    void validate_discord();

    /// The report of @p findings for @p service, not shown yet; owned by the caller.
    static QDialog* report_dialog(StickerService service, const std::vector<StickerFinding>& findings,
                                  QWidget* parent);
    static QString result_text(const std::vector<StickerFinding>& findings);

private:
    void validate(StickerService service);

    Host& host;
};

} // namespace orvanth::gui
