#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

#include "app/log/message_callback.hpp"
#include <memory>

namespace orvanth::model {
class Composition;
} // namespace orvanth::model

namespace orvanth::io::avd {

/// Writes one composition as an `animated-vector` drawable with its `vector` inline.
class AvdRenderer
{
public:
    explicit AvdRenderer(const app::log::MessageCallback& on_warning = {});
    ~AvdRenderer();

    void render(model::Composition* composition);
    /// The `vector` element alone, without namespace declarations.
    QDomElement graphics();
    /// The whole drawable; moves the `vector` element into it.
    QDomDocument single_file();

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::avd
