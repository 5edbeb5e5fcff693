/*
 * Reports the outcome that stops a program early: the message is written and flushed, then
 * return_value and finish are set for the caller to act on, as nothing here exits.
 */
#include "app/cli/parsed_arguments.hpp"

#include <cstdio>

namespace app::cli {

void show_message(const QString& message, bool error)
{
    QByteArray text = (message + '\n').toUtf8();
    std::FILE* stream = error ? stderr : stdout;
    std::fwrite(text.constData(), 1, size_t(text.size()), stream);
    std::fflush(stream);
}

void ParsedArguments::handle_error(const QString& message)
{
    show_message(message, true);
    return_value = 1;
    finish = true;
}

void ParsedArguments::handle_finish(const QString& message)
{
    show_message(message, false);
    return_value = 0;
    finish = true;
}

} // namespace app::cli
