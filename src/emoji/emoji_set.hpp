#pragma once

#include <map>

#include <QChar>
#include <QDir>
#include <QJsonObject>
#include <QString>
#include <QUrl>

namespace orvanth::emoji {

/// How an emoji's slug ("1f1ea-1f1fa") becomes the stem of its file name in a set.
struct EmojiSetSlugFormat
{
    bool upper_case = false;
    QChar separator = QLatin1Char('-');
    QString prefix;

    /// The file slug of @p emoji_slug: case and separator changed, prefix added.
    QString slug(QString emoji_slug) const;
};

/// One folder of images in a set's archive and, once installed, in its install folder.
struct EmojiSetDirectory
{
    /// Relative, with "/" separators.
    QString path;
    /// Extension of its files without the dot; "svg" marks the scalable folder.
    QString format;
    /// Pixel size of raster images, -1 for the scalable folder.
    int size = -1;

    static EmojiSetDirectory load(const QJsonObject& object);
};

/// Where a set's archive is and which of its folders hold images.
struct EmojiSetDownload
{
    QUrl url;
    /// One folder per size, ascending; -1 is the scalable folder.
    std::map<int, EmojiSetDirectory> paths;

    static EmojiSetDownload load(const QJsonObject& object);
};

struct EmojiSet;

/// A set published as a repository of a code-hosting service: its addresses and
/// archive folders follow from the repository, its owner and a tag or branch.
struct GitHubTemplate
{
    QString repo;
    QString org;
    bool is_tag = false;
    QString ref;

    static GitHubTemplate load(const QJsonObject& object);
    void apply(EmojiSet& set) const;
};

/// Web address of the code-hosting service, ending in "/".
extern const QString github_web_address;
/// Raw-file address of the code-hosting service, ending in "/".
extern const QString github_raw_address;

/// One downloadable emoji image set, as "emoji/sets.json" describes it.
struct EmojiSet
{
    QString name;
    /// Web page of the set.
    QUrl url;
    QString license;
    /// Address of one scalable image, "%1" standing for the file slug.
    QString preview;
    EmojiSetSlugFormat slug_format;
    EmojiSetDownload download;
    /// Install folder, assigned by the set manager.
    QDir path;

    static EmojiSet load(const QJsonObject& object);

    QUrl preview_url(const QString& emoji_slug) const;
    /// Absolute installed folder of the images of @p size; a default QDir when the set
    /// declares no such size.
    QDir image_path(int size) const;
    /// Absolute path of the installed image of @p emoji_slug at @p size (the file may
    /// not exist); empty when the set declares no such size.
    QString image_path(int size, const QString& emoji_slug) const;
    bool has_size(int size) const;
};

/// The name of the folder below "emoji/" that holds the set called @p set_name.
///
/// Set names come from a data file that users may edit or download, so a name can
/// never name another folder: separators, drive marks and characters file systems
/// refuse become "_", and leading or trailing dots and blanks go.
QString install_folder_name(const QString& set_name);

} // namespace orvanth::emoji
