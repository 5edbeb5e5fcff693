#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "run_orvanth.hpp"

namespace {

/// A square crossing a 96 × 96 animation of 5000 frames: long enough to be stopped half way.
const char* long_animation = R"({"v": "5.7.0", "fr": 60, "ip": 0, "op": 5000, "w": 96, "h": 96, "layers": [
  {"ty": 4, "ind": 1, "ip": 0, "op": 5000, "st": 0, "ks": {}, "shapes": [
    {"ty": "gr", "it": [
      {"ty": "rc", "s": {"a": 0, "k": [30, 30]}, "r": {"a": 0, "k": 0},
       "p": {"a": 1, "k": [{"t": 0, "s": [10, 48], "o": {"x": 0, "y": 0}, "i": {"x": 1, "y": 1}},
                           {"t": 5000, "s": [86, 48]}]}},
      {"ty": "fl", "c": {"a": 0, "k": [0.2, 0.4, 0.9, 1]}, "o": {"a": 0, "k": 100}},
      {"ty": "tr", "p": {"a": 0, "k": [0, 0]}, "a": {"a": 0, "k": [0, 0]}, "s": {"a": 0, "k": [100, 100]},
       "r": {"a": 0, "k": 0}, "o": {"a": 0, "k": 100}}
    ]}
  ]}
]})";

/// A PNG file ends with its IEND chunk: one cut short does not.
bool complete_png(const QString& path)
{
    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
        return false;
    const QByteArray bytes = file.readAll();
    return bytes.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)) && QImage::fromData(bytes).size() == QSize(96, 96);
}

} // namespace

// Frame files are committed without waiting for the disk: a run killed while frames are
// being written must still leave only whole frames under frame names, and nothing else.
TEST(FramesInterrupted, OnlyWholeFramesAreLeft)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string folder = scratch.path().toStdString();
    QDir(scratch.path()).mkpath("runtime");
    QFile::setPermissions(scratch.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        QFile input(scratch.filePath("long.json"));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(long_animation);
    }

    const pid_t pid = orvanth::test::start_orvanth({"long.json", "-r", "frames/f.png", "--frame", "all"}, folder,
                                                   orvanth::test::headless_environment(folder));
    ASSERT_GT(pid, 0);
    QDir frames(scratch.filePath("frames"));
    // Stopped once a few frames are out, while others are being encoded and written.
    for ( int wait = 0; wait < 6000; wait++ )
    {
        if ( frames.entryList(QDir::Files).size() >= 20 || waitpid(pid, nullptr, WNOHANG) != 0 )
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    const orvanth::test::ProgramRun run = orvanth::test::finish_orvanth(pid, folder);
    EXPECT_EQ(run.status, -1) << "the run ended before it was stopped: " << run.err;

    const QStringList left = frames.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    EXPECT_FALSE(left.isEmpty());
    const QRegularExpression frame_name(QStringLiteral("^f\\d{4}\\.png$"));
    for ( const QString& name : left )
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(frame_name.match(name).hasMatch());
        EXPECT_TRUE(complete_png(frames.filePath(name)));
    }
}
