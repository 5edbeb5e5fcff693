#pragma once

#include <QString>

#include "gui/window/window_access.hpp"
#include "model/io_options.hpp"

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::gui {

class DocumentPause;

/**
 * Save, save as, export and export as of the main window: one operation that takes
 * the document's own options or the window's export options, asks for a file, a
 * format and its options only when it has to, writes on the global thread pool and,
 * on success, remembers what it used.
 */
class DocumentSaver
{
public:
    /// What the saver needs of the window.
    class Host : public virtual WindowAccess
    {
    public:
        /// Whether the document has a file of its own (opened from or saved to it).
        virtual bool document_has_file() const = 0;
        virtual void set_document_has_file(bool has_file) = 0;
        /// The remembered export options, kept by the window across exports.
        virtual io::Options& export_options() = 0;
        /// Asks for file, format and options starting from @p options (the export dialog);
        /// false when the user cancelled, else @p options hold the choice.
        virtual bool ask_save_options(io::Options& options) = 0;
        /// The status dialog follows @p format's messages and progress from now on.
        virtual void follow_format(io::ImportExport* format, const QString& file_name) = 0;
        virtual void add_recent_file(const QString& file_name) = 0;
        virtual void set_export_action_text(const QString& text) = 0;
    };

    DocumentSaver(Host& host, DocumentPause* pause);

    /**
     * Writes the shown composition; true when the file was written, false when a dialog
     * was cancelled or the write failed, in which case nothing that was stored changes.
     * @p force_dialog always asks; @p is_export uses the export options.
     */
    bool save_document(bool force_dialog, bool is_export);

    /// The status-bar text after a save or an export.
    static QString result_text(bool is_export, bool saved);
    /// How long that text stays, in milliseconds; 0 keeps a failure until the next text.
    static int result_timeout(bool saved);

private:
    Host& host;
    DocumentPause* pause;
};

} // namespace orvanth::gui
