#pragma once

#include <utility>
#include <vector>

#include "app/cli/argument.hpp"
#include "app/cli/parsed_arguments.hpp"

namespace app::cli {

/// Declared options and positionals in titled groups, and the parse of a command line.
class Parser
{
public:
    /// Help lines are laid out for a terminal of this width.
    static constexpr int terminal_width = 79;
    /// The names column grows no wider than this; longer names continue on the next lines.
    static constexpr int max_names_width = 32;

    struct ArgumentGroup
    {
        /// Kind of an entry of `args`.
        enum Kind { Option = 0, Positional = 1 };

        QString name;
        std::vector<std::pair<int, int>> args;
    };

    explicit Parser(QString description);

    Parser& add_group(const QString& title);
    Parser& add_argument(Argument argument);

    const Argument* option_from_arg(const QString& word) const;

    /// Reads `words` from index `first` on; messages go to standard output or error.
    ParsedArguments parse(const QStringList& words, int first = 0) const;

    QString help_text() const;
    QString version_text() const;
    QString wrap_text(const QString& names, int width, const QString& description) const;

    QString description;
    /// The program shown in the usage line; empty for the application's own first argument.
    QString program;
    std::vector<Argument> options;
    std::vector<Argument> positional;
    std::vector<ArgumentGroup> groups;
};

} // namespace app::cli
