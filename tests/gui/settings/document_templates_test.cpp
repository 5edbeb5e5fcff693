/*
 * Saves documents as template files in temporary folders, lists the folders again and creates new
 * documents from the entries. A DocumentTemplates object takes the folders to list and the one
 * folder to save in, and reads its list on construction. A successful save refreshes that list,
 * while a second object over the same folder stands for the next start of the program. Most checks
 * compare long names, which combine composition name, size, aspect ratio and frame rate.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "gui/settings/document_templates.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

using orvanth::gui::settings::DocumentTemplate;
using orvanth::gui::settings::DocumentTemplates;
using namespace orvanth;

namespace {

// A spec that gives only a name stands for a 512x512 composition at 60 fps.
struct TemplateSpec
{
    QString name;
    int width = 512;
    int height = 512;
    float fps = 60;
};

// The composition is the document's first, which is why the tests reach it as values[0]. The last
// frame of 90 is the duration read back later, and the layer supplies a shape whose uuid can be
// compared.
std::unique_ptr<model::Document> make_document(const TemplateSpec& spec)
{
    auto document = std::make_unique<model::Document>();
    model::Composition* comp = document->assets()->add_comp_no_undo();
    comp->name.set(spec.name);
    comp->width.set(spec.width);
    comp->height.set(spec.height);
    comp->fps.set(spec.fps);
    comp->animation->last_frame.set(90);
    comp->shapes.insert(std::make_unique<model::Layer>(document.get()));
    return document;
}

// ASSERT_TRUE returns from the function it stands in, so this has to return void. A failure ends
// this helper and is reported, but the calling test goes on.
void write_template(const QString& path, const TemplateSpec& spec)
{
    auto document = make_document(spec);
    QFile file(path);
    io::orvanth::OrvanthFormat format;
    ASSERT_TRUE(format.save(file, path, document->assets()->compositions->values[0], {}));
}

void write_text(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A file that cannot be opened reads as empty, so a comparison with the expected text fails
// instead of stopping the run.
QByteArray read_text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the order of the list, so comparing the result also checks the sorting.
QStringList long_names(const DocumentTemplates& templates)
{
    QStringList names;
    for ( const DocumentTemplate& templ : templates.templates() )
        names.push_back(templ.long_name());
    return names;
}

class DocumentTemplatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.isValid());
        ASSERT_TRUE(installed.isValid());
        // The subfolder does not exist yet. Tests that list files before any save create it
        // themselves, while the others rely on saving to create it.
        writable = QDir(user.path()).filePath(QStringLiteral("templates"));
    }

    QTemporaryDir user;
    QTemporaryDir installed;
    QString writable;
};

} // namespace

TEST(DocumentTemplateTest, NamesFromTheMainComposition)
{
    auto document = make_document({QStringLiteral("Intro"), 1920, 1080, 30});
    model::Composition* comp = document->assets()->compositions->values[0];
    // The template string leaves one marker open for the name. QString::arg fills the
    // lowest-numbered marker that remains, so a single call works for %5 as well as for the plain
    // %1 given without a composition.
    EXPECT_EQ(DocumentTemplate::name_template(comp).arg(QStringLiteral("Intro")),
              QStringLiteral("Intro - 1920x1080 16:9 30fps"));
    comp->fps.set(29.97f);
    EXPECT_EQ(DocumentTemplate::name_template(comp), QStringLiteral("%5 - 1920x1080 16:9 29.97fps"));
    EXPECT_EQ(DocumentTemplate::name_template(nullptr), QStringLiteral("%1"));

    // Width and height are reduced by their greatest common divisor: 720x1280 divided by 80 gives
    // 9:16, and 500x300 divided by 100 gives 5:3. A zero side gives an empty string.
    EXPECT_EQ(DocumentTemplate::aspect_ratio(QSize(720, 1280)), QStringLiteral("9:16"));
    EXPECT_EQ(DocumentTemplate::aspect_ratio(QSize(500, 300)), QStringLiteral("5:3"));
    EXPECT_EQ(DocumentTemplate::aspect_ratio(QSize(512, 512)), QStringLiteral("1:1"));
    EXPECT_EQ(DocumentTemplate::aspect_ratio(QSize(0, 512)), QString());
}

TEST_F(DocumentTemplatesTest, SavingNumbersNewFilesAndKeepsThemAllListed)
{
    DocumentTemplates templates({}, writable);
    int loaded = 0;
    // The lambda runs directly inside the save, so the count is already up to date when
    // save_as_template returns.
    QObject::connect(&templates, &DocumentTemplates::loaded, [&loaded] { loaded++; });
    auto document = make_document({QStringLiteral("Intro"), 1920, 1080, 30});

    ASSERT_TRUE(templates.save_as_template(document.get()));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(writable).filePath(QStringLiteral("Intro.rawr"))));
    EXPECT_EQ(long_names(templates), QStringList{QStringLiteral("Intro - 1920x1080 16:9 30fps")});

    // Intro.rawr is taken by now, so these two saves move on to the suffixes _1 and _2. The file
    // name gets an underscore, the composition name a space.
    ASSERT_TRUE(templates.save_as_template(document.get()));
    ASSERT_TRUE(templates.save_as_template(document.get()));
    EXPECT_TRUE(QFileInfo::exists(QDir(writable).filePath(QStringLiteral("Intro_1.rawr"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(writable).filePath(QStringLiteral("Intro_2.rawr"))));
    // The saved document itself is not renamed.
    EXPECT_EQ(document->assets()->compositions->values[0]->name.get(), QStringLiteral("Intro"));

    // Each copy carries the name it is listed under, so the next start keeps all three.
    const QStringList expected{QStringLiteral("Intro - 1920x1080 16:9 30fps"),
                               QStringLiteral("Intro 1 - 1920x1080 16:9 30fps"),
                               QStringLiteral("Intro 2 - 1920x1080 16:9 30fps")};
    EXPECT_EQ(long_names(templates), expected);
    DocumentTemplates restarted({writable}, writable);
    EXPECT_EQ(long_names(restarted), expected);
}

TEST_F(DocumentTemplatesTest, SavingNeverReplacesAFileAndNamesAnUnnamedComposition)
{
    QDir().mkpath(writable);
    const QString foreign = QDir(writable).filePath(QStringLiteral("Template.rawr"));
    // The text is no valid template, so it is not listed, yet the file still occupies the name
    // Template.rawr.
    write_text(foreign, "not mine");
    DocumentTemplates templates({writable}, writable);
    EXPECT_TRUE(templates.templates().empty());

    // An empty composition name falls back to Template. As that file exists, the copy becomes
    // Template_1.rawr and is listed as Template 1.
    auto document = make_document({QString(), 100, 100, 24});
    ASSERT_TRUE(templates.save_as_template(document.get()));
    EXPECT_EQ(read_text(foreign), QByteArray("not mine"));
    EXPECT_TRUE(QFileInfo::exists(QDir(writable).filePath(QStringLiteral("Template_1.rawr"))));
    ASSERT_EQ(templates.templates().size(), 1u);
    EXPECT_EQ(templates.templates()[0].long_name(), QStringLiteral("Template 1 - 100x100 1:1 24fps"));
}

TEST_F(DocumentTemplatesTest, FileNamesKeepOnlyLettersDigitsAndDashes)
{
    DocumentTemplates templates({}, writable);
    auto document = make_document({QStringLiteral("Logo/Dark-é ✓")});
    ASSERT_TRUE(templates.save_as_template(document.get()));
    // The slash, the space and the check mark each turn into an underscore, while the dash and the
    // accented letter stay. A slash left in place would point into a subfolder.
    EXPECT_EQ(QDir(writable).entryList(QDir::Files), QStringList{QStringLiteral("Logo_Dark-é__.rawr")});
}

TEST_F(DocumentTemplatesTest, SavingFailsWithoutCompositionOrWritableFolder)
{
    DocumentTemplates templates({}, writable);
    model::Document empty;
    EXPECT_FALSE(templates.save_as_template(&empty));
    // A document without a composition is refused before the folder is created.
    EXPECT_FALSE(QFileInfo::exists(writable));

    // Nothing can be created there, not even by the superuser.
    DocumentTemplates unwritable({}, QStringLiteral("/proc/orvanth-templates"));
    auto document = make_document({QStringLiteral("Intro")});
    EXPECT_FALSE(unwritable.save_as_template(document.get()));
    EXPECT_TRUE(unwritable.templates().empty());
}

TEST_F(DocumentTemplatesTest, ListingSortsSkipsForeignFilesAndLetTheFirstFolderWin)
{
    QDir().mkpath(writable);
    const QDir mine(writable);
    const QDir theirs(installed.path());
    // Templates of the same name are listed with the larger size first, then the higher frame
    // rate: 1920x1080 at 60, 1920x1080 at 30, 1280x720 at 60. The files are named so that file
    // order would give a different list.
    write_template(theirs.filePath(QStringLiteral("a.rawr")), {QStringLiteral("Banner"), 1920, 1080, 30});
    write_template(theirs.filePath(QStringLiteral("b.rawr")), {QStringLiteral("Banner"), 1280, 720, 60});
    write_template(theirs.filePath(QStringLiteral("c.rawr")), {QStringLiteral("Banner"), 1920, 1080, 60});
    write_template(theirs.filePath(QStringLiteral("d.rawr")), {QStringLiteral("banner"), 100, 100, 60});
    // This one holds a proper template and is left out for its extension; broken.rawr has the
    // right extension but cannot be parsed.
    write_template(theirs.filePath(QStringLiteral("e.json")), {QStringLiteral("Other"), 100, 100, 60});
    write_text(theirs.filePath(QStringLiteral("broken.rawr")), "{");
    // Looks the same as c.rawr: the user's copy is the one kept.
    write_template(mine.filePath(QStringLiteral("mine.rawr")), {QStringLiteral("Banner"), 1920, 1080, 60});

    // Folder order decides between entries with equal long names, so the writable folder comes
    // first and mine.rawr hides c.rawr.
    DocumentTemplates templates({writable, installed.path()}, writable);
    EXPECT_EQ(long_names(templates), QStringList({"Banner - 1920x1080 16:9 60fps", "Banner - 1920x1080 16:9 30fps",
                                                  "Banner - 1280x720 16:9 60fps", "banner - 100x100 1:1 60fps"}));
    EXPECT_EQ(QFileInfo(templates.templates()[0].filename).fileName(), QStringLiteral("mine.rawr"));
}

TEST_F(DocumentTemplatesTest, CreatedDocumentsHaveIdentitiesOfTheirOwn)
{
    const QString path = QDir(installed.path()).filePath(QStringLiteral("intro.rawr"));
    write_template(path, {QStringLiteral("Intro"), 640, 480, 25});
    DocumentTemplates templates({installed.path()}, writable);
    ASSERT_EQ(templates.templates().size(), 1u);
    const DocumentTemplate& templ = templates.templates()[0];
    EXPECT_EQ(templ.size(), QSize(640, 480));
    EXPECT_EQ(templ.fps(), 25);
    EXPECT_EQ(templ.duration(), 90);

    bool ok = false;
    auto first = templ.create(&ok);
    ASSERT_TRUE(ok);
    auto second = templ.create(&ok);
    ASSERT_TRUE(ok);
    // Compares the layer inside the composition, which shows that new identities reach down to the
    // shapes and not just to the top of the document.
    auto uuid = [](model::Document* document) {
        return document->assets()->compositions->values[0]->shapes[0]->uuid.get();
    };
    EXPECT_NE(uuid(first.get()), uuid(templ.document.get()));
    // Two documents from one template must differ from each other too, so identities have to be
    // renewed on every create call.
    EXPECT_NE(uuid(first.get()), uuid(second.get()));
    EXPECT_NE(first->assets()->uuid.get(), templ.document->assets()->uuid.get());
    model::Composition* comp = first->assets()->compositions->values[0];
    EXPECT_EQ(comp->width.get(), 640);
    EXPECT_FALSE(comp->name.get().isEmpty());
}

TEST_F(DocumentTemplatesTest, ActionsCreateFromTheirTemplate)
{
    write_template(QDir(installed.path()).filePath(QStringLiteral("intro.rawr")), {QStringLiteral("Intro"), 640, 480, 25});
    DocumentTemplates templates({installed.path()}, writable);
    ASSERT_EQ(templates.templates().size(), 1u);
    // Declared after the templates, the owner is destroyed before them and takes the action with
    // it.
    QObject owner;
    QAction* action = templates.create_action(templates.templates()[0], &owner);
    EXPECT_EQ(action->parent(), &owner);
    EXPECT_EQ(action->text(), QStringLiteral("Intro - 640x480 4:3 25fps"));

    const DocumentTemplate* created_from = nullptr;
    QObject::connect(&templates, &DocumentTemplates::create_from,
                     [&created_from](const DocumentTemplate& templ) { created_from = &templ; });
    action->trigger();
    // Comparing addresses shows that the signal passes on the listed entry itself and not a copy
    // of it.
    EXPECT_EQ(created_from, &templates.templates()[0]);
}
