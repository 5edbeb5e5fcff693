/*
 * Fills a factory with the model's concrete classes through one explicit call per class. The
 * function keeps no state of its own: everything it does goes into the factory it is given, so
 * each factory needs its own call before it is asked for these types. Classes are named as
 * template arguments, which is why the header of each one is included here.
 */
#include "model/model_types.hpp"

#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/factory.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/font.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/mask_settings.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::model {

void register_model_types(Factory& factory)
{
    // The asset classes come first: the containers, then the kinds of item, all from model/assets.
    // Nothing here finds classes by itself, so a class left out of the list stays unknown to the
    // factory even when it uses ORVANTH_OBJECT.
    factory.register_type<Assets>();
    factory.register_type<NamedColorList>();
    factory.register_type<GradientColorsList>();
    factory.register_type<GradientList>();
    factory.register_type<BitmapList>();
    factory.register_type<CompositionList>();
    factory.register_type<FontList>();
    factory.register_type<NamedColor>();
    factory.register_type<GradientColors>();
    factory.register_type<Gradient>();
    factory.register_type<Bitmap>();
    factory.register_type<EmbeddedFont>();
    factory.register_type<Composition>();
    // Classes from model/shapes, including helpers such as MaskSettings and Font.
    factory.register_type<Group>();
    factory.register_type<Layer>();
    factory.register_type<MaskSettings>();
    factory.register_type<Fill>();
    factory.register_type<Stroke>();
    factory.register_type<Rect>();
    factory.register_type<Ellipse>();
    factory.register_type<Path>();
    factory.register_type<PolyStar>();
    factory.register_type<PreCompLayer>();
    factory.register_type<Image>();
    factory.register_type<Font>();
    factory.register_type<TextShape>();
    // Parts that are neither assets nor shapes need their own lines too; registering an owner here
    // does not name the classes of its members.
    factory.register_type<Transform>();
    factory.register_type<AnimationContainer>();
    factory.register_type<StretchableTime>();
    // The shape modifiers.
    factory.register_type<Trim>();
    factory.register_type<RoundCorners>();
    factory.register_type<InflateDeflate>();
    factory.register_type<OffsetPath>();
    factory.register_type<ZigZag>();
    factory.register_type<Repeater>();
}

} // namespace orvanth::model
