#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

namespace orvanth::emoji {

/// Outcome of installing a downloaded set archive.
struct EmojiSetInstallResult
{
    bool installed = false;
    /// Why nothing was installed.
    QString error;
};

/// Installs the files of @p archive below @p folders (archive paths of folders) into
/// @p install_folder, keeping their archive paths.
///
/// The files are first extracted, within size limits, into a temporary folder beside
/// the install folder, which takes the install folder's place only once the whole
/// archive was read: a broken or empty download never leaves a half set that would
/// count as installed, and never damages a set installed before.
EmojiSetInstallResult install_emoji_set(const QByteArray& archive, const QStringList& folders,
                                        const QDir& install_folder);

} // namespace orvanth::emoji
