#pragma once

#include <memory>

#include <QString>

class QTemporaryDir;

namespace orvanth::gui {

/**
 * A folder of this user's alone (mode 0700) for files that other programs read while
 * the editor runs, such as web previews opened in the browser. It is made inside the
 * application's private temporary folder and removed with everything in it when this
 * object goes, so previews do not pile up.
 */
class ScratchFolder
{
public:
    /// @p parent is the private temporary folder; when empty (it could not be made safe)
    /// no folder is made at all, rather than one at the file system's root.
    explicit ScratchFolder(const QString& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool is_valid() const;
    /// Empty when not valid.
    QString path() const;
    /// A template for QTemporaryFile naming a new file with @p extension in this folder;
    /// empty when not valid.
    QString file_template(const QString& extension) const;

private:
    std::unique_ptr<QTemporaryDir> dir;
};

} // namespace orvanth::gui
