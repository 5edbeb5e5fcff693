// The window's item views: the tree view whose context menu opens on release and leaves
// the selection alone, the delegate that elides on its own side, the layer tree model.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMouseEvent>
#include <QStandardItemModel>

#include "gui/item_models/document_node_model.hpp"
#include "gui/style/better_elide_delegate.hpp"
#include "gui/widgets/custom_tree_view.hpp"
#include "model/document.hpp"

namespace {

// Tests the item views piece by piece: hand-made mouse events go straight to a viewport, a model
// is watched by Qt's model tester, and the delegate is asked for its text without painting. Each
// test builds its own objects, so they share no state. The mouse helper reports the held buttons
// as Qt does, none after a release and the pressed one otherwise, so a press should be followed by
// its release.
void send_mouse(QWidget* viewport, QEvent::Type type, Qt::MouseButton button, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), viewport->mapToGlobal(QPointF(pos)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

TEST(CustomTreeView, RightClickKeepsTheSelectionAndAsksForTheMenuOnRelease)
{
    QStandardItemModel model;
    for ( const char* name : {"one", "two", "three"} )
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    orvanth::gui::CustomTreeView view;
    view.setModel(&model);
    view.resize(200, 200);
    view.show();
    // The first row is current beforehand, so a right click on the second row that moved it would
    // show.
    view.setCurrentIndex(model.index(0, 0));

    QPoint second = view.visualRect(model.index(1, 0)).center();
    std::vector<QPoint> requests;
    QObject::connect(&view, &QWidget::customContextMenuRequested, [&requests](QPoint pos) { requests.push_back(pos); });

    send_mouse(view.viewport(), QEvent::MouseButtonPress, Qt::RightButton, second);
    EXPECT_EQ(view.currentIndex(), model.index(0, 0));
    EXPECT_TRUE(requests.empty());
    send_mouse(view.viewport(), QEvent::MouseButtonRelease, Qt::RightButton, second);
    EXPECT_EQ(view.currentIndex(), model.index(0, 0));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], second);

    // The left button at the same point does move the current row. This proves that the point hits
    // the second row and that the right click did not simply miss.
    send_mouse(view.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, second);
    send_mouse(view.viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, second);
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
    EXPECT_EQ(requests.size(), 1u);
}

TEST(DocumentNodeModel, StaysAValidModelAcrossDocuments)
{
    orvanth::gui::item_models::DocumentNodeModel model;
    // In Fatal mode the tester aborts the program on the first broken model rule. It listens to
    // the model's signals, so it checks the calls below without being mentioned again.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    orvanth::model::Document document;
    model.set_document(&document);
    EXPECT_EQ(model.document(), &document);
    // document is declared after the model and so destroyed before it. Clearing here detaches the
    // model while the document still exists.
    model.clear_document();
    EXPECT_EQ(model.document(), nullptr);
}

} // namespace

namespace {

TEST(BetterElideDelegate, CutsLongTextsOnItsOwnSide)
{
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("/a/very/long/path/to/somewhere/deep/inside/the/file.rawr")));
    QStyleOptionViewItem option;
    // 80 pixels are far too few for the whole path, so both delegates have to cut it.
    option.rect = QRect(0, 0, 80, 20);
    option.fontMetrics = QFontMetrics(QApplication::font());
    option.font = QApplication::font();

    orvanth::gui::style::BetterElideDelegate left(Qt::ElideLeft);
    QString shown = left.elided_text(option, model.index(0, 0));
    // 0x2026 is the single ellipsis character, found where the text was cut: the left delegate
    // loses the start of the path and keeps "rawr".
    EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("rawr"))) << shown.toStdString();

    orvanth::gui::style::BetterElideDelegate right(Qt::ElideRight);
    EXPECT_TRUE(right.elided_text(option, model.index(0, 0)).startsWith(QStringLiteral("/a/")));
}

} // namespace
