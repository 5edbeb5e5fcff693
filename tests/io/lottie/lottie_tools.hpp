#pragma once

// External players and checkers for exported Lottie files; each is optional at test time.

#include <QDir>
#include <QIODevice>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include "support/corpus.hpp"

namespace orvanth::test {

/// Where scripts/setup.sh installs the npm tools: build/npm of the checkout.
inline QString npm_dir()
{
    QString env = qEnvironmentVariable("ORVANTH_NPM_DIR");
    if ( !env.isEmpty() )
        return env;
    return QDir(data_dir() + QStringLiteral("/../../..")).absoluteFilePath(QStringLiteral("build/npm"));
}

inline QString npm_module_file(const QString& file)
{
    return QDir(npm_dir()).absoluteFilePath(QStringLiteral("node_modules/") + file);
}

inline QString find_tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

/// Takes the first @p accepted bytes and refuses the rest, like a device that fills up.
class RefusingDevice : public QIODevice
{
public:
    explicit RefusingDevice(qint64 accepted = 0) : accepted(accepted) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        qint64 taken = std::min(size, accepted);
        accepted -= taken;
        return taken > 0 ? taken : -1;
    }

private:
    qint64 accepted;
};

} // namespace orvanth::test
