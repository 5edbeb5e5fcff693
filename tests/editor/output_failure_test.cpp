// Exports whose output cannot be written, run as a user would: a full disk, a folder the
// user may not write into, a file size limit. Each run names the file and the system's
// reason, ends with code 1, and leaves the file that was there as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "run_orvanth.hpp"

namespace {

/// Gives the scratch folder to the unprivileged user a run as root switches to.
constexpr uid_t nobody = 65534;

void give_to_nobody(const QString& folder)
{
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody, nobody), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while ( it.hasNext() )
        ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), nobody, nobody), 0);
}

struct FailureCase
{
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    /// "-o" to export, "-r" to render a frame.
    const char* option;
    /// The output's name in the scratch folder.
    const char* output;
    /// Readies the target (and says how to run the program); false when this machine cannot.
    std::function<bool(const QString& scratch, std::vector<std::string>& wrapper)> prepare;
    const char* reason;
};

class OutputFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(OutputFailure, NamesTheFileAndTheReasonAndKeepsTheOldFile)
{
    const FailureCase& c = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("runtime");
    QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(QFile::copy(ORVANTH_EXAMPLES_DIR "/bouncing_ball.rawr", scratch.filePath("in.rawr")));
    const QString output = scratch.filePath(c.output);
    std::vector<std::string> wrapper;
    if ( !c.prepare(scratch.path(), wrapper) )
        GTEST_SKIP() << "cannot make this target here";
    // What the output's folder holds, but for the data folder the run makes for itself.
    auto entries = [&output] {
        QStringList names = QDir(QFileInfo(output).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.removeAll(QStringLiteral("data"));
        return names;
    };
    const QStringList before = entries();

    orvanth::test::ProgramRun run = orvanth::test::run_orvanth(
        {scratch.filePath("in.rawr").toStdString(), c.option, output.toStdString()}, folder,
        orvanth::test::headless_environment(folder), wrapper);

    EXPECT_EQ(run.signal, 0) << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(output.toStdString() + ": " + c.reason), std::string::npos) << run.err;
    QFile kept(output);
    if ( kept.open(QIODevice::ReadOnly) && QFileInfo(output).isFile() )
    {
        EXPECT_EQ(kept.readAll(), "precious");
    }
    // No save file is left behind beside it.
    EXPECT_EQ(entries(), before);
}

bool write_precious(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("precious") == 8;
}

/// A folder "locked" with a file in it, which the run may not write into.
bool lock_folder(const QString& scratch, std::vector<std::string>& wrapper)
{
    if ( !QDir(scratch).mkpath("locked") || !write_precious(scratch + "/locked/out.json") )
        return false;
    // Root may write anywhere: the run is the unprivileged user's.
    if ( ::geteuid() == 0 )
    {
        give_to_nobody(scratch);
        wrapper = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    return QFile::setPermissions(scratch + "/locked", QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                 QFile::ExeOther) && QFileInfo::exists("/usr/bin/setpriv");
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputFailure, ::testing::Values(
    // A node like /dev/full in the scratch folder: a failure must never replace the real one.
    FailureCase{"FullDevice", "-o", "full.json", [](const QString& scratch, std::vector<std::string>&) {
        return ::mknod(QFile::encodeName(scratch + "/full.json").constData(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    }, "No space left on device"},
    FailureCase{"ReadOnlyFolder", "-o", "locked/out.json", lock_folder, "Permission denied"},
    FailureCase{"FolderInAReadOnlyFolder", "-r", "locked/new/out.png", lock_folder, "Permission denied"},
    // 2 blocks of 512 bytes: less than the export (about 2 kB), more than the messages on
    // standard error. Qt gives this write's reason as "Unknown error", so only the file's
    // name is looked for.
    FailureCase{"FileSizeLimit", "-o", "big.json", [](const QString& scratch, std::vector<std::string>& wrapper) {
        wrapper = {"/bin/sh", "-c", "ulimit -f 2 && exec \"$@\"", "sh"};
        return write_precious(scratch + "/big.json");
    }, ""}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace
