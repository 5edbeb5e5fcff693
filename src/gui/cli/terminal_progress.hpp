#pragma once

#include <cstdio>

#include <QString>

namespace orvanth::gui {

/**
 * A percentage rewritten in place on a terminal, for headless steps that take minutes
 * (tracing a large picture). Off a terminal it prints nothing, so that logs and pipes
 * get no carriage returns.
 */
class TerminalProgress
{
public:
    /// Over @p stream, shown only when @p terminal is true.
    TerminalProgress(std::FILE* stream, bool terminal, QString label);
    /// Over standard error, when it is a terminal.
    explicit TerminalProgress(QString label);
    /// Ends the line if anything was shown.
    ~TerminalProgress();

    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    void set_maximum(int maximum);
    /// Rewrites the line when the whole percentage changed.
    void set_value(int value);

private:
    std::FILE* stream;
    bool terminal;
    QString label;
    int maximum = 0;
    int shown = -1;
};

} // namespace orvanth::gui
