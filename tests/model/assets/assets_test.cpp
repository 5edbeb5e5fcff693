/*
 * Checks the asset store of a document: the node tree it presents, how assets are added, when they
 * are removed and which signals their lists send. The tests build a Document, or classes looked up
 * by name in the factory, and change the store through document.assets(). They then read the
 * outcome from the typed lists and the undo stack. Adding normally pushes a command, while
 * add_comp_no_undo pushes none, so several tests compare stack counts before and after. AssetUser
 * stands in as the holder of a reference wherever an asset has to count as used.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "model/assets/assets.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/shapes/precomp_layer.hpp"

#include "asset_user.hpp"

using namespace orvanth::model;
using orvanth::model::test::AssetUser;

TEST(AssetsTest, TreeOfTheStore)
{
    Document document;
    Assets* assets = document.assets();
    // The order matters: position i here must be the child index i of the store, and
    // docnode_child_index must give that same i back.
    const std::vector<DocumentNode*> lists{
        assets->colors.get(), assets->images.get(), assets->gradient_colors.get(),
        assets->gradients.get(), assets->compositions.get(), assets->fonts.get(),
    };
    EXPECT_EQ(assets->docnode_parent(), nullptr);
    ASSERT_EQ(assets->docnode_child_count(), int(lists.size()));
    for ( int i = 0; i < int(lists.size()); i++ )
    {
        EXPECT_EQ(assets->docnode_child(i), lists[i]);
        EXPECT_EQ(assets->docnode_child_index(lists[i]), i);
        EXPECT_EQ(lists[i]->docnode_parent(), assets);
    }
    // Six lists make 0 to 5 the valid rows, so 6 and -1 lie just outside at either end and must
    // give null.
    EXPECT_EQ(assets->docnode_child(int(lists.size())), nullptr);
    EXPECT_EQ(assets->docnode_child(-1), nullptr);
    EXPECT_EQ(assets->docnode_child_index(assets), -1);
    EXPECT_EQ(assets->colors->docnode_child(3), nullptr);
}

TEST(AssetsTest, ListsPublishTheirElementClass)
{
    Document document;
    const std::vector<std::pair<const QMetaObject*, const char*>> lists{
        {&NamedColorList::staticMetaObject, "property list NamedColor"},
        {&BitmapList::staticMetaObject, "property list Bitmap"},
        {&GradientColorsList::staticMetaObject, "property list GradientColors"},
        {&GradientList::staticMetaObject, "property list Gradient"},
        {&CompositionList::staticMetaObject, "property list Composition"},
        {&FontList::staticMetaObject, "property list EmbeddedFont"},
    };
    for ( const auto& [meta, info] : lists )
    {
        // indexOfClassInfo gives -1 for a missing key, so the ASSERT stops the test before
        // classInfo is asked for that index.
        const int index = meta->indexOfClassInfo("values");
        ASSERT_GE(index, 0) << meta->className();
        EXPECT_STREQ(meta->classInfo(index).value(), info);
        EXPECT_GE(meta->indexOfProperty("values"), 0);
    }
}

TEST(AssetsTest, AddColorIsUndoable)
{
    Document document;
    NamedColorList* swatch = document.assets()->colors.get();
    // The spy is connected before the colour exists, so it counts exactly the removal that the
    // undo below causes.
    QSignalSpy removed(swatch, &NamedColorList::color_removed);

    NamedColor* color = document.assets()->add_color(Qt::red);
    ASSERT_EQ(swatch->values.size(), 1);
    EXPECT_EQ(swatch->values[0], color);
    EXPECT_EQ(color->color.get(), QColor(Qt::red));
    EXPECT_EQ(document.undo_stack().text(0), "Create Unnamed Color");

    document.undo_stack().undo();
    EXPECT_EQ(swatch->values.size(), 0);
    EXPECT_EQ(removed.count(), 1);
}

TEST(AssetsTest, AddGradientsAtAnIndex)
{
    Document document;
    Assets* assets = document.assets();
    // Names are not made unique: both entries end up as "Gradient", so a name cannot identify an
    // asset.
    GradientColors* first = assets->add_gradient_colors();
    GradientColors* second = assets->add_gradient_colors();
    EXPECT_EQ(first->name.get(), "Gradient");
    EXPECT_EQ(second->name.get(), "Gradient");
    EXPECT_TRUE(first->colors.get().isEmpty());

    Gradient* appended = assets->add_gradient();
    // Index 0 inserts before the gradient already there, which moves to row 1; without an index
    // the new one is appended.
    Gradient* front = assets->add_gradient(0);
    EXPECT_EQ(appended->name.get(), "Linear Gradient");
    EXPECT_EQ(assets->gradients->values[0], front);
    EXPECT_EQ(assets->gradients->values[1], appended);
    // Two sets of gradient colours and two gradients make four commands, one for each call.
    EXPECT_EQ(document.undo_stack().count(), 4);
}

TEST(AssetsTest, AddImageFile)
{
    QTemporaryDir folder;
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(folder.filePath("red.png")));
    Document document;
    Assets* assets = document.assets();

    // A file that cannot be loaded gives null and leaves neither a list entry nor an undo step
    // behind.
    EXPECT_EQ(assets->add_image_file(folder.filePath("missing.png"), true), nullptr);
    EXPECT_EQ(assets->images->values.size(), 0);
    EXPECT_EQ(document.undo_stack().count(), 0);

    Bitmap* linked = assets->add_image_file(folder.filePath("red.png"), false);
    ASSERT_TRUE(linked);
    EXPECT_FALSE(linked->embedded());
    Bitmap* embedded = assets->add_image_file(folder.filePath("red.png"), true);
    ASSERT_TRUE(embedded);
    EXPECT_TRUE(embedded->embedded());
    // Embedding during the import adds no step of its own: two imports make two commands, and each
    // undo below takes away one whole image.
    EXPECT_EQ(document.undo_stack().count(), 2);

    document.undo_stack().undo();
    EXPECT_EQ(assets->images->values.size(), 1);
    document.undo_stack().undo();
    EXPECT_EQ(assets->images->values.size(), 0);

    // This image comes from memory without a file, so the store has to encode it itself, and it
    // picks PNG.
    Bitmap* pasted = assets->add_image(image);
    EXPECT_EQ(pasted->format.get(), "png");
    EXPECT_EQ(pasted->size(), QSize(4, 3));
}

TEST(AssetsTest, AddCompositionWithoutUndo)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    EXPECT_EQ(document.assets()->compositions->values[0], comp);
    // No undo step is recorded, yet the composition must still be entered in the document's
    // composition graph.
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_TRUE(document.comp_graph().has_entry(comp));
}

/// One asset of each kind, none used; which of them removal takes depends on the flag.
struct UnusedCase
{
    const char* name;
    bool clean_up;
    // Expected results in the order the test creates the assets: colour, gradient colours,
    // gradient, image, composition. With {false, false, true, true, false} only the gradient and
    // the image go.
    std::vector<bool> removed;
};

// GoogleTest finds this overload through the type of its argument and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const UnusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class RemoveIfUnusedTest : public ::testing::TestWithParam<UnusedCase> {};

TEST_P(RemoveIfUnusedTest, RemovesTheKindsTheFlagAsksFor)
{
    Document document;
    Assets* assets = document.assets();
    std::vector<AssetBase*> all{
        assets->add_color(Qt::red),
        assets->add_gradient_colors(),
        assets->add_gradient(),
        assets->add_image(QImage(2, 2, QImage::Format_ARGB32)),
        assets->add_comp_no_undo(),
    };
    // Row i must be the list that holds asset i above. Pointers to the common base let one loop
    // read five lists of different element types.
    const std::vector<const ObjectListPropertyBase*> lists{
        &assets->colors->values, &assets->gradient_colors->values, &assets->gradients->values,
        &assets->images->values, &assets->compositions->values,
    };
    // Taken after the assets are made, because creating them pushes commands too.
    const int steps = document.undo_stack().count();

    int expected_steps = steps;
    for ( std::size_t i = 0; i < all.size(); i++ )
    {
        // Each removal must be exactly one undo step and each refusal none. With clean_up set, the
        // count ends five above the baseline, including a step for the composition that was added
        // without one.
        EXPECT_EQ(all[i]->remove_if_unused(GetParam().clean_up), GetParam().removed[i]) << i;
        EXPECT_EQ(lists[i]->value().toList().size(), GetParam().removed[i] ? 0 : 1) << i;
        if ( GetParam().removed[i] )
            expected_steps++;
    }
    EXPECT_EQ(document.undo_stack().count(), expected_steps);
}

INSTANTIATE_TEST_SUITE_P(Flags, RemoveIfUnusedTest, ::testing::Values(
    UnusedCase{"KeepWhatUsersKeep", false, {false, false, true, true, false}},
    UnusedCase{"CleanUpEverything", true, {true, true, true, true, true}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AssetsTest, UsedAssetsStay)
{
    Document document;
    Assets* assets = document.assets();
    std::vector<DocumentNode*> used{
        assets->add_color(Qt::red),
        assets->add_gradient_colors(),
        assets->add_gradient(),
        assets->add_image(QImage(2, 2, QImage::Format_ARGB32)),
        assets->add_comp_no_undo(),
    };
    // Declared after the document, so the users are destroyed while the document they were built
    // with still exists.
    std::vector<std::unique_ptr<AssetUser>> users;
    for ( DocumentNode* node : used )
    {
        users.push_back(std::make_unique<AssetUser>(&document));
        users.back()->use.set_ref(node);
    }
    const int steps = document.undo_stack().count();
    // The flag is true because that setting removes all five kinds when they are unused, so only
    // the reference can be what keeps them here.
    for ( DocumentNode* node : used )
        EXPECT_FALSE(dynamic_cast<AssetBase*>(node)->remove_if_unused(true)) << node->type_name().toStdString();
    EXPECT_EQ(document.undo_stack().count(), steps);
}

TEST(AssetsTest, RemovedAssetClearsItsReferencesUntilUndone)
{
    Document document;
    Bitmap* image = document.assets()->add_image(QImage(2, 2, QImage::Format_ARGB32));
    AssetUser shape(&document);
    shape.use.set_ref(image);

    // The command is pushed directly because remove_if_unused would refuse an image that is in
    // use.
    document.push_command(new orvanth::command::RemoveObject<Bitmap>(image, &document.assets()->images->values));
    EXPECT_EQ(shape.use.get(), nullptr);
    document.undo_stack().undo();
    // The reference returns to the same address, so the removed bitmap has to stay alive while its
    // command can still be undone.
    EXPECT_EQ(shape.use.get(), image);
}

TEST(AssetsTest, FactoryBuildsTheAssetClasses)
{
    Document document;
    for ( const char* name : {"NamedColorList", "GradientColorsList", "GradientList", "BitmapList",
                              "CompositionList", "FontList", "Assets", "NamedColor", "GradientColors", "Gradient",
                              "Bitmap", "Composition"} )
    {
        // The caller owns what the factory builds, hence the unique_ptr. A class name the factory
        // does not know would show up as null on the next line.
        std::unique_ptr<Object> built(Factory::static_build(name, &document));
        ASSERT_TRUE(built) << name;
        EXPECT_EQ(built->type_name(), name);
    }
}

TEST(AssetsTest, ListChangesReachItemModelsThroughTheChildSignals)
{
    Document document;
    GradientList* list = document.assets()->gradients.get();
    QStringList events;
    // Begin signals carry only rows and end signals also carry the node. Item models need this
    // pairing, since Qt wants to be told before and after rows change.
    QObject::connect(list, &DocumentNode::docnode_child_add_begin, [&](int row) { events << QString("add_begin %1").arg(row); });
    QObject::connect(list, &DocumentNode::docnode_child_add_end, [&](DocumentNode*, int row) { events << QString("add_end %1").arg(row); });
    QObject::connect(list, &DocumentNode::docnode_child_remove_begin, [&](int row) { events << QString("remove_begin %1").arg(row); });
    QObject::connect(list, &DocumentNode::docnode_child_remove_end, [&](DocumentNode*, int row) { events << QString("remove_end %1").arg(row); });
    QObject::connect(list, &DocumentNode::docnode_child_move_begin, [&](int from, int to) { events << QString("move_begin %1 %2").arg(from).arg(to); });
    QObject::connect(list, &DocumentNode::docnode_child_move_end, [&](DocumentNode*, int from, int to) { events << QString("move_end %1 %2").arg(from).arg(to); });

    document.assets()->add_gradient();
    document.assets()->add_gradient();
    // Undoing the second add removes row 1, and redo must put it back at row 1 rather than merely
    // somewhere in the list.
    document.undo_stack().undo();
    document.undo_stack().redo();
    // Called on the list itself and not through a command, so the signals must come from the list
    // property and not from the undo commands.
    list->values.move(0, 1);

    EXPECT_EQ(events, QStringList({
        "add_begin 0", "add_end 0", "add_begin 1", "add_end 1",
        "remove_begin 1", "remove_end 1", "add_begin 1", "add_end 1",
        "move_begin 0 1", "move_end 0 1",
    }));
}
