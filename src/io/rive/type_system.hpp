#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvanth::io::rive {

/// The kind of value a property holds, which decides how it is encoded.
enum class PropertyType : std::int32_t
{
    VarUint = 0,
    Bool = 1,
    String = 2,
    Bytes = 3,
    Float = 4,
    Color = 5,
};

/// Numeric ids of the object types of a file; NoType is the base of every root type.
enum class TypeId : std::int32_t
{
    NoType = 0,
    Artboard = 1,
    Node = 2,
    Shape = 3,
    Ellipse = 4,
    StraightVertex = 5,
    CubicDetachedVertex = 6,
    Rectangle = 7,
    Triangle = 8,
    Component = 10,
    ContainerComponent = 11,
    Path = 12,
    Drawable = 13,
    PathVertex = 14,
    ParametricPath = 15,
    PointsPath = 16,
    RadialGradient = 17,
    SolidColor = 18,
    GradientStop = 19,
    Fill = 20,
    ShapePaint = 21,
    LinearGradient = 22,
    Backboard = 23,
    Stroke = 24,
    KeyedObject = 25,
    KeyedProperty = 26,
    Animation = 27,
    CubicInterpolator = 28,
    KeyFrame = 29,
    KeyFrameDouble = 30,
    LinearAnimation = 31,
    CubicAsymmetricVertex = 34,
    CubicMirroredVertex = 35,
    CubicVertex = 36,
    KeyFrameColor = 37,
    TransformComponent = 38,
    SkeletalComponent = 39,
    Bone = 40,
    RootBone = 41,
    ClippingShape = 42,
    Skin = 43,
    Tendon = 44,
    Weight = 45,
    CubicWeight = 46,
    TrimPath = 47,
    DrawTarget = 48,
    DrawRules = 49,
    KeyFrameId = 50,
    Polygon = 51,
    Star = 52,
    StateMachine = 53,
    StateMachineComponent = 54,
    StateMachineInput = 55,
    StateMachineNumber = 56,
    StateMachineLayer = 57,
    StateMachineTrigger = 58,
    StateMachineBool = 59,
    LayerState = 60,
    AnimationState = 61,
    AnyState = 62,
    EntryState = 63,
    ExitState = 64,
    StateTransition = 65,
    StateMachineLayerComponent = 66,
    TransitionCondition = 67,
    TransitionTriggerCondition = 68,
    TransitionValueCondition = 69,
    TransitionNumberCondition = 70,
    TransitionBoolCondition = 71,
    BlendState = 72,
    BlendStateDirect = 73,
    BlendAnimation = 74,
    BlendAnimation1D = 75,
    BlendState1D = 76,
    BlendAnimationDirect = 77,
    BlendStateTransition = 78,
    Constraint = 79,
    TargetedConstraint = 80,
    IKConstraint = 81,
    DistanceConstraint = 82,
    TransformConstraint = 83,
    KeyFrameBool = 84,
    TransformComponentConstraint = 85,
    TransformComponentConstraintY = 86,
    TranslationConstraint = 87,
    ScaleConstraint = 88,
    RotationConstraint = 89,
    TransformSpaceConstraint = 90,
    WorldTransformComponent = 91,
    NestedArtboard = 92,
    NestedAnimation = 93,
    NestedStateMachine = 95,
    NestedSimpleAnimation = 96,
    NestedLinearAnimation = 97,
    NestedRemapAnimation = 98,
    Asset = 99,
    Image = 100,
    Folder = 102,
    FileAsset = 103,
    DrawableAsset = 104,
    ImageAsset = 105,
    FileAssetContents = 106,
    Vertex = 107,
    MeshVertex = 108,
    Mesh = 109,
    Text = 110,
    ContourMeshVertex = 111,
    ForcedEdge = 112,
    TextRun = 113,
    StateMachineListener = 114,
    ListenerTriggerChange = 115,
    ListenerInputChange = 116,
    ListenerBoolChange = 117,
    ListenerNumberChange = 118,
    LayeredAsset = 119,
    LayerImageAsset = 120,
    NestedInput = 121,
    NestedTrigger = 122,
    NestedBool = 123,
    NestedNumber = 124,
    ListenerAction = 125,
    ListenerAlignTarget = 126,
};

inline size_t qHash(TypeId id, size_t seed = 0) { return ::qHash(std::int32_t(id), seed); }

struct Property
{
    QString name;
    quint64 key = 0;
    PropertyType type = PropertyType::VarUint;
};

/// One row of the type table: a type and its own properties (not those of its bases).
struct ObjectDefinition
{
    QString name;
    TypeId type_id = TypeId::NoType;
    TypeId base_type = TypeId::NoType;
    std::vector<Property> properties;
};

/// The type table, built at start-up and read-only afterwards.
const QHash<TypeId, ObjectDefinition>& defined_objects();

/// A type with its whole chain of definitions resolved.
struct ObjectType
{
    TypeId id = TypeId::NoType;
    /// Root definition's properties first, the type's own last.
    std::vector<const Property*> properties;
    /// The type's own definition first, then each base up to the root.
    std::vector<const ObjectDefinition*> definitions;
    QHash<quint64, const Property*> property_from_key;
    QHash<QString, const Property*> property_from_name;

    /// The type's own name.
    const QString& name() const { return definitions.front()->name; }
    bool inherits(TypeId base) const;
};

/// Resolves type ids into ObjectType from a table shared by every reader and exporter; reports ids it lacks.
class TypeSystem : public QObject
{
    Q_OBJECT

public:
    TypeSystem();
    ~TypeSystem() override;

    const ObjectType* get_type(TypeId id);
    const ObjectDefinition* get_definition(TypeId id);
    QString type_name(TypeId id);

    /**
     * The property that @p key names in any type of the table, or null. Keys are
     * unique across the table, so a value of a type this file does not describe
     * can still be skipped by its known kind.
     */
    static const Property* property_from_any_type(quint64 key);

Q_SIGNALS:
    void type_not_found(int id);

private:
    /// A type of the table resolved, or the id of the first type its chain lacks.
    struct ResolvedType
    {
        ObjectType type;
        TypeId missing = TypeId::NoType;
    };

    /// Every type of the table, resolved on first use and read-only afterwards.
    static const std::unordered_map<TypeId, ResolvedType>& resolved_types();
    /// False when a type of the chain is not in the table; @p missing_id is then that type.
    static bool gather_definitions(ObjectType& type, TypeId id, TypeId* missing_id);
};

} // namespace orvanth::io::rive
