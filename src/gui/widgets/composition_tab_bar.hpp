#pragma once

#include <QPointer>

#include "gui/widgets/clickable_tab_bar.hpp"

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui {

/// One tab per composition of the document, in list order: choosing a tab asks to show
/// that composition; a middle click removes it, a right click offers delete, duplicate
/// and rename.
class CompositionTabBar : public ClickableTabBar
{
    Q_OBJECT

public:
    explicit CompositionTabBar(QWidget* parent = nullptr);
    ~CompositionTabBar() override;

    void set_document(model::Document* document);
    void set_current_composition(model::Composition* composition);
    model::Composition* composition_at(int index) const;
    /// Appends a copy of the composition with fresh uuids and names, as one undo step.
    void duplicate(model::Composition* composition);

Q_SIGNALS:
    void switch_composition(orvanth::model::Composition* composition, int index);

private Q_SLOTS:
    void fw_switch(int index);
    void on_close(int index);
    void on_menu(int index);
    void setup_composition(orvanth::model::Composition* composition, int index);
    void on_precomp_removed(int index);

private:
    void update_tab(model::Composition* composition);

    QPointer<model::Document> document;
};

} // namespace orvanth::gui
