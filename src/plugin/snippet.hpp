#pragma once

#include <QString>

namespace orvanth::plugin {

/// One of the user's Python snippets: a file named after it in the "snippets" data folder.
class Snippet
{
public:
    Snippet() = default;
    explicit Snippet(const QString& name) { set_name(name); }

    const QString& name() const { return name_; }
    /// Renames, filtered to the characters safe in file names; the file follows when it exists.
    void set_name(const QString& text);
    /// Creates the file with a short header when it does not exist yet.
    bool ensure_file_exists() const;
    /// The file's text; empty when it cannot be read.
    QString get_source() const;
    QString filename() const { return snippet_filename(name_); }

    static QString snippet_path();
    static QString snippet_filename(const QString& name);
    static QString filter_name(const QString& text);

private:
    QString name_;
};

} // namespace orvanth::plugin
