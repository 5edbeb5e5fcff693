#pragma once

#include <memory>

#include <QString>
#include <QVariantMap>

#include "gui/window/window_access.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::gui {

class DocumentPause;
class ScratchFolder;

/**
 * Web previews: the shown composition written through an HTML page format into a
 * private scratch folder, on the thread pool as a save is, then opened in the
 * desktop's browser. The pages stay while the editor runs, so the browser can read
 * them, and go with the scratch folder.
 */
class WebPreview
{
public:
    /// What the preview needs of the window.
    class Host : public virtual WindowAccess
    {
    public:
        /// The status dialog follows @p format's messages from now on, with @p text.
        virtual void follow_format(io::ImportExport* format, const QString& text) = 0;
        /// The status dialog stops following @p format.
        virtual void stop_following(io::ImportExport* format) = 0;
    };

    /// @p temp_folder is the application's private temporary folder.
    WebPreview(Host& host, DocumentPause* pause, QString temp_folder);
    ~WebPreview();

    /// Writes the page with @p format (which must outlive the call) and opens it.
    void preview(io::ImportExport& format, const QVariantMap& settings);
    /// A lottie-web page with @p renderer, "svg" or "canvas".
    void preview_lottie(const QString& renderer);
    /// An HTML page around the animated SVG.
    void preview_svg();
    /// A page that plays the Rive export with the web runtime.
    void preview_rive();

    /// Where the pages go; empty until the first preview, or when no safe folder could be made.
    QString folder() const;

private:
    Host& host;
    DocumentPause* pause;
    QString temp_folder;
    std::unique_ptr<ScratchFolder> scratch;
};

} // namespace orvanth::gui
