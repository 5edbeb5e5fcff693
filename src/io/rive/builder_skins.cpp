// Skins of the import: a skin moves each vertex of its path by the bones of its tendons,
// weighted per vertex. The model has no bones to bind a path to: the deformed shape is
// baked into the path, a key on each frame where a bone of the skin or the path moves.

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "io/rive/load_context_p.hpp"
#include "io/rive/rive_messages.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::io::rive::detail {

namespace {

/// Influences per vertex, one byte each of a weight's values and indices.
constexpr int influences = 4;
/// Frames baked one by one at most; a longer span takes keys at its key times only.
constexpr double max_baked_frames = 10000;

/// The affine transform of a Rive matrix record: x axis (xx, xy), y axis (yx, yy), then the offset.
QTransform matrix_of(const Object* object)
{
    auto number = [object](const char* name, float fallback) {
        return double(object->get<float>(QString::fromLatin1(name), fallback));
    };
    return QTransform(number("xx", 1), number("xy", 0), number("yx", 0), number("yy", 1), number("tx", 0),
                      number("ty", 0));
}

using Matrix = std::array<double, 6>;

Matrix components(const QTransform& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

} // namespace

class LoadContext::Skinning
{
public:
    Skinning(const LoadContext& context, const Object* path, const Object* skin, const PathVertices& vertices)
        : context(context), path(path), vertices(vertices), skin_transform(matrix_of(skin)),
          closed(path->get<bool>(QStringLiteral("isClosed"), false))
    {
        const std::vector<Object*>& ids = context.artboards[context.building_artboard].ids;
        for ( const Object* tendon : skin->children )
        {
            if ( tendon->type_id() != TypeId::Tendon )
                continue;
            // A tendon without a bone, or whose bind cannot be undone, moves nothing it weighs.
            const quint64 id = tendon->get<quint64>(QStringLiteral("boneId"), quint64(-1));
            const Object* bone = id < ids.size() ? ids[id] : nullptr;
            if ( bone && !bone->type()->inherits(TypeId::TransformComponent) )
                bone = nullptr;
            bool invertible = false;
            const QTransform unbind = matrix_of(tendon).inverted(&invertible);
            tendons.push_back({invertible ? bone : nullptr, unbind});
        }
    }

    /// All the times at which anything that moves the path has a key.
    std::set<double> key_times()
    {
        std::set<double> times = vertices.times;
        motion.add_key_times(path, times);
        for ( const Tendon& tendon : tendons )
            motion.add_key_times(tendon.bone, times);
        return times;
    }

    /// The deformed shape at @p time, in the path's own space.
    math::bezier::Bezier shape_at(double time)
    {
        // Each tendon carries a point from where its bone was bound to where the bone is now.
        std::vector<Matrix> moves;
        moves.reserve(tendons.size());
        for ( const Tendon& tendon : tendons )
            moves.push_back(tendon.bone ? components(tendon.unbind * motion.world_at(tendon.bone, time)) : Matrix{});

        // Made once: a text made for each vertex of each frame cost more than its weighing.
        static const struct
        {
            QString values = QStringLiteral("values");
            QString indices = QStringLiteral("indices");
            QString in_values = QStringLiteral("inValues");
            QString in_indices = QStringLiteral("inIndices");
            QString out_values = QStringLiteral("outValues");
            QString out_indices = QStringLiteral("outIndices");
        } names;
        VertexPoints points = vertex_points(vertices.animations, closed, time);
        for ( std::size_t i = 0; i < points.vertices.size(); i++ )
        {
            const Object* weight = weight_of(points.vertices[i]);
            // A vertex without a weight stays where its numbers put it in the artboard.
            if ( !weight )
                continue;
            math::bezier::Point& point = points.bezier.points()[i];
            const QTransform at_vertex = blend(moves, weight, names.values, names.indices);
            point.pos = at_vertex.map(skin_transform.map(point.pos));
            // The handles of a cubic vertex have weights of their own.
            const bool cubic = weight->type_id() == TypeId::CubicWeight;
            point.tan_in = (cubic ? blend(moves, weight, names.in_values, names.in_indices) : at_vertex)
                               .map(skin_transform.map(point.tan_in));
            point.tan_out = (cubic ? blend(moves, weight, names.out_values, names.out_indices) : at_vertex)
                                .map(skin_transform.map(point.tan_out));
        }
        // Corners are rounded where the deformed path lies: the radius is the artboard's.
        math::bezier::Bezier shape = rounded_corners(points.bezier, points.radii);
        // The model draws the path through its own and its parents' transforms, which Rive
        // leaves out for a skinned path.
        bool invertible = false;
        const QTransform into_path = motion.world_at(path, time).inverted(&invertible);
        if ( invertible )
            shape.transform(into_path);
        return shape;
    }

private:
    struct Tendon
    {
        const Object* bone;
        QTransform unbind;
    };

    static const Object* weight_of(const Object* vertex)
    {
        for ( const Object* child : vertex->children )
            if ( child->type()->inherits(TypeId::Weight) )
                return child;
        return nullptr;
    }

    /**
     * The weighted sum of the moves that @p weight names: index 0 is no bone (the point stays),
     * 1 the first tendon and so on; weights count in 255ths and need not add up to one.
     */
    static QTransform blend(const std::vector<Matrix>& moves, const Object* weight, const QString& values_name,
                            const QString& indices_name)
    {
        // Rive leaves out values at their defaults: all on the first tendon.
        const quint64 values = weight->get<quint64>(values_name, 255);
        const quint64 indices = weight->get<quint64>(indices_name, 1);
        static const Matrix identity = components(QTransform());
        Matrix sum{};
        for ( int i = 0; i < influences; i++ )
        {
            const int value = int((values >> (8 * i)) & 0xFF);
            if ( value == 0 )
                continue;
            const std::size_t index = (indices >> (8 * i)) & 0xFF;
            // An index past the tendons names nothing: it adds no move.
            if ( index > moves.size() )
                continue;
            const Matrix& move = index == 0 ? identity : moves[index - 1];
            for ( std::size_t k = 0; k < sum.size(); k++ )
                sum[k] += move[k] * value / 255.0;
        }
        return QTransform(sum[0], sum[1], sum[2], sum[3], sum[4], sum[5]);
    }

    const LoadContext& context;
    const Object* path;
    const PathVertices& vertices;
    QTransform skin_transform;
    bool closed;
    std::vector<Tendon> tendons;
    Motion motion{context};
};

const Object* LoadContext::skin_of(const Object* path)
{
    for ( const Object* child : path->children )
        if ( child->type_id() == TypeId::Skin )
            return child;
    return nullptr;
}

void LoadContext::load_skinned_shape(const Object* path, const Object* skin, const PathVertices& vertices,
                                     model::Path* shape, const QTransform& after) const
{
    Skinning skinning(*this, path, skin, vertices);
    const auto [first, last] = played_frames();
    shape->shape.set(skinning.shape_at(first).transformed(after));

    const std::set<double> key_times = skinning.key_times();
    if ( key_times.empty() )
        return;
    const double from = std::max(first, std::floor(*key_times.begin()));
    const double to = std::min(last, std::ceil(*key_times.rbegin()));
    if ( !(to > from) )
        return;

    // Bones move the vertices along curves that no one easing of the whole shape follows:
    // a key on each frame, straight to the next, but for frames that the straight run
    // between their neighbours shows anyway, as while the bones hold or slide.
    const double vertex_frames = (to - from + 1) * double(std::max<std::size_t>(1, vertices.animations.size()));
    const bool frame_by_frame = to - from <= max_baked_frames;
    if ( frame_by_frame && vertex_frames > skin_vertex_frames_left && skin_vertex_frames_left >= 0 )
    {
        warning(load_tr("Too many skinned vertices move: the rest follow their bones at their keys only"));
        skin_vertex_frames_left = -1;
    }
    const bool by_frame = frame_by_frame && vertex_frames <= skin_vertex_frames_left;
    if ( by_frame )
        skin_vertex_frames_left -= vertex_frames;
    const std::vector<double> times = baked_times(from, to, key_times, by_frame);
    std::vector<math::bezier::Bezier> shapes;
    shapes.reserve(times.size());
    for ( double time : times )
        shapes.push_back(skinning.shape_at(time).transformed(after));
    key_shapes(shape, times, shapes);
}

} // namespace orvanth::io::rive::detail
