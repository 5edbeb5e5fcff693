#pragma once

#include <vector>

#include <QString>

#include "model/object.hpp"

namespace orvanth::model {

class Object::Private
{
public:
    /// The property named @p name; the last one added wins. Objects hold a few dozen
    /// properties at most: a scan is as quick as a hash table, and a table per object
    /// was over a quarter of the memory of a large imported drawing.
    BaseProperty* find(const QString& name) const;

    std::vector<BaseProperty*> property_list;
    Document* document = nullptr;
    FrameTime current_time = 0;
};

} // namespace orvanth::model
