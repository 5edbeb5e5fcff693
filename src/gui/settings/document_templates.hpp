#pragma once

#include <memory>
#include <set>
#include <vector>

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

class QAction;

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui::settings {

/// A native-format file whose document starts new documents.
class DocumentTemplate
{
    Q_GADGET

public:
    /// Reads the file; @p ok (may be null) tells whether that worked.
    DocumentTemplate(const QString& filename, bool* ok);
    DocumentTemplate(DocumentTemplate&&) noexcept;
    DocumentTemplate& operator=(DocumentTemplate&&) noexcept;
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;
    ~DocumentTemplate();

    /// A new document read from the file; returned also when reading failed.
    std::unique_ptr<orvanth::model::Document> load(bool* ok) const;
    /// A document for a new file: a fresh read with new identities and names.
    std::unique_ptr<orvanth::model::Document> create(bool* ok) const;

    /// The first composition, null when there is none.
    orvanth::model::Composition* main_comp() const;
    QSize size() const;
    float fps() const;
    double duration() const;
    QString name() const;
    QString aspect_ratio() const;
    QString long_name() const;

    /// "%5 - %1x%2 %3 %4fps" filled from @p comp, %5 left for the name; "%1" without one.
    static QString name_template(orvanth::model::Composition* comp);
    /// Reduced "w:h"; empty unless both sides are positive.
    static QString aspect_ratio(const QSize& size);

    /// By name, then the wider first, then the higher frame rate first.
    bool operator<(const DocumentTemplate& other) const;

    QString filename;
    std::unique_ptr<orvanth::model::Document> document;
};

/// The templates found in the data folders, in order, with menu actions for
/// them and the saving of a document as a new template.
class DocumentTemplates : public QObject
{
    Q_OBJECT

public:
    /// Over the application's "templates" data folders.
    static DocumentTemplates& instance();

    /// Reads every template of @p folders (the writable one first, if it exists);
    /// new templates go to @p writable_folder.
    DocumentTemplates(QStringList folders, QString writable_folder);
    ~DocumentTemplates() override;

    const std::vector<DocumentTemplate>& templates() const { return templates_; }
    /// Triggering it emits create_from for @p templ, which must be one of templates().
    QAction* create_action(const DocumentTemplate& templ, QObject* parent);
    /// Writes the document's first composition as a new template file that never
    /// replaces an existing one; false when nothing was added.
    bool save_as_template(orvanth::model::Document* document);
    /// Builds the list again from the folders.
    void load();

    /// Larger files are not read as templates: each one stays in memory.
    static constexpr qint64 max_template_size = 32 * 1024 * 1024;

Q_SIGNALS:
    /// The list changed; templates() holds it. (A vector of move-only templates
    /// cannot travel as a signal argument: Qt's meta-types would copy it.)
    void loaded();
    void create_from(const orvanth::gui::settings::DocumentTemplate& templ);

private:
    std::vector<DocumentTemplate> templates_;
    std::set<QString> names_;
    QStringList folders_;
    QString writable_folder_;
};

} // namespace orvanth::gui::settings
