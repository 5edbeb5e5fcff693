#pragma once

#include <QStringList>
#include <QVariant>

namespace app::cli {

/// One option or positional argument of the command line.
class Argument
{
public:
    enum Type
    {
        Flag = 0,
        String = 1,
        Int = 2,
        Size = 3,
        ShowHelp = 4,
        ShowVersion = 5,
    };

    Argument(QStringList names, QString description, Type type, QVariant default_value = {},
             QString arg_name = {}, QString slug = {}, int nargs = 1);
    /// A flag, or a positional string when given one name without a leading "-".
    Argument(QStringList names, QString description);

    /// The longest name without its leading dashes.
    static QString get_slug(const QStringList& names);

    bool is_positional() const;

    QVariant arg_to_value(const QString& word, bool* ok) const;
    /// Throws ArgumentError when the word does not convert.
    QVariant arg_to_value(const QString& word) const;
    /// Takes the words the argument needs from `index` on, advancing it past them.
    /// Throws ArgumentError when words are missing or do not convert.
    QVariant args_to_value(const QStringList& words, int& index) const;

    /// Names and value placeholder as shown in the help text.
    QString help_text_name() const;

    QStringList names;
    QString description;
    Type type = Flag;
    QString arg_name;
    QString slug;
    int nargs = 0;
    QVariant default_value;
};

} // namespace app::cli
