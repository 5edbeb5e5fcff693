#pragma once

#include <memory>

#include <QString>

class QWidget;

namespace orvanth::gui {

/**
 * Offers to stop a script that runs longer than a moment.
 *
 * The script runs on the window's thread, which it holds until it returns: the script's
 * context calls pump() between its steps, which keeps the window drawn and, once the
 * script has run a while, shows a modal message with Stop (Escape too). Only that message
 * takes input meanwhile, so nothing else can change the document under the script.
 */
class ScriptStopOffer
{
public:
    /// Above @p parent's window; @p name says what runs (the plugin's name).
    ScriptStopOffer(QWidget* parent, const QString& name);
    ~ScriptStopOffer();

    ScriptStopOffer(const ScriptStopOffer&) = delete;
    ScriptStopOffer& operator=(const ScriptStopOffer&) = delete;

    /// Processes the window's events; true once the user asked to stop.
    bool pump();
    bool stopped() const;

    /// How long a script runs before the offer appears.
    static constexpr int offer_after_ms = 1500;
    /// How often a running script calls pump().
    static constexpr int pump_interval_ms = 50;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
