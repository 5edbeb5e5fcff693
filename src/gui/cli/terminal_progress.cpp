/*
 * Redraws a percentage over itself by starting each update with a carriage return and writing no
 * newline; the last percentage shown decides whether to redraw and whether the destructor has a
 * line to end.
 */
#include "gui/cli/terminal_progress.hpp"

#include <algorithm>

#include <unistd.h>

namespace orvanth::gui {

TerminalProgress::TerminalProgress(std::FILE* stream, bool terminal, QString label)
    : stream(stream), terminal(terminal), label(std::move(label))
{
}

TerminalProgress::TerminalProgress(QString label)
    : TerminalProgress(stderr, isatty(STDERR_FILENO) == 1, std::move(label))
{
}

TerminalProgress::~TerminalProgress()
{
    if ( terminal && shown >= 0 )
    {
        std::fputc('\n', stream);
        std::fflush(stream);
    }
}

void TerminalProgress::set_maximum(int new_maximum)
{
    maximum = new_maximum;
}

void TerminalProgress::set_value(int value)
{
    // The maximum starts at 0, which would divide by zero below.
    if ( !terminal || maximum <= 0 )
        return;
    // Widened to 64 bits, as value * 100 overflows an int above about 21 million. The division
    // truncates: 7 of 200 shows 3%.
    const int percent = std::clamp(int(qint64(value) * 100 / maximum), 0, 100);
    if ( percent == shown )
        return;
    shown = percent;
    const QByteArray text = QStringLiteral("\r%1 %2%").arg(label).arg(percent).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

} // namespace orvanth::gui
