#pragma once

// The Rive runtimes in headless Chromium: what the browser tests need, and the run of
// one of their scripts.

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>

#include "../lottie/lottie_tools.hpp"

namespace orvanth::test {

/// Why the browser tests cannot run (node, chromium or the npm files named are missing); empty when they can.
inline QString rive_browser_missing(const QStringList& npm_files)
{
    if ( find_tool(QStringLiteral("node")).isEmpty() || find_tool(QStringLiteral("chromium")).isEmpty() )
        return QStringLiteral("node or chromium is not installed (scripts/setup.sh installs them)");
    for ( const QString& file : npm_files + QStringList{QStringLiteral("puppeteer-core/package.json")} )
        if ( !QFile::exists(npm_module_file(file)) )
            return file + QStringLiteral(" is not under ") + npm_dir() + QStringLiteral(" (scripts/setup.sh installs it)");
    return {};
}

/**
 * Runs the script of this folder named @p script with node, Chromium and the npm folder in its
 * environment besides @p env; fills @p output with what it printed. Returns why it failed, or empty.
 */
inline QString run_rive_browser_script(const QString& script, const QStringList& args, const QMap<QString, QString>& env,
                                       QByteArray& output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NODE_PATH"), npm_module_file({}));
    environment.insert(QStringLiteral("CHROMIUM"), find_tool(QStringLiteral("chromium")));
    for ( auto it = env.begin(); it != env.end(); ++it )
        environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    process.start(find_tool(QStringLiteral("node")), QStringList{data_dir(QStringLiteral("../rive/") + script)} + args);
    if ( !process.waitForFinished(180000) )
    {
        process.kill();
        process.waitForFinished();
        return script + QStringLiteral(" did not finish");
    }
    if ( process.exitCode() != 0 )
        return script + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
    output = process.readAllStandardOutput();
    return {};
}

} // namespace orvanth::test
