/*
 * Finds native-format files in the template folders, holds their parsed documents in memory and
 * offers them as a sorted list. DocumentTemplates::load() rebuilds templates_ together with
 * names_, the set of long names that keeps entries which look alike from being listed twice.
 * save_as_template() picks an unused name, writes the file, reads it back and inserts it at its
 * sorted place, updating both containers. DocumentTemplate::create() reads the file again instead
 * of handing out the held document.
 */
#include "gui/settings/document_templates.hpp"

#include <algorithm>
#include <numeric>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QSaveFile>

#include "app/application.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

using orvanth::io::orvanth::OrvanthFormat;
using orvanth::model::Composition;
using orvanth::model::Document;

namespace orvanth::gui::settings {

namespace {

QString native_extension()
{
    return OrvanthFormat().extensions().value(0);
}

/// Letters, digits and "-" stay; anything else becomes "_".
QString file_name_for(const QString& name)
{
    QString result;
    result.reserve(name.size() + 5);
    // "My Clip 2" becomes "My_Clip_2" plus the extension. Different names can share a file name:
    // "A B" and "A_B" both give "A_B". A character stored as two surrogate units becomes "__".
    for ( QChar unit : name )
    {
        const char16_t code = unit.unicode();
        bool keep = false;
        if ( code < 128 )
            keep = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                   code == '-';
        else
            keep = unit.isLetterOrNumber();
        result += keep ? unit : QLatin1Char('_');
    }
    return result + QLatin1Char('.') + native_extension();
}

/// The document's JSON with its first composition renamed to @p name.
QByteArray renamed_template(Document* document, const QString& name)
{
    // Qt's JSON values are copies, so each changed level is put back into its parent, from the
    // inside out; skipping one would lose the new name. The open document keeps its own name.
    QJsonObject top = OrvanthFormat::to_json(document).object();
    QJsonObject assets = top.value(QLatin1String("assets")).toObject();
    QJsonObject list = assets.value(QLatin1String("compositions")).toObject();
    QJsonArray values = list.value(QLatin1String("values")).toArray();
    QJsonObject first = values.at(0).toObject();
    first[QStringLiteral("name")] = name;
    values[0] = first;
    list[QStringLiteral("values")] = values;
    assets[QStringLiteral("compositions")] = list;
    top[QStringLiteral("assets")] = assets;
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

} // namespace

// load() reads the filename member, which is declared before document and therefore initialised
// first.
DocumentTemplate::DocumentTemplate(const QString& filename, bool* ok) : filename(filename), document(load(ok)) {}
DocumentTemplate::DocumentTemplate(DocumentTemplate&&) noexcept = default;
DocumentTemplate& DocumentTemplate::operator=(DocumentTemplate&&) noexcept = default;
DocumentTemplate::~DocumentTemplate() = default;

std::unique_ptr<Document> DocumentTemplate::load(bool* ok) const
{
    auto loaded = std::make_unique<Document>(QString());
    QFile file(filename);
    OrvanthFormat format;
    const bool result = format.open(file, filename, loaded.get(), {});
    if ( ok )
        *ok = result;
    return loaded;
}

std::unique_ptr<Document> DocumentTemplate::create(bool* ok) const
{
    // A failed read shows only in ok; the result is still non-null and goes through the steps
    // below.
    std::unique_ptr<Document> created = load(ok);
    created->assets()->refresh_uuid();
    const auto& compositions = created->assets()->compositions->values;
    for ( int i = 0; i < compositions.size(); i++ )
        created->set_best_name(compositions[i], QString());
    return created;
}

Composition* DocumentTemplate::main_comp() const
{
    // document is null once this template has been moved from.
    if ( !document || document->assets()->compositions->values.size() == 0 )
        return nullptr;
    return document->assets()->compositions->values[0];
}

QSize DocumentTemplate::size() const
{
    Composition* comp = main_comp();
    return comp ? QSize(comp->width.get(), comp->height.get()) : QSize(-1, -1);
}

float DocumentTemplate::fps() const
{
    Composition* comp = main_comp();
    return comp ? comp->fps.get() : 60;
}

double DocumentTemplate::duration() const
{
    Composition* comp = main_comp();
    return comp ? double(comp->animation->last_frame.get()) - double(comp->animation->first_frame.get()) : 0;
}

QString DocumentTemplate::name() const
{
    Composition* comp = main_comp();
    return comp ? comp->name.get() : QObject::tr("Unnamed");
}

QString DocumentTemplate::aspect_ratio() const
{
    return main_comp() ? aspect_ratio(size()) : QString();
}

QString DocumentTemplate::long_name() const
{
    return name_template(main_comp()).arg(name());
}

QString DocumentTemplate::name_template(Composition* comp)
{
    if ( !comp )
        return QStringLiteral("%1");
    const QSize comp_size(comp->width.get(), comp->height.get());
    // arg() replaces the lowest-numbered marker left, so four calls fill %1 to %4 and %5 remains.
    // As the name goes in last, a "%1" inside it is not taken for a marker. A 1920x1080
    // composition at 60 gives "%5 - 1920x1080 16:9 60fps".
    return DocumentTemplates::tr("%5 - %1x%2 %3 %4fps")
        .arg(comp_size.width())
        .arg(comp_size.height())
        .arg(aspect_ratio(comp_size))
        .arg(QString::number(comp->fps.get(), 'g'));
}

QString DocumentTemplate::aspect_ratio(const QSize& size)
{
    if ( size.width() <= 0 || size.height() <= 0 )
        return {};
    // For 1920x1080 the divisor is 120, which gives 16:9.
    const int divisor = std::gcd(size.width(), size.height());
    return QStringLiteral("%1:%2").arg(size.width() / divisor).arg(size.height() / divisor);
}

bool DocumentTemplate::operator<(const DocumentTemplate& other) const
{
    const QString own_name = name();
    const QString other_name = other.name();
    if ( own_name != other_name )
        return own_name < other_name;
    if ( size().width() != other.size().width() )
        return size().width() > other.size().width();
    // Height does not count: templates that differ in it alone are equal here, and stable_sort
    // leaves them in the order read.
    return fps() > other.fps();
}

namespace {

QString templates_folder_name()
{
    return QStringLiteral("templates");
}

app::Application* application()
{
    return qobject_cast<app::Application*>(QCoreApplication::instance());
}

QString writable_templates_folder()
{
    return application() ? application()->writable_data_path(templates_folder_name()) : QString();
}

QStringList templates_folders()
{
    if ( !application() )
        return {};
    const QString writable = writable_templates_folder();
    QStringList folders = application()->data_paths(templates_folder_name());
    // The user's own templates come first, so they shadow installed ones that look the same.
    folders.removeAll(writable);
    if ( QFileInfo(writable).isDir() )
        folders.prepend(writable);
    return folders;
}

} // namespace

DocumentTemplates& DocumentTemplates::instance()
{
    // The folders are looked up once, at the first call, so the application object has to exist by
    // then; load() goes over the same folders again.
    static DocumentTemplates templates(templates_folders(), writable_templates_folder());
    return templates;
}

DocumentTemplates::DocumentTemplates(QStringList folders, QString writable_folder)
    : folders_(std::move(folders)), writable_folder_(std::move(writable_folder))
{
    load();
}

DocumentTemplates::~DocumentTemplates() = default;

void DocumentTemplates::load()
{
    templates_.clear();
    names_.clear();
    const QStringList filters{QStringLiteral("*.") + native_extension()};
    for ( const QString& folder : folders_ )
    {
        // Only native files, and none so large that holding it would hurt.
        const QFileInfoList files = QDir(folder).entryInfoList(filters, QDir::Files | QDir::Readable, QDir::NoSort);
        for ( const QFileInfo& file : files )
        {
            // Checked before the constructor below reads the file. Exactly 32 MiB still passes.
            if ( file.size() > max_template_size )
                continue;
            bool ok = false;
            DocumentTemplate templ(file.absoluteFilePath(), &ok);
            if ( !ok )
                continue;
            // Insertion fails for a long name already listed, so the first file read wins and
            // folder order decides which one is shown.
            if ( !names_.insert(templ.long_name()).second )
                continue;
            templates_.push_back(std::move(templ));
        }
    }
    std::stable_sort(templates_.begin(), templates_.end());
    Q_EMIT loaded();
}

QAction* DocumentTemplates::create_action(const DocumentTemplate& templ, QObject* parent)
{
    auto action = new QAction(QIcon::fromTheme(QStringLiteral("document-new-from-template")), templ.long_name(), parent);
    // The action holds the address of an element of templates_. load() and save_as_template() can
    // move or destroy elements, so actions have to be made again after loaded().
    const DocumentTemplate* target = &templ;
    connect(action, &QAction::triggered, this, [this, target] { Q_EMIT create_from(*target); });
    return action;
}

bool DocumentTemplates::save_as_template(Document* document)
{
    if ( !document || document->assets()->compositions->values.size() == 0 || writable_folder_.isEmpty() )
        return false;

    Composition* comp = document->assets()->compositions->values[0];
    QString base = comp->name.get();
    if ( base.isEmpty() )
        base = tr("Template");

    // Only the name is left open, so a candidate can be compared with names_ before its file
    // exists.
    const QString name_pattern = DocumentTemplate::name_template(comp);
    const QString numbered = tr("%1 %2");
    const QDir folder(writable_folder_);
    // Both checks are needed: different names can share a file name, and the folder may hold files
    // that load() skipped.
    auto taken = [&](const QString& candidate) {
        return names_.count(name_pattern.arg(candidate)) ||
               QFileInfo::exists(folder.absoluteFilePath(file_name_for(candidate)));
    };
    QString candidate = base;
    // With "Intro" and "Intro 1" taken, the result is "Intro 2". The two-argument arg() fills both
    // markers in one pass, so a "%2" inside base stays as it is.
    for ( int number = 1; taken(candidate); number++ )
        candidate = numbered.arg(base, QString::number(number));

    if ( !QDir().mkpath(folder.absolutePath()) )
        return false;

    // The template's composition carries the name it is listed under: otherwise a
    // numbered copy would look like the first one and be dropped at the next start.
    const QString path = folder.absoluteFilePath(file_name_for(candidate));
    if ( QFileInfo::exists(path) )
        return false;
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves no
    // partial template under path.
    QSaveFile file(path);
    if ( !file.open(QIODevice::WriteOnly) )
        return false;
    const QByteArray text = renamed_template(document, candidate);
    if ( file.write(text) != text.size() || !file.commit() )
        return false;

    bool ok = false;
    DocumentTemplate templ(path, &ok);
    if ( !ok )
        return false;

    // Taken before templ is moved into the list.
    const QString long_name = templ.long_name();
    // lower_bound relies on the order load() sorted by, and inserting at its result keeps that
    // order.
    auto position = std::lower_bound(templates_.begin(), templates_.end(), templ);
    templates_.insert(position, std::move(templ));
    names_.insert(long_name);
    Q_EMIT loaded();
    return true;
}

} // namespace orvanth::gui::settings
