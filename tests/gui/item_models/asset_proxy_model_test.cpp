// The assets dock's proxy: one column less than the layer tree, compositions and
// bitmaps as draggable leaves, both drag formats, no drops, and a valid model while
// layers change inside compositions it shows as leaves.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

#include "gui/item_models/asset_proxy_model.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/node_drag_data.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::item_models::AssetProxyModel;
using gui::item_models::DocumentNodeModel;

// Runs the assets proxy over a real document node model that holds one composition with a layer
// inside and one bitmap. The tests compare the proxy's columns, flags and drag data with the
// source, then change the document and count the signals that come through. The model tester is
// attached before SetUp fills anything and is fatal on failure, so an inconsistent signal or
// parent link stops the run even in a test that does not look for it.
class AssetProxyModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        composition = document.assets()->add_comp_no_undo();
        // Gives the composition a child, so that a row count of 0 later means the layer is hidden
        // and not absent.
        composition->shapes.insert(std::make_unique<model::Layer>(&document));
        bitmap = document.assets()->images->values.insert(std::make_unique<model::Bitmap>(&document));
        source.set_document(&document);
        proxy.setSourceModel(&source);
    }

    QModelIndex proxy_index(model::DocumentNode* node, int column = 0) const
    {
        // Only the row and parent are taken from the mapped index; the column is chosen anew in
        // the proxy's own numbering, which is one lower than the source's.
        QModelIndex index = proxy.mapFromSource(source.node_index(node));
        return proxy.index(index.row(), column, index.parent());
    }

    model::Document document;
    model::Composition* composition = nullptr;
    model::Bitmap* bitmap = nullptr;
    DocumentNodeModel source;
    AssetProxyModel proxy;
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(AssetProxyModelTest, DropsTheColourColumn)
{
    EXPECT_EQ(proxy.columnCount(), source.columnCount() - 1);
    for ( int section = 0; section < proxy.columnCount(); section++ )
        EXPECT_EQ(proxy.headerData(section, Qt::Horizontal), source.headerData(section + 1, Qt::Horizontal));
    EXPECT_EQ(proxy.headerData(0, Qt::Horizontal).toString(), "Name");
    QModelIndex name = proxy_index(composition, 0);
    EXPECT_EQ(proxy.mapToSource(name).column(), DocumentNodeModel::ColumnName);
    EXPECT_EQ(name.data(), source.node_index(composition).siblingAtColumn(DocumentNodeModel::ColumnName).data());
}

TEST_F(AssetProxyModelTest, CompositionsAndBitmapsAreDraggableLeaves)
{
    // The list type is spelled out because the two pointers have different types and would not
    // deduce to a common one.
    for ( model::DocumentNode* node : std::initializer_list<model::DocumentNode*>{composition, bitmap} )
    {
        QModelIndex index = proxy_index(node);
        ASSERT_TRUE(index.isValid()) << node->object_name().toStdString();
        EXPECT_EQ(proxy.rowCount(index), 0);
        EXPECT_FALSE(proxy.hasChildren(index));
        EXPECT_TRUE(proxy.flags(index) & Qt::ItemIsDragEnabled);
        EXPECT_TRUE(proxy.flags(index) & Qt::ItemNeverHasChildren);
    }
}

TEST_F(AssetProxyModelTest, NoRowTakesADrop)
{
    std::vector<QModelIndex> rows{proxy.index(0, 0)};
    // The vector grows while it is walked, which visits the whole tree level by level; an index
    // stays usable when push_back reallocates, an iterator would not.
    for ( size_t i = 0; i < rows.size(); i++ )
    {
        EXPECT_FALSE(proxy.flags(rows[i]) & Qt::ItemIsDropEnabled);
        for ( int row = 0; row < proxy.rowCount(rows[i]); row++ )
            rows.push_back(proxy.index(row, 0, rows[i]));
    }
    // Keeps the test from passing on a nearly empty tree.
    EXPECT_GT(rows.size(), 3u);
}

TEST_F(AssetProxyModelTest, DraggingACompositionCarriesBothFormats)
{
    // The caller owns what mimeData() returns.
    std::unique_ptr<QMimeData> data(proxy.mimeData({proxy_index(composition)}));
    ASSERT_TRUE(data);
    QByteArray nodes = data->data(gui::item_models::node_mime_type());
    QByteArray assets = data->data(QStringLiteral("application/x.orvanth-asset-uuid"));
    // One dragged node is one UUID in its 16-byte binary form, without separator or header.
    EXPECT_EQ(nodes.size(), 16);
    EXPECT_EQ(nodes, assets);
    EXPECT_EQ(nodes, composition->uuid.get().toRfc4122());
}

TEST_F(AssetProxyModelTest, LayersChangingInsideACompositionAreNotAnnounced)
{
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    auto layer = static_cast<model::Layer*>(composition->shapes.insert(std::make_unique<model::Layer>(&document)));
    layer->name.set(QStringLiteral("renamed"));
    // Takes out the layer from SetUp, not the renamed one; the returned pointer keeps it alive
    // until the test ends.
    auto gone = composition->shapes.remove(0);
    EXPECT_EQ(inserted.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    EXPECT_EQ(changed.size(), 0);

    auto added = document.assets()->add_comp_no_undo();
    // Proves that the spies do hear the proxy, so the zeros above mean silence about the leaf's
    // content.
    EXPECT_EQ(inserted.size(), 1);
    added->name.set(QStringLiteral("Second"));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), proxy_index(added));
}

} // namespace
