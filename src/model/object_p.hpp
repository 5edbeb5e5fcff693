#pragma once

#include <vector>

#include <QHash>
#include <QString>

#include "model/object.hpp"

namespace orvanth::model {

class Object::Private
{
public:
    QHash<QString, BaseProperty*> property_table;
    std::vector<BaseProperty*> property_list;
    Document* document = nullptr;
    FrameTime current_time = 0;
};

} // namespace orvanth::model
