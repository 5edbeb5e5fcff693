#pragma once

#include <QSet>
#include <QString>
#include <QVariantMap>

namespace app::cli {

/// Writes the message and a line feed as UTF-8 to standard error or standard output.
void show_message(const QString& message, bool error);

/// Values of a parsed command line, and whether the program must stop now.
class ParsedArguments
{
public:
    /// Shows the message on standard error; the program ends with code 1.
    void handle_error(const QString& message);
    /// Shows the message on standard output; the program ends with code 0.
    void handle_finish(const QString& message);

    QVariantMap values;
    QSet<QString> defined;
    QSet<QString> flags;
    int return_value = 0;
    bool finish = false;
};

} // namespace app::cli
