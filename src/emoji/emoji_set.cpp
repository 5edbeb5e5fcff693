/*
 * Turns the JSON description of an emoji image set into addresses, archive folders and file names.
 * Loading goes from the set down to its download and folders, and a repository template, when
 * present, is applied last to fill in what follows from the repository. Afterwards the lookups
 * combine the folder of a size with the set's own spelling of an emoji slug. They only build paths
 * and never touch the disk.
 */
#include "emoji/emoji_set.hpp"

#include <QJsonArray>
#include <QJsonValue>

namespace orvanth::emoji {

const QString github_web_address = QStringLiteral("https://github.com/");
const QString github_raw_address = QStringLiteral("https://raw.githubusercontent.com/");

namespace {

// Looks at the first code point, joining a surrogate pair when there is one. Digits and caseless
// letters count as not upper case, and so does an empty text.
bool starts_upper_case(const QString& text)
{
    if ( text.isEmpty() )
        return false;
    char32_t first = text.at(0).unicode();
    if ( text.at(0).isHighSurrogate() && text.size() > 1 )
        first = QChar::surrogateToUcs4(text.at(0), text.at(1));
    return QChar::category(first) == QChar::Letter_Uppercase;
}

} // namespace

QString EmojiSetSlugFormat::slug(QString emoji_slug) const
{
    // The case changes before the separator and prefix go in, so those two keep their own case.
    // With upper case and "_", "1f1ea-1f1fa" becomes "1F1EA_1F1FA".
    if ( upper_case )
        emoji_slug = emoji_slug.toUpper();
    if ( separator != QLatin1Char('-') )
        emoji_slug.replace(QLatin1Char('-'), separator);
    return prefix + emoji_slug;
}

EmojiSetDirectory EmojiSetDirectory::load(const QJsonObject& object)
{
    EmojiSetDirectory directory;
    directory.path = object[QLatin1String("path")].toString();
    directory.format = object[QLatin1String("format")].toString();
    // A scalable folder keeps the default size of -1, whatever the data say; a raster folder
    // without a numeric size gets 0.
    if ( directory.format != QLatin1String("svg") )
        directory.size = object[QLatin1String("size")].toInt(0);
    return directory;
}

EmojiSetDownload EmojiSetDownload::load(const QJsonObject& object)
{
    EmojiSetDownload download;
    download.url = QUrl(object[QLatin1String("url")].toString());
    for ( const QJsonValue& value : object[QLatin1String("paths")].toArray() )
    {
        EmojiSetDirectory directory = EmojiSetDirectory::load(value.toObject());
        // The first folder of a size wins.
        download.paths.emplace(directory.size, std::move(directory));
    }
    return download;
}

GitHubTemplate GitHubTemplate::load(const QJsonObject& object)
{
    GitHubTemplate result;
    result.repo = object[QLatin1String("repo")].toString();
    result.org = object[QLatin1String("org")].toString();
    // A tag takes precedence when the data give both a tag and a branch.
    if ( object.contains(QLatin1String("tag")) )
    {
        result.is_tag = true;
        result.ref = object[QLatin1String("tag")].toString();
    }
    else
    {
        result.is_tag = false;
        result.ref = object[QLatin1String("branch")].toString();
    }
    return result;
}

// Overwrites the set's page and archive addresses and prefixes its folder paths in place, so it
// must run only once per set and after the download folders are loaded.
void GitHubTemplate::apply(EmojiSet& set) const
{
    QString repository = org + QLatin1Char('/') + repo;
    set.url = QUrl(github_web_address + repository);

    // The service's archive of tag "v2.0" unpacks into "<repo>-2.0/".
    QString folder_ref = ref;
    if ( is_tag && folder_ref.startsWith(QLatin1Char('v')) )
        folder_ref.remove(0, 1);

    // The address needs the ref as written, with its "v"; only the folder name inside the archive
    // loses it.
    set.download.url = QUrl(github_web_address + repository + QLatin1String("/archive/refs/")
        + (is_tag ? QLatin1String("tags/") : QLatin1String("heads/")) + ref + QLatin1String(".tar.gz"));

    for ( auto& [size, directory] : set.download.paths )
    {
        // The preview must be built before the path is rewritten below, since the raw address uses
        // the path inside the repository. The file name follows the path directly, so a path that
        // is not empty has to end in "/".
        if ( size == -1 )
            set.preview = github_raw_address + repository + QLatin1Char('/') + ref + QLatin1Char('/')
                + directory.path + QLatin1String("%1.svg");
        // For repository "set", tag "v2.0" and path "svg/" this gives "set-2.0/svg/".
        directory.path = repo + QLatin1Char('-') + folder_ref + QLatin1Char('/') + directory.path;
    }
}

EmojiSet EmojiSet::load(const QJsonObject& object)
{
    EmojiSet set;
    set.name = object[QLatin1String("name")].toString();
    set.url = QUrl(object[QLatin1String("url")].toString());
    set.license = object[QLatin1String("license")].toString();
    set.preview = object[QLatin1String("preview")].toString();

    // A sample such as "A_": its case and its last character. Without one the
    // defaults (lower case, "-") stay.
    QString sample = object[QLatin1String("slug_format")].toString();
    if ( !sample.isEmpty() )
    {
        set.slug_format.upper_case = starts_upper_case(sample);
        set.slug_format.separator = sample.back();
    }
    set.slug_format.prefix = object[QLatin1String("slug_prefix")].toString();
    set.download = EmojiSetDownload::load(object[QLatin1String("download")].toObject());

    if ( object.contains(QLatin1String("template")) )
        GitHubTemplate::load(object[QLatin1String("template")].toObject()).apply(set);
    return set;
}

QUrl EmojiSet::preview_url(const QString& emoji_slug) const
{
    // Works on a copy, because replace() changes the string in place and the pattern is needed
    // again for the next emoji.
    return QUrl(QString(preview).replace(QLatin1String("%1"), slug_format.slug(emoji_slug)), QUrl::TolerantMode);
}

bool EmojiSet::has_size(int size) const
{
    return download.paths.count(size) != 0;
}

QDir EmojiSet::image_path(int size) const
{
    auto found = download.paths.find(size);
    if ( found == download.paths.end() )
        return QDir();
    return QDir(path.absoluteFilePath(found->second.path));
}

QString EmojiSet::image_path(int size, const QString& emoji_slug) const
{
    auto found = download.paths.find(size);
    if ( found == download.paths.end() )
        return {};
    const EmojiSetDirectory& directory = found->second;
    // The extension is that of the chosen folder, so one slug leads to different file types
    // depending on the size.
    return path.absoluteFilePath(directory.path + QLatin1Char('/') + slug_format.slug(emoji_slug)
        + QLatin1Char('.') + directory.format);
}

QString install_folder_name(const QString& set_name)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(set_name.size());
    for ( QChar c : set_name )
    {
        // Refused characters are replaced, not dropped, so "a/b" becomes "a_b" and its parts stay
        // apart.
        if ( c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c) )
            name.append(QLatin1Char('_'));
        else
            name.append(c);
    }

    // "." and ".." name this folder and its parent; Windows drops trailing dots and blanks.
    auto trimmed = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    while ( !name.isEmpty() && trimmed(name.front()) )
        name.remove(0, 1);
    while ( !name.isEmpty() && trimmed(name.back()) )
        name.chop(1);
    // A name made up of dots and blanks, such as "..", has nothing left after trimming and gets a
    // fixed name, so the result is never empty.
    if ( name.isEmpty() )
        name = QStringLiteral("emoji-set");
    return name;
}

} // namespace orvanth::emoji
