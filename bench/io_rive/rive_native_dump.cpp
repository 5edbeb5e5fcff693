// The document each Rive file imports into, written in the native format with its uuids
// numbered in order of first appearance, and the import's messages beside it: two builds'
// outputs for the same files compare with diff -r, so that a change meant to speed the
// import up can be shown to import the same documents.
//
// usage: orvanth_rive_native_dump OUT_DIR FILE...
// Writes OUT_DIR/<path with / as _>.rawr for each FILE (the messages last, after a "//" line).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>

#include <cstdio>

#include "io/orvanth/orvanth_format.hpp"
#include "io/rive/rive_format.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

/// Uuids are new in every import: each becomes its rank among those met, so references still match.
QByteArray masked_uuids(const QString& text)
{
    static const QRegularExpression uuid(QStringLiteral(
        "\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}?"));
    QHash<QString, int> ranks;
    QString out;
    qsizetype last = 0;
    for ( auto it = uuid.globalMatch(text); it.hasNext(); )
    {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        auto found = ranks.find(match.captured());
        if ( found == ranks.end() )
            found = ranks.insert(match.captured(), int(ranks.size()));
        out += QStringLiteral("uuid-%1").arg(*found);
        last = match.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if ( argc < 3 )
    {
        std::fprintf(stderr, "usage: %s OUT_DIR FILE...\n", argv[0]);
        return 2;
    }
    const QDir out_dir(QString::fromLocal8Bit(argv[1]));
    int failed = 0;
    for ( int i = 2; i < argc; i++ )
    {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile file(path);
        if ( !file.open(QIODevice::ReadOnly) )
        {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            failed++;
            continue;
        }
        model::Document document;
        io::rive::RiveFormat format;
        QStringList messages;
        QObject::connect(&format, &io::ImportExport::message, [&messages](const QString& text, app::log::Severity severity) {
            messages.push_back(QStringLiteral("%1 %2").arg(int(severity)).arg(text));
        });
        const bool loaded = format.load(&document, file.readAll());
        const QString json = QString::fromUtf8(io::orvanth::OrvanthFormat::to_json(&document).toJson());
        // Files of the same name in different folders keep apart.
        const QString name = QString(QFileInfo(path).absoluteFilePath()).replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile out(out_dir.filePath(name + QStringLiteral(".rawr")));
        if ( !out.open(QIODevice::WriteOnly) )
        {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.fileName()));
            return 2;
        }
        out.write(masked_uuids(json));
        out.write(QStringLiteral("//\nloaded %1\n%2\n").arg(loaded).arg(messages.join('\n')).toUtf8());
    }
    return failed ? 1 : 0;
}
