#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "io/avd/avd_parser_p.hpp"
#include "io/svg/svg_parse_error.hpp"

namespace orvanth::io::avd {

namespace {

/// Android's own integer resources a drawable may name.
const std::map<QString, QString>& framework_integers()
{
    static const std::map<QString, QString> values = {
        {QStringLiteral("config_shortAnimTime"), QStringLiteral("200")},
        {QStringLiteral("config_mediumAnimTime"), QStringLiteral("400")},
        {QStringLiteral("config_longAnimTime"), QStringLiteral("500")},
    };
    return values;
}

} // namespace

QString AvdParser::Private::resolve_value(const QString& text) const
{
    static const QRegularExpression value_ref(QStringLiteral("^\\s*@(android:)?(integer|dimen|fraction|string)/([A-Za-z0-9_]+)\\s*$"));
    QString current = text;
    // An entry may name another entry; a loop of them ends here.
    for ( int depth = 0; depth < 8; depth++ )
    {
        auto match = value_ref.match(current);
        if ( !match.hasMatch() )
            return current;

        QString value;
        if ( match.capturedLength(1) )
        {
            if ( match.captured(2) == QLatin1String("integer") )
            {
                auto found = framework_integers().find(match.captured(3));
                if ( found != framework_integers().end() )
                    value = found->second;
            }
        }
        else
        {
            value = values_entry(match.captured(2), match.captured(3));
        }

        if ( value.isNull() )
        {
            warning(QObject::tr("Could not load resource %1").arg(current.trimmed()));
            return {};
        }
        current = value;
    }
    warning(QObject::tr("Could not load resource %1").arg(text.trimmed()));
    return {};
}

QString AvdParser::Private::add_as_resource(const QDomElement& element)
{
    internal_resource_count++;
    // XML text cannot hold U+0000, so no reference in a file can name an inline resource.
    QString id = QStringLiteral("@(internal)%1").arg(internal_resource_count) + QChar(0);
    resources[id] = Resource{element, nullptr};
    return id;
}

AvdParser::Private::Resource* AvdParser::Private::get_resource(const QString& id)
{
    auto found = resources.find(id);
    if ( found != resources.end() )
        return &found->second;

    // Only "@type/name" is a file of the res/ tree: anything with a path of its own
    // ("@../../x", "@/etc/x", "@drawable\\x", "C:") could read files outside it.
    static const QRegularExpression reference(QStringLiteral("^@([a-z][a-z0-9_]*)/([A-Za-z0-9_]+)$"));
    auto match = reference.match(id);
    if ( !match.hasMatch() || !res_root || res_root->isRoot() )
    {
        warning(QObject::tr("Unknown resource id %1").arg(id));
        return nullptr;
    }

    const QString type = match.captured(1);
    const QString file_name = match.captured(2) + QStringLiteral(".xml");

    // The unqualified folder first, then qualified ones (drawable-nodpi, anim-v21) in name order.
    QStringList folders{type};
    const QStringList qualified = res_root->entryList({type + QStringLiteral("-*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    folders += qualified;

    const QString root_path = res_root->canonicalPath();
    QString path;
    for ( const QString& folder : folders )
    {
        QFileInfo info(res_root->filePath(folder + QLatin1Char('/') + file_name));
        if ( !info.isFile() )
            continue;
        // A link out of the tree is refused like a path out of it.
        const QString canonical = info.canonicalFilePath();
        if ( !canonical.startsWith(root_path + QLatin1Char('/')) )
            continue;
        path = canonical;
        break;
    }

    if ( path.isEmpty() )
    {
        warning(QObject::tr("Could not read file %1").arg(res_root->filePath(type + QLatin1Char('/') + file_name)));
        warning(QObject::tr("Could not load resource %1").arg(id));
        return nullptr;
    }

    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
    {
        warning(QObject::tr("Could not read file %1").arg(path));
        warning(QObject::tr("Could not load resource %1").arg(id));
        return nullptr;
    }

    QDomDocument resource_dom;
    QString message;
    int line = -1;
    int column = -1;
    if ( !resource_dom.setContent(&file, true, &message, &line, &column) )
    {
        warning(svg::SvgParseError(message, line, column).formatted(path));
        warning(QObject::tr("Could not load resource %1").arg(id));
        return nullptr;
    }

    return &(resources[id] = Resource{resource_dom.documentElement(), nullptr});
}

} // namespace orvanth::io::avd
