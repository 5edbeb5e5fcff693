/*
 * Drives the emoji set dialog end to end, with its data folder on disk and archives and previews
 * served by a local HTTP server. The shared fixture wipes the data folder and adds the common
 * routes before each test; a test then writes sets.json, and after that builds the dialog, because
 * the dialog lists the sets as it is constructed. Tests find widgets by object name and read
 * results from table cells, button states, the server's request log and the files left on disk.
 * Parameterised suites derive from the same fixture and so start from the same state.
 */
#include "gui/emoji/emoji_set_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include "app/application.hpp"
#include "emoji_test_helpers.hpp"
#include "gui/emoji/emoji_dialog.hpp"
#include "support/archive_builder.hpp"
#include "support/file_tree.hpp"
#include "support/local_http_server.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

// The order matters: the test of an installed set writes slugs 2 to 5 to disk and leaves the first
// two to the network. The length matters too, since the dialog is expected to show six previews in
// columns 2 to 7.
const QStringList preview_slugs{"1f61c", "1f336", "1f432", "1f1ea-1f1fa", "1faa2", "2764"};


/// Records the addresses the dialog asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder()
    {
        // URL handlers are registered for the whole process. The file and custom schemes are
        // covered as well, so that a wrongly opened address is recorded here instead of reaching
        // the desktop.
        for ( const char* scheme : schemes )
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Must run before the object is gone, as the handlers name this object as their receiver.
    ~UrlRecorder() override
    {
        for ( const char* scheme : schemes )
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> opened;

public Q_SLOTS:
    // Looked up at run time by the name "open" given to setUrlHandler, so it has to stay a slot
    // taking one QUrl; renaming it alone would still compile.
    void open(const QUrl& url) { opened.push_back(url); }

private:
    static constexpr const char* schemes[] = {"http", "https", "file", "orvanth-test"};
};

/// The archive of a set published as pack-1/{svg,72}, with other files beside.
std::vector<TestEntry> set_entries()
{
    // README.md lies outside every image folder, and the file in 128 is not a real image. Neither
    // is expected in an installed set.
    std::vector<TestEntry> entries{
        {"pack-1/", TestEntry::Folder},
        {"pack-1/README.md", TestEntry::File, "about"},
        {"pack-1/svg/", TestEntry::Folder},
        {"pack-1/72/", TestEntry::Folder},
        {"pack-1/128/1f600.png", TestEntry::File, "big"},
    };
    for ( const QString& slug : preview_slugs + QStringList{"1f600", "1f603"} )
        entries.push_back({"pack-1/svg/" + slug + ".svg", TestEntry::File, svg_image()});
    // The 72 folder gets a single image, so the picker test knows that the first item it finds
    // must be 1f600.
    entries.push_back({"pack-1/72/1f600.png", TestEntry::File, png_image()});
    return entries;
}

/// An icon theme whose status icons are squares of different colours, so that a test
/// can tell which one a cell shows.
class StatusIconTheme
{
public:
    StatusIconTheme()
    {
        // A scalable directory valid from 8 to 512 lets the same files serve the 22-pixel lookups
        // made when icons are compared.
        write_file(folder.filePath("status-test/index.theme"),
                   "[Icon Theme]\nName=status-test\nDirectories=scalable\n\n"
                   "[scalable]\nSize=22\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        // Paired with names by index: updated is green, available blue, outdated orange and broken
        // red. The colours must differ, or two statuses could not be told apart; the loop bound of
        // 4 has to match both arrays.
        const char* colours[] = {"#00a000", "#0000ff", "#ffa000", "#ff0000"};
        for ( int i = 0; i < 4; i++ )
            write_file(folder.filePath(QStringLiteral("status-test/scalable/") + names[i] + ".svg"),
                       QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="22">)"
                                      R"(<rect width="22" height="22" fill="%1"/></svg>)").arg(colours[i]).toUtf8());
        // Icon theme settings are global to the process, so the old values are kept for the
        // destructor to put back.
        previous_paths = QIcon::themeSearchPaths();
        previous_theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName("status-test");
    }

    // The body runs before the members are destroyed, so the search path stops pointing at the
    // temporary folder before that folder is deleted.
    ~StatusIconTheme()
    {
        QIcon::setThemeSearchPaths(previous_paths);
        QIcon::setThemeName(previous_theme);
    }

    static constexpr const char* names[] = {"package-installed-updated", "package-available",
                                            "package-installed-outdated", "package-broken"};

private:
    QTemporaryDir folder;
    QStringList previous_paths;
    QString previous_theme;
};

class EmojiSetManager : public ::testing::Test
{
protected:
    // Deletes the whole application data folder, so it relies on main() having moved HOME to a
    // temporary folder first. Afterwards emoji/ exists but holds no sets.json, which is the "no
    // data file" state some tests start from.
    void SetUp() override
    {
        root = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        root.removeRecursively();
        root.mkpath(QStringLiteral("emoji"));
        server.add("/archive.tar.gz", LocalHttpServer::reply(200, build_archive(set_entries())));
        for ( const QString& slug : preview_slugs )
            server.add("/preview/" + slug + ".svg", LocalHttpServer::reply(200, svg_image()));
    }

    void TearDown() override
    {
        root.removeRecursively();
    }

    // Builds one entry of sets.json. The archive argument is a path on the local server, so a test
    // picks its reply by adding a route of that name. The "%1" in the preview address stays
    // literal here and is where the slug goes: "/preview/%1.svg" becomes "/preview/2764.svg",
    // matching the routes added in SetUp.
    QJsonObject set_object(const QString& name = "Pack", const QString& archive = "/archive.tar.gz") const
    {
        return QJsonObject{
            {"name", name},
            {"url", "https://example.org/pack"},
            {"license", "CC0"},
            {"preview", server.url("/preview/").toString() + "%1.svg"},
            {"download", QJsonObject{
                {"url", server.url(archive).toString()},
                {"paths", QJsonArray{
                    QJsonObject{{"path", "pack-1/svg"}, {"format", "svg"}},
                    QJsonObject{{"path", "pack-1/72"}, {"format", "png"}, {"size", 72}},
                    QJsonObject{{"path", "pack-1/128"}, {"format", "png"}, {"size", 128}},
                }},
            }},
        };
    }

    void write_sets(const QJsonArray& sets)
    {
        write_file(root.filePath("emoji/sets.json"), QJsonDocument(sets).toJson());
    }

    QString install_folder(const QString& name = "Pack") const
    {
        return root.filePath("emoji/" + name);
    }

    /// Preview requests answered so far.
    int preview_requests() const
    {
        // Counts requests, not distinct images: six previews fetched twice give 12. Archive
        // downloads are left out by the prefix.
        return int(std::count_if(server.paths.begin(), server.paths.end(),
                                 [](const QString& path) { return path.startsWith("/preview/"); }));
    }

    static QTableWidget* table(emoji::EmojiSetDialog& dialog)
    {
        return dialog.findChild<QTableWidget*>("emoji_set_view");
    }

    static QPushButton* button(emoji::EmojiSetDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(name);
    }

    static QString status(emoji::EmojiSetDialog& dialog, int row = 0)
    {
        // Column 8 is the status cell, after the name, the license and six previews. Its text is
        // read from the tooltip; a row without that item gives an empty string.
        QTableWidgetItem* item = table(dialog)->item(row, 8);
        return item ? item->toolTip() : QString();
    }

    /// Which of the status icons the status cell shows, told apart by their pictures.
    static QString status_icon(emoji::EmojiSetDialog& dialog, int row = 0)
    {
        QTableWidgetItem* item = table(dialog)->item(row, 8);
        if ( !item || item->icon().isNull() )
            return {};
        // Compares rendered pixels at the same size on both sides, which works because each theme
        // icon is a plain square of its own colour. An empty result means no icon, "unknown" an
        // icon from outside the theme.
        QImage shown = item->icon().pixmap(22).toImage();
        for ( const char* name : StatusIconTheme::names )
            if ( QIcon::fromTheme(name).pixmap(22).toImage() == shown )
                return name;
        return "unknown";
    }

    static int previews_shown(emoji::EmojiSetDialog& dialog, int row = 0)
    {
        int shown = 0;
        for ( int column = 2; column < 8; column++ )
            if ( auto item = table(dialog)->item(row, column) )
            {
                // Only a 72 by 72 pixmap with something drawn at its centre counts, so a blank
                // placeholder does not. The served SVG is 36 pixels wide, which means it must also
                // have been scaled up.
                QImage image = item->data(Qt::DecorationRole).value<QPixmap>().toImage();
                shown += image.size() == QSize(72, 72) && image.pixelColor(36, 36).alpha() > 0;
            }
        return shown;
    }

    /// Downloads the set at @p row and waits until its status leaves "Downloading".
    void download(emoji::EmojiSetDialog& dialog, int row = 0)
    {
        // The download button acts on the selected row and is disabled without one, so the row is
        // chosen before the click.
        table(dialog)->setCurrentCell(row, 0);
        button(dialog, "button_download")->click();
        // Checked right after the click, before the test waits for events, so the dialog must
        // switch to "Downloading" within the click itself.
        EXPECT_EQ(status(dialog, row), "Downloading");
        EXPECT_EQ(status_icon(dialog, row), "package-installed-outdated");
        auto progress = dialog.findChild<QProgressBar*>("progress_bar");
        // Uses isHidden() because most tests never show the dialog: isVisible() would be false for
        // its children whatever their own state.
        EXPECT_FALSE(progress->isHidden());
        EXPECT_TRUE(wait_until([&] { return status(dialog, row) != "Downloading"; }));
        EXPECT_TRUE(progress->isHidden());
    }

    // A fixture member, so the theme is in place before a test body builds its dialog and outlives
    // that dialog.
    StatusIconTheme theme;
    QDir root;
    LocalHttpServer server;
};

} // namespace

TEST_F(EmojiSetManager, NotInstalledSetRequestsItsSixPreviews)
{
    write_sets({set_object()});
    emoji::EmojiSetDialog dialog;
    ASSERT_EQ(table(dialog)->rowCount(), 1);
    EXPECT_EQ(table(dialog)->item(0, 0)->text(), "Pack");
    EXPECT_EQ(table(dialog)->item(0, 1)->text(), "CC0");
    EXPECT_EQ(status(dialog), "Not Installed");
    EXPECT_EQ(status_icon(dialog), "package-available");
    ASSERT_TRUE(wait_until([&] { return previews_shown(dialog) == 6; }));
    EXPECT_EQ(preview_requests(), 6);

    // Reload lists again and asks again.
    button(dialog, "pushButton_2")->click();
    EXPECT_EQ(table(dialog)->rowCount(), 1);
    // The request count is part of the condition because it proves the second round took place: 6
    // from opening plus 6 from reloading.
    ASSERT_TRUE(wait_until([&] { return preview_requests() == 12 && previews_shown(dialog) == 6; }));
}

TEST_F(EmojiSetManager, InstalledSetShowsItsOwnPreviews)
{
    write_sets({set_object()});
    // Writes four of the six previews, leaving 1f61c and 1f336 missing. These files alone, with no
    // download, are enough for the set to count as installed.
    for ( int i = 2; i < 6; i++ )
        write_file(install_folder() + "/pack-1/svg/" + preview_slugs[i] + ".svg", svg_image());

    emoji::EmojiSetDialog dialog;
    EXPECT_EQ(status(dialog), "Installed");
    EXPECT_EQ(status_icon(dialog), "package-installed-updated");
    // The two missing previews come from the network, the four others at once.
    EXPECT_EQ(previews_shown(dialog), 4);
    ASSERT_TRUE(wait_until([&] { return previews_shown(dialog) == 6; }));
    EXPECT_EQ(preview_requests(), 2);
}

TEST_F(EmojiSetManager, MissingOrBrokenDataFileListsNothing)
{
    {
        // The inner scope destroys this dialog before the broken file is written, so the second
        // one starts afresh.
        emoji::EmojiSetDialog dialog;
        EXPECT_EQ(table(dialog)->rowCount(), 0);
    }
    write_file(root.filePath("emoji/sets.json"), "{ not json");
    emoji::EmojiSetDialog dialog;
    EXPECT_EQ(table(dialog)->rowCount(), 0);
    EXPECT_FALSE(button(dialog, "button_download")->isEnabled());
}

struct EmptyListCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    /// Null: no data file at all.
    const char* content;
    /// What the dialog's note must say; empty: no note.
    const char* note;
};

class EmojiSetEmptyList : public EmojiSetManager, public ::testing::WithParamInterface<EmptyListCase>
{
};

TEST_P(EmojiSetEmptyList, AnEmptyListSaysWhy)
{
    // The null case is tested apart from the content, since a file that exists but lists nothing
    // must give a different note from a missing file.
    if ( GetParam().content )
        write_file(root.filePath("emoji/sets.json"), GetParam().content);
    else
        QFile::remove(root.filePath("emoji/sets.json"));
    emoji::EmojiSetDialog dialog;
    auto note = dialog.findChild<QLabel*>("label_no_sets");
    ASSERT_TRUE(note);
    const QString expected = QString::fromUtf8(GetParam().note);
    EXPECT_EQ(note->isHidden(), expected.isEmpty()) << note->text().toStdString();
    if ( !expected.isEmpty() )
    {
        EXPECT_TRUE(note->text().contains(expected)) << note->text().toStdString();
    }
    // The case without a note is the one with a set, so it expects one row and the others none.
    // That set has nothing but a name, which shows that the other keys are not needed for a set to
    // be listed.
    EXPECT_EQ(table(dialog)->rowCount(), expected.isEmpty() ? 1 : 0);

    // Once there is a set, reloading takes the note away.
    write_sets({set_object()});
    button(dialog, "pushButton_2")->click();
    EXPECT_TRUE(note->isHidden());
    EXPECT_EQ(table(dialog)->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EmojiSetManager, EmojiSetEmptyList,
    ::testing::Values(EmptyListCase{"NoDataFile", nullptr, "none of the data folders holds emoji/sets.json"},
                      EmptyListCase{"NotJson", "{ not json", "describes none"},
                      EmptyListCase{"EmptyArray", "[]", "describes none"},
                      EmptyListCase{"OneSet", "[{\"name\": \"Pack\"}]", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmojiSetManager, SelectionEnablesTheButtons)
{
    write_sets({set_object()});
    emoji::EmojiSetDialog dialog;
    EXPECT_FALSE(button(dialog, "button_view_website")->isEnabled());
    EXPECT_FALSE(button(dialog, "button_download")->isEnabled());
    EXPECT_FALSE(button(dialog, "button_add_emoji")->isEnabled());

    table(dialog)->setCurrentCell(0, 0);
    EXPECT_TRUE(button(dialog, "button_view_website")->isEnabled());
    EXPECT_TRUE(button(dialog, "button_download")->isEnabled());
    // Selecting a row is not enough for this button: the set is not installed, so there is no
    // image to add.
    EXPECT_FALSE(button(dialog, "button_add_emoji")->isEnabled());
}

TEST_F(EmojiSetManager, DownloadInstallsTheImageFoldersOnly)
{
    write_sets({set_object()});
    emoji::EmojiSetDialog dialog;
    download(dialog);

    EXPECT_EQ(status(dialog), "Installed");
    EXPECT_EQ(status_icon(dialog), "package-installed-updated");
    EXPECT_TRUE(button(dialog, "button_add_emoji")->isEnabled());
    // Lists folders as well as files and is sorted below to match the order of file_tree(). Folder
    // pack-1/128 is absent although the set declares it: of the two PNG folders only the 72 one is
    // expected.
    QStringList expected{"pack-1", "pack-1/72", "pack-1/72/1f600.png", "pack-1/svg"};
    for ( const QString& slug : preview_slugs + QStringList{"1f600", "1f603"} )
        expected.push_back("pack-1/svg/" + slug + ".svg");
    expected.sort();
    EXPECT_EQ(file_tree(install_folder()), expected);
    // Nothing of the download is left beside the set.
    EXPECT_EQ(file_tree(root.filePath("emoji")).filter(QRegularExpression("^[^/]*$")), (QStringList{"Pack", "sets.json"}));
}

struct FailureCase
{
    // Found by GoogleTest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    int status;
    QByteArray body;
    // HTTP reason phrase sent with the status code; the expected messages for 404 and 500 end with
    // it.
    const char* reason;
    /// Start of the status tooltip.
    const char* message;
};

class EmojiSetDownloadFailures : public EmojiSetManager, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(EmojiSetDownloadFailures, NothingCountsAsInstalled)
{
    const FailureCase& c = GetParam();
    LocalHttpServer::Route route = LocalHttpServer::reply(c.status, c.body);
    route.reason = c.reason;
    server.add("/broken.tar.gz", route);
    write_sets({set_object("Pack", "/broken.tar.gz")});

    emoji::EmojiSetDialog dialog;
    download(dialog);
    EXPECT_EQ(status_icon(dialog), "package-broken");
    EXPECT_TRUE(status(dialog).startsWith(QString::fromUtf8(c.message))) << status(dialog).toStdString();
    // A failed first download must not leave even an empty folder, because an existing folder
    // could later be taken for an installed set.
    EXPECT_FALSE(QFileInfo::exists(install_folder()));
    EXPECT_FALSE(button(dialog, "button_add_emoji")->isEnabled());
    EXPECT_EQ(file_tree(root.filePath("emoji")), QStringList{"sets.json"});

    // Listing again agrees.
    button(dialog, "pushButton_2")->click();
    // The failure message belongs to the current listing only. Reloading works out the status from
    // the disk again, where nothing was installed.
    EXPECT_EQ(status(dialog), "Not Installed");
}

// Covers failures at each stage: an HTTP error, a body that is no archive, a valid archive without
// matching files, and an archive cut after 300 bytes. The "pack-1/svgs" entry checks that folders
// are matched by whole name, as "pack-1/svg" is a prefix of it.
INSTANTIATE_TEST_SUITE_P(Downloads, EmojiSetDownloadFailures, ::testing::Values(
    FailureCase{"not_found", 404, "gone", "Not Found", "Could not download: Not Found"},
    FailureCase{"server_error", 500, "", "Internal Server Error", "Could not download: Internal Server Error"},
    FailureCase{"not_an_archive", 200, QByteArray(4000, 'x'), "OK", ""},
    FailureCase{"no_entries_in_the_folders", 200, build_archive({{"other-1/svg/1f600.svg", TestEntry::File, "<svg/>"},
                                                                 {"pack-1/svgs/1f600.svg", TestEntry::File, "<svg/>"}}),
                "OK", "Didn't download any files"},
    FailureCase{"truncated_archive", 200, build_archive(set_entries()).left(300), "OK", ""}
), [](const auto& info) { return std::string(info.param.label); });

TEST_F(EmojiSetManager, FailedDownloadKeepsTheSetInstalledBefore)
{
    // No route is added for this path, so the download fails while an earlier install is on disk.
    write_sets({set_object("Pack", "/missing.tar.gz")});
    write_file(install_folder() + "/pack-1/svg/1f600.svg", svg_image());
    emoji::EmojiSetDialog dialog;
    download(dialog);
    EXPECT_EQ(status(dialog), "Could not download: Status");
    EXPECT_EQ(file_tree(install_folder()), (QStringList{"pack-1", "pack-1/svg", "pack-1/svg/1f600.svg"}));
    // The status reports the failed download, yet the button follows what is installed, and the
    // old images are still there.
    EXPECT_TRUE(button(dialog, "button_add_emoji")->isEnabled());
}

TEST_F(EmojiSetManager, DownloadReplacesAnOlderInstall)
{
    write_sets({set_object()});
    // A file that the new archive lacks, so it shows whether the install replaces the folder or
    // merges into it.
    write_file(install_folder() + "/pack-1/svg/old.svg", svg_image());
    emoji::EmojiSetDialog dialog;
    download(dialog);
    EXPECT_EQ(status(dialog), "Installed");
    EXPECT_FALSE(QFileInfo::exists(install_folder() + "/pack-1/svg/old.svg"));
    EXPECT_TRUE(QFileInfo::exists(install_folder() + "/pack-1/svg/1f600.svg"));
    EXPECT_EQ(file_tree(root.filePath("emoji")).filter(QRegularExpression("^[^/]*$")), (QStringList{"Pack", "sets.json"}));
}

TEST_F(EmojiSetManager, HostileArchiveWritesNothingOutsideTheSetFolder)
{
    QDir outside(root.filePath("outside"));
    outside.mkpath(".");
    // Each entry tries another way out of the set folder or past the folder filter. The first
    // climbing path starts with the accepted "pack-1/svg/" and then goes up four levels, from svg
    // through pack-1 and the set folder to emoji and the data root, which would land in
    // outside/dotdot.svg. The link entry must precede through.svg, as that file would be written
    // through the link. The "evil" folders share only a prefix with the declared ones.
    std::vector<TestEntry> entries{
        {"pack-1/svg/1f600.svg", TestEntry::File, svg_image()},
        {"pack-1/svg/../../../../outside/dotdot.svg", TestEntry::File, "x"},
        {"pack-1/svg/..\\..\\..\\escaped.svg", TestEntry::File, "x"},
        {"../outside/parent.svg", TestEntry::File, "x"},
        {"/" + root.filePath("outside/absolute.svg"), TestEntry::File, "x"},
        {root.filePath("outside/absolute2.svg"), TestEntry::File, "x"},
        {"C:pack-1/svg/drive.svg", TestEntry::File, "x"},
        {"pack-1/svg/link", TestEntry::Symlink, {}, outside.absolutePath()},
        {"pack-1/svg/link/through.svg", TestEntry::File, "x"},
        {"pack-1/svg/hard.svg", TestEntry::Hardlink, {}, root.filePath("outside/target")},
        {"pack-1/svg/setuid.svg", TestEntry::File, svg_image(), {}, 04755},
        {"pack-1/svgevil/prefix.svg", TestEntry::File, "x"},
        {"pack-1/72evil/prefix.png", TestEntry::File, "x"},
    };
    // Gives the hard link entry an existing file to point at, and has to be written before the
    // "before" listing is taken.
    write_file(root.filePath("outside/target"), "target");
    server.add("/hostile.tar.gz", LocalHttpServer::reply(200, build_archive(entries)));
    // The set's name also climbs: used unchanged, emoji/../../Pack would lie above the data root.
    write_sets({set_object("../../Pack", "/hostile.tar.gz")});
    // Taken after all the test's own files are written and before the dialog exists, so every
    // later difference comes from the dialog.
    QStringList before = file_tree(root.absolutePath());

    emoji::EmojiSetDialog dialog;
    download(dialog);

    // The set's folder name stays inside "emoji/" too.
    QString folder = install_folder("_.._Pack");
    EXPECT_EQ(status(dialog), "Installed");
    // The link was refused, so its name is an ordinary folder of the set.
    EXPECT_EQ(file_tree(folder), (QStringList{"pack-1", "pack-1/svg", "pack-1/svg/1f600.svg", "pack-1/svg/link",
                                         "pack-1/svg/link/through.svg", "pack-1/svg/setuid.svg"}));
    EXPECT_FALSE(QFileInfo(folder + "/pack-1/svg/link").isSymLink());
    QStringList after = file_tree(root.absolutePath());
    // Takes the expected install out of the second listing. file_tree() gives paths relative to
    // its argument, so the set's folder is put back in front; what remains must equal the first
    // listing, with nothing added and nothing lost.
    for ( const QString& path : file_tree(folder) )
        after.removeAll("emoji/_.._Pack/" + path);
    after.removeAll("emoji/_.._Pack");
    EXPECT_EQ(after, before);

    // Plain stat() is used because Qt's file permissions have no setuid or setgid flags.
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(folder + "/pack-1/svg/setuid.svg").constData(), &info), 0);
    // The entry was packed with mode 04755. A result of 0644 passes, while 0755 fails because its
    // execute bits remain.
    EXPECT_EQ(info.st_mode & (S_ISUID | S_ISGID | S_IXUSR | S_IXGRP | S_IXOTH), 0u);
}

TEST_F(EmojiSetManager, OversizedImageIsLeftOut)
{
    // Far more than any emoji image, and small once compressed.
    server.add("/big.tar.gz", LocalHttpServer::reply(200, build_archive({
        {"pack-1/svg/1f600.svg", TestEntry::File, svg_image()},
        {"pack-1/svg/1f603.svg", TestEntry::File, QByteArray(17 * 1024 * 1024, ' ')},
    })));
    write_sets({set_object("Pack", "/big.tar.gz")});
    emoji::EmojiSetDialog dialog;
    download(dialog);
    // One image over the limit is skipped without failing the install; its folder and suffix are
    // acceptable, so only the 17 MiB size can rule it out.
    EXPECT_EQ(status(dialog), "Installed");
    EXPECT_EQ(file_tree(install_folder()), (QStringList{"pack-1", "pack-1/svg", "pack-1/svg/1f600.svg"}));
}

TEST_F(EmojiSetManager, ArchiveFollowsAtMostThreeRedirects)
{
    // Builds the chain hop0, hop1, hop2, hop3, hop4, where each of the first four redirects to the
    // next. Starting at hop1 takes three redirects to reach the archive, starting at hop0 takes
    // four.
    for ( int i = 0; i < 4; i++ )
    {
        LocalHttpServer::Route route = LocalHttpServer::reply(302);
        route.location = server.url("/hop" + QString::number(i + 1)).toString().toLatin1();
        server.add("/hop" + QString::number(i), route);
    }
    server.add("/hop4", LocalHttpServer::reply(200, build_archive(set_entries())));

    // The order in the array gives the row numbers used below: Near is row 0 and Far is row 1.
    write_sets({set_object("Near", "/hop1"), set_object("Far", "/hop0")});
    emoji::EmojiSetDialog dialog;
    // Three redirects, then the archive.
    download(dialog, 0);
    EXPECT_EQ(status(dialog, 0), "Installed");
    // Four.
    download(dialog, 1);
    EXPECT_TRUE(status(dialog, 1).startsWith("Could not download: ")) << status(dialog, 1).toStdString();
    EXPECT_FALSE(QFileInfo::exists(install_folder("Far")));
}

struct WebsiteCase
{
    friend void PrintTo(const WebsiteCase& c, std::ostream* os) { *os << c.label; }
    const char* label;
    const char* url;
    bool opened;
};

class EmojiSetWebsite : public EmojiSetManager, public ::testing::WithParamInterface<WebsiteCase> {};

TEST_P(EmojiSetWebsite, OnlyWebPagesAreOpened)
{
    QJsonObject set = set_object();
    set["url"] = GetParam().url;
    write_sets({set});
    // Must exist before the click, as only then are the schemes routed to it.
    UrlRecorder recorder;
    emoji::EmojiSetDialog dialog;
    table(dialog)->setCurrentCell(0, 0);
    button(dialog, "button_view_website")->click();
    // Both sides are QUrl values, which hold the scheme in lower case, so the "HTTPS" case
    // compares equal however the dialog passes it on.
    if ( GetParam().opened )
        EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl(GetParam().url)});
    else
        EXPECT_TRUE(recorder.opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Schemes, EmojiSetWebsite, ::testing::Values(
    WebsiteCase{"https", "https://example.org/pack", true},
    WebsiteCase{"http", "http://example.org/pack", true},
    WebsiteCase{"upper_case_scheme", "HTTPS://example.org/pack", true},
    WebsiteCase{"file", "file:///usr/bin/xterm", false},
    WebsiteCase{"custom_scheme", "orvanth-test:run", false},
    WebsiteCase{"relative", "pack.html", false}
), [](const auto& info) { return std::string(info.param.label); });

TEST_F(EmojiSetManager, AddEmojiPicksTheScalableImageOfTheChosenEmoji)
{
    write_sets({set_object()});
    emoji::EmojiSetDialog dialog;
    download(dialog);
    ASSERT_TRUE(button(dialog, "button_add_emoji")->isEnabled());

    QString picked_slug;
    bool picker_in_image_mode = false;
    // Queued before the click because the click does not return while the modal picker is open;
    // the timer fires inside the picker's own event loop. It is also queued after download(),
    // whose waiting would otherwise use it up.
    QTimer::singleShot(0, [&] {
        auto picker = qobject_cast<emoji::EmojiDialog*>(QApplication::activeModalWidget());
        // Leaves the results at their initial values, so the expectations after the click fail
        // instead of a null picker being used.
        if ( !picker )
            return;
        // The picker shows the 72-pixel folder: the one image there.
        picker_in_image_mode = picker->image_path().absolutePath() == install_folder() + "/pack-1/72"
            && picker->image_suffix() == ".png";
        auto view = picker->findChild<QGraphicsView*>("emoji_view");
        if ( wait_until([&] { return !emoji_items(view->scene()).empty(); }) )
        {
            QGraphicsItem* item = emoji_items(view->scene()).front();
            // The slug and the position are read before clicking, since the click may close the
            // picker and take its items with it.
            picked_slug = item->data(1).toString();
            QPoint centre = viewport_centre(view, item);
            click_viewport(view, centre, centre);
        }
        // Closes a picker that the click did not, so the test fails on its expectations instead of
        // hanging in the modal loop.
        if ( picker->isVisible() )
            picker->reject();
    });
    button(dialog, "button_add_emoji")->click();

    EXPECT_TRUE(picker_in_image_mode);
    EXPECT_EQ(picked_slug, "1f600");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The picker showed the PNG of 1f600, but the dialog must hand back the file of the same slug
    // from the SVG folder.
    EXPECT_EQ(dialog.selected_svg(), install_folder() + "/pack-1/svg/1f600.svg");
    EXPECT_TRUE(QFileInfo::exists(dialog.selected_svg()));
}

TEST_F(EmojiSetManager, CancellingThePickerKeepsTheManagerOpen)
{
    write_sets({set_object()});
    // Installing one PNG by hand is enough to enable the button, so no download is needed.
    write_file(install_folder() + "/pack-1/72/1f600.png", png_image());
    emoji::EmojiSetDialog dialog;
    // Shown here, unlike in the other tests, because the check at the end needs isVisible() to
    // mean something.
    dialog.show();
    table(dialog)->setCurrentCell(0, 0);
    QTimer::singleShot(0, [&] {
        // The second condition keeps the timer from closing the manager itself, which would defeat
        // what is being tested.
        if ( auto picker = QApplication::activeModalWidget(); picker && picker != &dialog )
            picker->close();
    });
    button(dialog, "button_add_emoji")->click();
    EXPECT_TRUE(dialog.isVisible());
    // An empty path is how a caller can tell that no emoji was picked.
    EXPECT_TRUE(dialog.selected_svg().isEmpty());
}

#include "emoji_set_dialog_test.moc"
