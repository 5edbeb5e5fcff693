#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "app/log/message_callback.hpp"

class QIODevice;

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
    /// Writes the whole drawable, as it is rendered; false when the device took less than all of it.
    bool write(QIODevice& device);

    class Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io::avd
