/*
 * Makes one temporary folder at construction; on failure the pointer stays null, which later calls
 * report as invalid or empty.
 */
#include "gui/window/scratch_folder.hpp"

#include <QDir>
#include <QTemporaryDir>

namespace orvanth::gui {

ScratchFolder::ScratchFolder(const QString& parent)
{
    if ( parent.isEmpty() )
        return;
    // QTemporaryDir makes a new folder of a random name with owner-only access.
    auto made = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("scratch-XXXXXX")));
    if ( made->isValid() )
        dir = std::move(made);
}

// Defined here because unique_ptr needs the complete QTemporaryDir to delete it.
ScratchFolder::~ScratchFolder() = default;

bool ScratchFolder::is_valid() const
{
    return dir != nullptr;
}

QString ScratchFolder::path() const
{
    return dir ? dir->path() : QString();
}

QString ScratchFolder::file_template(const QString& extension) const
{
    if ( !dir )
        return {};
    // Pass the extension without its dot: "html" gives a name ending in "/XXXXXX.html".
    return dir->path() + QStringLiteral("/XXXXXX.") + extension;
}

} // namespace orvanth::gui
