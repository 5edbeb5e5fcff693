/*
 * Implements the host interface of the document saver in memory, so a save can be driven without a
 * window. The getters hand out one owned test document, while warnings, recent files, the followed
 * format and the export text end up in public fields that a test reads afterwards. A save prompt
 * is recorded first and then put to a replaceable callback, whose result is returned as the
 * dialog's answer.
 */
#pragma once

#include <functional>

#include <QStringList>

#include "gui/window/document_saver.hpp"
#include "test_formats.hpp"

namespace orvanth::test {

/// The window side of a save: a document, the remembered records and a scripted dialog.
class SaverHost : public gui::DocumentSaver::Host
{
public:
    model::Document* document() override { return doc.document.get(); }
    model::Composition* composition() override { return doc.composition; }
    QWidget* dialog_parent() override { return nullptr; }
    void warning(const QString& title, const QString& text) override { warnings.push_back(title + ": " + text); }
    bool document_has_file() const override { return has_file; }
    void set_document_has_file(bool value) override { has_file = value; }
    io::Options& export_options() override { return exports; }
    bool ask_save_options(io::Options& options) override
    {
        ++asked;
        // Copied before the callback runs, because the callback may overwrite the options in
        // place: this keeps what the dialog was offered, not what it answered.
        asked_with = options;
        return answer(options);
    }
    void follow_format(io::ImportExport* format, const QString&) override { followed = format; }
    void add_recent_file(const QString& file_name) override { recent.push_back(file_name); }
    void set_export_action_text(const QString& text) override { export_text = text; }

    /// Answers the dialog with @p options.
    void answer_with(const io::Options& options)
    {
        // Captured by value, so the answer outlives the caller's options and is repeated for later
        // prompts until it is replaced.
        answer = [options](io::Options& asked_options) {
            asked_options = options;
            return true;
        };
    }

    TestDocument doc;
    bool has_file = false;
    io::Options exports;
    int asked = 0;
    io::Options asked_with;
    /// Cancels unless a test says otherwise.
    std::function<bool(io::Options&)> answer = [](io::Options&) { return false; };
    io::ImportExport* followed = nullptr;
    QStringList recent;
    QString export_text;
    QStringList warnings;
};

} // namespace orvanth::test
