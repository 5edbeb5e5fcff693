#pragma once

// What the dialog tests share: a small document, its native bytes for the undo
// oracle, and a way to answer the modal dialog a call is about to run.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::test {

/// A document with one composition of the given size and frames 0 to @p last at @p fps.
struct DialogDocument
{
    explicit DialogDocument(int width = 512, int height = 512, float last = 60, float fps = 30)
        : document(std::make_unique<model::Document>())
    {
        composition = document->assets()->add_comp_no_undo();
        composition->width.set(width);
        composition->height.set(height);
        composition->fps.set(fps);
        composition->animation->last_frame.set(last);
    }

    /// The document as the native format writes it.
    QByteArray native() const
    {
        return io::orvanth::OrvanthFormat::to_json(document.get()).toJson();
    }

    std::unique_ptr<model::Document> document;
    model::Composition* composition = nullptr;
};

/// Runs @p answer on the next modal widget of type T, once the event loop shows it.
template<class T>
void answer_modal(std::function<void(T*)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto widget = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_TRUE(widget) << "no modal " << T::staticMetaObject.className();
        answer(widget);
    });
}

/// The child of @p parent named @p name, failing the test when it is missing.
template<class T>
T* child(QObject* parent, const char* name)
{
    auto found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

} // namespace orvanth::test
