#pragma once

#include <QPointer>
#include <QTabBar>

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/// One tab per composition of the document; choosing a tab asks to show that composition.
class CompositionTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CompositionTabBar(QWidget* parent = nullptr);
    ~CompositionTabBar() override;

    void set_document(model::Document* document);
    void set_current_composition(model::Composition* composition);
    model::Composition* composition_at(int index) const;

Q_SIGNALS:
    void switch_composition(orvanth::model::Composition* composition, int index);

private:
    void rebuild();

    QPointer<model::Document> document;
    QList<QMetaObject::Connection> connections;
    bool rebuilding = false;
};

} // namespace orvanth::gui
