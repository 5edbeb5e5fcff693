#include "model/model_types.hpp"

#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/factory.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::model {

void register_model_types(Factory& factory)
{
    factory.register_type<Assets>();
    factory.register_type<NamedColorList>();
    factory.register_type<BitmapList>();
    factory.register_type<NamedColor>();
    factory.register_type<Bitmap>();
    factory.register_type<Composition>();
    factory.register_type<Group>();
    factory.register_type<Layer>();
}

} // namespace orvanth::model
