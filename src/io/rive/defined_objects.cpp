/*
 * Builds a lookup table of Rive object types, keyed by type id, and hands it out by reference.
 * Each row gives a type's name, its id, the type it extends and the properties it adds, with each
 * property's name, number and value type. A row lists only what its own type adds, so the full set
 * of properties comes from following the base ids upward until NoType. For a CubicWeight that path
 * is CubicWeight, Weight, Component: inValues (110) is its own, values (102) comes from Weight and
 * parentId (5) from Component. The table is filled on the first call and is read-only afterwards.
 */
#include "io/rive/type_system.hpp"

namespace orvanth::io::rive {

// Property names repeat across types while the numbers tell them apart: x is 9 on an Artboard, 13
// on a Node, 24 on a Vertex, 90 on a RootBone and 234 on a LayerImageAsset. A RootBone does not
// extend Node, so it has to bring its own x and y. The importer asks for properties by these exact
// strings, as the skin code does with boneId, xx or inValues, so a name changed here must change
// there too. An empty property list does not mean a type without properties: a Triangle still has
// width and height from ParametricPath.
const QHash<TypeId, ObjectDefinition>& defined_objects()
{
    // The lambda runs once, when control first gets here, and the language makes other threads
    // wait until it is done. It must not call defined_objects() itself, since entering the same
    // static's initialization again is undefined. Rows may name a base that comes further down, as
    // Artboard does with WorldTransformComponent: a base is only an id here, and nothing follows
    // it while the table is built. A new row needs a base that has a row of its own, or NoType, or
    // the way up through its bases breaks off. Swapping the numbers of xy and yx in Skin or Tendon
    // would exchange those two matrix terms.
    static const QHash<TypeId, ObjectDefinition> table = [] {
        // Ascending id order; each type's own properties in the order files know them.
        const ObjectDefinition rows[] = {
            {QStringLiteral("Artboard"), TypeId::Artboard, TypeId::WorldTransformComponent, {
                {QStringLiteral("clip"), 196, PropertyType::Bool},
                {QStringLiteral("width"), 7, PropertyType::Float},
                {QStringLiteral("height"), 8, PropertyType::Float},
                {QStringLiteral("x"), 9, PropertyType::Float},
                {QStringLiteral("y"), 10, PropertyType::Float},
                {QStringLiteral("originX"), 11, PropertyType::Float},
                {QStringLiteral("originY"), 12, PropertyType::Float},
                {QStringLiteral("defaultStateMachineId"), 236, PropertyType::VarUint},
            }},
            {QStringLiteral("Node"), TypeId::Node, TypeId::TransformComponent, {
                {QStringLiteral("x"), 13, PropertyType::Float},
                {QStringLiteral("y"), 14, PropertyType::Float},
            }},
            {QStringLiteral("Shape"), TypeId::Shape, TypeId::Drawable, {}},
            {QStringLiteral("Ellipse"), TypeId::Ellipse, TypeId::ParametricPath, {}},
            {QStringLiteral("StraightVertex"), TypeId::StraightVertex, TypeId::PathVertex, {
                {QStringLiteral("radius"), 26, PropertyType::Float},
            }},
            {QStringLiteral("CubicDetachedVertex"), TypeId::CubicDetachedVertex, TypeId::CubicVertex, {
                {QStringLiteral("inRotation"), 84, PropertyType::Float},
                {QStringLiteral("inDistance"), 85, PropertyType::Float},
                {QStringLiteral("outRotation"), 86, PropertyType::Float},
                {QStringLiteral("outDistance"), 87, PropertyType::Float},
            }},
            {QStringLiteral("Rectangle"), TypeId::Rectangle, TypeId::ParametricPath, {
                {QStringLiteral("linkCornerRadius"), 164, PropertyType::Bool},
                {QStringLiteral("cornerRadiusTL"), 31, PropertyType::Float},
                {QStringLiteral("cornerRadiusTR"), 161, PropertyType::Float},
                {QStringLiteral("cornerRadiusBL"), 162, PropertyType::Float},
                {QStringLiteral("cornerRadiusBR"), 163, PropertyType::Float},
            }},
            {QStringLiteral("Triangle"), TypeId::Triangle, TypeId::ParametricPath, {}},
            {QStringLiteral("Component"), TypeId::Component, TypeId::NoType, {
                {QStringLiteral("name"), 4, PropertyType::String},
                {QStringLiteral("parentId"), 5, PropertyType::VarUint},
            }},
            {QStringLiteral("ContainerComponent"), TypeId::ContainerComponent, TypeId::Component, {}},
            {QStringLiteral("Path"), TypeId::Path, TypeId::Node, {
                {QStringLiteral("pathFlags"), 128, PropertyType::VarUint},
            }},
            {QStringLiteral("Drawable"), TypeId::Drawable, TypeId::Node, {
                {QStringLiteral("blendModeValue"), 23, PropertyType::VarUint},
                {QStringLiteral("drawableFlags"), 129, PropertyType::VarUint},
            }},
            {QStringLiteral("PathVertex"), TypeId::PathVertex, TypeId::Vertex, {}},
            {QStringLiteral("ParametricPath"), TypeId::ParametricPath, TypeId::Path, {
                {QStringLiteral("width"), 20, PropertyType::Float},
                {QStringLiteral("height"), 21, PropertyType::Float},
                {QStringLiteral("originX"), 123, PropertyType::Float},
                {QStringLiteral("originY"), 124, PropertyType::Float},
            }},
            {QStringLiteral("PointsPath"), TypeId::PointsPath, TypeId::Path, {
                {QStringLiteral("isClosed"), 32, PropertyType::Bool},
            }},
            {QStringLiteral("RadialGradient"), TypeId::RadialGradient, TypeId::LinearGradient, {}},
            {QStringLiteral("SolidColor"), TypeId::SolidColor, TypeId::Component, {
                {QStringLiteral("colorValue"), 37, PropertyType::Color},
            }},
            {QStringLiteral("GradientStop"), TypeId::GradientStop, TypeId::Component, {
                {QStringLiteral("colorValue"), 38, PropertyType::Color},
                {QStringLiteral("position"), 39, PropertyType::Float},
            }},
            {QStringLiteral("Fill"), TypeId::Fill, TypeId::ShapePaint, {
                {QStringLiteral("fillRule"), 40, PropertyType::VarUint},
            }},
            {QStringLiteral("ShapePaint"), TypeId::ShapePaint, TypeId::ContainerComponent, {
                {QStringLiteral("isVisible"), 41, PropertyType::Bool},
            }},
            {QStringLiteral("LinearGradient"), TypeId::LinearGradient, TypeId::ContainerComponent, {
                {QStringLiteral("startX"), 42, PropertyType::Float},
                {QStringLiteral("startY"), 33, PropertyType::Float},
                {QStringLiteral("endX"), 34, PropertyType::Float},
                {QStringLiteral("endY"), 35, PropertyType::Float},
                {QStringLiteral("opacity"), 46, PropertyType::Float},
            }},
            {QStringLiteral("Backboard"), TypeId::Backboard, TypeId::NoType, {}},
            {QStringLiteral("Stroke"), TypeId::Stroke, TypeId::ShapePaint, {
                {QStringLiteral("thickness"), 47, PropertyType::Float},
                {QStringLiteral("cap"), 48, PropertyType::VarUint},
                {QStringLiteral("join"), 49, PropertyType::VarUint},
                {QStringLiteral("transformAffectsStroke"), 50, PropertyType::Bool},
            }},
            {QStringLiteral("KeyedObject"), TypeId::KeyedObject, TypeId::NoType, {
                {QStringLiteral("objectId"), 51, PropertyType::VarUint},
            }},
            {QStringLiteral("KeyedProperty"), TypeId::KeyedProperty, TypeId::NoType, {
                {QStringLiteral("propertyKey"), 53, PropertyType::VarUint},
            }},
            {QStringLiteral("Animation"), TypeId::Animation, TypeId::NoType, {
                {QStringLiteral("name"), 55, PropertyType::String},
            }},
            {QStringLiteral("CubicInterpolator"), TypeId::CubicInterpolator, TypeId::NoType, {
                {QStringLiteral("x1"), 63, PropertyType::Float},
                {QStringLiteral("y1"), 64, PropertyType::Float},
                {QStringLiteral("x2"), 65, PropertyType::Float},
                {QStringLiteral("y2"), 66, PropertyType::Float},
            }},
            {QStringLiteral("KeyFrame"), TypeId::KeyFrame, TypeId::NoType, {
                {QStringLiteral("frame"), 67, PropertyType::VarUint},
                {QStringLiteral("interpolationType"), 68, PropertyType::VarUint},
                {QStringLiteral("interpolatorId"), 69, PropertyType::VarUint},
            }},
            {QStringLiteral("KeyFrameDouble"), TypeId::KeyFrameDouble, TypeId::KeyFrame, {
                {QStringLiteral("value"), 70, PropertyType::Float},
            }},
            {QStringLiteral("LinearAnimation"), TypeId::LinearAnimation, TypeId::Animation, {
                {QStringLiteral("fps"), 56, PropertyType::VarUint},
                {QStringLiteral("duration"), 57, PropertyType::VarUint},
                {QStringLiteral("speed"), 58, PropertyType::Float},
                {QStringLiteral("loopValue"), 59, PropertyType::VarUint},
                {QStringLiteral("workStart"), 60, PropertyType::VarUint},
                {QStringLiteral("workEnd"), 61, PropertyType::VarUint},
                {QStringLiteral("enableWorkArea"), 62, PropertyType::Bool},
            }},
            {QStringLiteral("CubicAsymmetricVertex"), TypeId::CubicAsymmetricVertex, TypeId::CubicVertex, {
                {QStringLiteral("rotation"), 79, PropertyType::Float},
                {QStringLiteral("inDistance"), 80, PropertyType::Float},
                {QStringLiteral("outDistance"), 81, PropertyType::Float},
            }},
            {QStringLiteral("CubicMirroredVertex"), TypeId::CubicMirroredVertex, TypeId::CubicVertex, {
                {QStringLiteral("rotation"), 82, PropertyType::Float},
                {QStringLiteral("distance"), 83, PropertyType::Float},
            }},
            {QStringLiteral("CubicVertex"), TypeId::CubicVertex, TypeId::PathVertex, {}},
            {QStringLiteral("KeyFrameColor"), TypeId::KeyFrameColor, TypeId::KeyFrame, {
                {QStringLiteral("value"), 88, PropertyType::Color},
            }},
            {QStringLiteral("TransformComponent"), TypeId::TransformComponent, TypeId::WorldTransformComponent, {
                {QStringLiteral("rotation"), 15, PropertyType::Float},
                {QStringLiteral("scaleX"), 16, PropertyType::Float},
                {QStringLiteral("scaleY"), 17, PropertyType::Float},
            }},
            {QStringLiteral("SkeletalComponent"), TypeId::SkeletalComponent, TypeId::TransformComponent, {}},
            {QStringLiteral("Bone"), TypeId::Bone, TypeId::SkeletalComponent, {
                {QStringLiteral("length"), 89, PropertyType::Float},
            }},
            {QStringLiteral("RootBone"), TypeId::RootBone, TypeId::Bone, {
                {QStringLiteral("x"), 90, PropertyType::Float},
                {QStringLiteral("y"), 91, PropertyType::Float},
            }},
            {QStringLiteral("ClippingShape"), TypeId::ClippingShape, TypeId::Component, {
                {QStringLiteral("sourceId"), 92, PropertyType::VarUint},
                {QStringLiteral("fillRule"), 93, PropertyType::VarUint},
                {QStringLiteral("isVisible"), 94, PropertyType::Bool},
            }},
            {QStringLiteral("Skin"), TypeId::Skin, TypeId::ContainerComponent, {
                {QStringLiteral("xx"), 104, PropertyType::Float},
                {QStringLiteral("yx"), 105, PropertyType::Float},
                {QStringLiteral("xy"), 106, PropertyType::Float},
                {QStringLiteral("yy"), 107, PropertyType::Float},
                {QStringLiteral("tx"), 108, PropertyType::Float},
                {QStringLiteral("ty"), 109, PropertyType::Float},
            }},
            {QStringLiteral("Tendon"), TypeId::Tendon, TypeId::Component, {
                {QStringLiteral("boneId"), 95, PropertyType::VarUint},
                {QStringLiteral("xx"), 96, PropertyType::Float},
                {QStringLiteral("yx"), 97, PropertyType::Float},
                {QStringLiteral("xy"), 98, PropertyType::Float},
                {QStringLiteral("yy"), 99, PropertyType::Float},
                {QStringLiteral("tx"), 100, PropertyType::Float},
                {QStringLiteral("ty"), 101, PropertyType::Float},
            }},
            {QStringLiteral("Weight"), TypeId::Weight, TypeId::Component, {
                {QStringLiteral("values"), 102, PropertyType::VarUint},
                {QStringLiteral("indices"), 103, PropertyType::VarUint},
            }},
            {QStringLiteral("CubicWeight"), TypeId::CubicWeight, TypeId::Weight, {
                {QStringLiteral("inValues"), 110, PropertyType::VarUint},
                {QStringLiteral("inIndices"), 111, PropertyType::VarUint},
                {QStringLiteral("outValues"), 112, PropertyType::VarUint},
                {QStringLiteral("outIndices"), 113, PropertyType::VarUint},
            }},
            {QStringLiteral("TrimPath"), TypeId::TrimPath, TypeId::Component, {
                {QStringLiteral("start"), 114, PropertyType::Float},
                {QStringLiteral("end"), 115, PropertyType::Float},
                {QStringLiteral("offset"), 116, PropertyType::Float},
                {QStringLiteral("modeValue"), 117, PropertyType::VarUint},
            }},
            {QStringLiteral("DrawTarget"), TypeId::DrawTarget, TypeId::Component, {
                {QStringLiteral("drawableId"), 119, PropertyType::VarUint},
                {QStringLiteral("placementValue"), 120, PropertyType::VarUint},
            }},
            {QStringLiteral("DrawRules"), TypeId::DrawRules, TypeId::ContainerComponent, {
                {QStringLiteral("drawTargetId"), 121, PropertyType::VarUint},
            }},
            {QStringLiteral("KeyFrameId"), TypeId::KeyFrameId, TypeId::KeyFrame, {
                {QStringLiteral("value"), 122, PropertyType::VarUint},
            }},
            {QStringLiteral("Polygon"), TypeId::Polygon, TypeId::ParametricPath, {
                {QStringLiteral("points"), 125, PropertyType::VarUint},
                {QStringLiteral("cornerRadius"), 126, PropertyType::Float},
            }},
            {QStringLiteral("Star"), TypeId::Star, TypeId::Polygon, {
                {QStringLiteral("innerRadius"), 127, PropertyType::Float},
            }},
            {QStringLiteral("StateMachine"), TypeId::StateMachine, TypeId::Animation, {}},
            {QStringLiteral("StateMachineComponent"), TypeId::StateMachineComponent, TypeId::NoType, {
                {QStringLiteral("name"), 138, PropertyType::String},
            }},
            {QStringLiteral("StateMachineInput"), TypeId::StateMachineInput, TypeId::StateMachineComponent, {}},
            {QStringLiteral("StateMachineNumber"), TypeId::StateMachineNumber, TypeId::StateMachineInput, {
                {QStringLiteral("value"), 140, PropertyType::Float},
            }},
            {QStringLiteral("StateMachineLayer"), TypeId::StateMachineLayer, TypeId::StateMachineComponent, {}},
            {QStringLiteral("StateMachineTrigger"), TypeId::StateMachineTrigger, TypeId::StateMachineInput, {}},
            {QStringLiteral("StateMachineBool"), TypeId::StateMachineBool, TypeId::StateMachineInput, {
                {QStringLiteral("value"), 141, PropertyType::Bool},
            }},
            {QStringLiteral("LayerState"), TypeId::LayerState, TypeId::StateMachineLayerComponent, {}},
            {QStringLiteral("AnimationState"), TypeId::AnimationState, TypeId::LayerState, {
                {QStringLiteral("animationId"), 149, PropertyType::VarUint},
            }},
            {QStringLiteral("AnyState"), TypeId::AnyState, TypeId::LayerState, {}},
            {QStringLiteral("EntryState"), TypeId::EntryState, TypeId::LayerState, {}},
            {QStringLiteral("ExitState"), TypeId::ExitState, TypeId::LayerState, {}},
            {QStringLiteral("StateTransition"), TypeId::StateTransition, TypeId::StateMachineLayerComponent, {
                {QStringLiteral("stateToId"), 151, PropertyType::VarUint},
                {QStringLiteral("flags"), 152, PropertyType::VarUint},
                {QStringLiteral("duration"), 158, PropertyType::VarUint},
                {QStringLiteral("exitTime"), 160, PropertyType::VarUint},
            }},
            {QStringLiteral("StateMachineLayerComponent"), TypeId::StateMachineLayerComponent, TypeId::NoType, {}},
            {QStringLiteral("TransitionCondition"), TypeId::TransitionCondition, TypeId::NoType, {
                {QStringLiteral("inputId"), 155, PropertyType::VarUint},
            }},
            {QStringLiteral("TransitionTriggerCondition"), TypeId::TransitionTriggerCondition, TypeId::TransitionCondition, {}},
            {QStringLiteral("TransitionValueCondition"), TypeId::TransitionValueCondition, TypeId::TransitionCondition, {
                {QStringLiteral("opValue"), 156, PropertyType::VarUint},
            }},
            {QStringLiteral("TransitionNumberCondition"), TypeId::TransitionNumberCondition, TypeId::TransitionValueCondition, {
                {QStringLiteral("value"), 157, PropertyType::Float},
            }},
            {QStringLiteral("TransitionBoolCondition"), TypeId::TransitionBoolCondition, TypeId::TransitionValueCondition, {}},
            {QStringLiteral("BlendState"), TypeId::BlendState, TypeId::LayerState, {}},
            {QStringLiteral("BlendStateDirect"), TypeId::BlendStateDirect, TypeId::BlendState, {}},
            {QStringLiteral("BlendAnimation"), TypeId::BlendAnimation, TypeId::NoType, {
                {QStringLiteral("animationId"), 165, PropertyType::VarUint},
            }},
            {QStringLiteral("BlendAnimation1D"), TypeId::BlendAnimation1D, TypeId::BlendAnimation, {
                {QStringLiteral("value"), 166, PropertyType::Float},
            }},
            {QStringLiteral("BlendState1D"), TypeId::BlendState1D, TypeId::BlendState, {
                {QStringLiteral("inputId"), 167, PropertyType::VarUint},
            }},
            {QStringLiteral("BlendAnimationDirect"), TypeId::BlendAnimationDirect, TypeId::BlendAnimation, {
                {QStringLiteral("inputId"), 168, PropertyType::VarUint},
            }},
            {QStringLiteral("BlendStateTransition"), TypeId::BlendStateTransition, TypeId::StateTransition, {
                {QStringLiteral("exitBlendAnimationId"), 171, PropertyType::VarUint},
            }},
            {QStringLiteral("Constraint"), TypeId::Constraint, TypeId::Component, {
                {QStringLiteral("strength"), 172, PropertyType::Float},
            }},
            {QStringLiteral("TargetedConstraint"), TypeId::TargetedConstraint, TypeId::Constraint, {
                {QStringLiteral("targetId"), 173, PropertyType::VarUint},
            }},
            {QStringLiteral("IKConstraint"), TypeId::IKConstraint, TypeId::TargetedConstraint, {
                {QStringLiteral("invertDirection"), 174, PropertyType::Bool},
                {QStringLiteral("parentBoneCount"), 175, PropertyType::VarUint},
            }},
            {QStringLiteral("DistanceConstraint"), TypeId::DistanceConstraint, TypeId::TargetedConstraint, {
                {QStringLiteral("distance"), 177, PropertyType::Float},
                {QStringLiteral("modeValue"), 178, PropertyType::VarUint},
            }},
            {QStringLiteral("TransformConstraint"), TypeId::TransformConstraint, TypeId::TransformSpaceConstraint, {}},
            {QStringLiteral("KeyFrameBool"), TypeId::KeyFrameBool, TypeId::KeyFrame, {
                {QStringLiteral("value"), 181, PropertyType::Bool},
            }},
            {QStringLiteral("TransformComponentConstraint"), TypeId::TransformComponentConstraint, TypeId::TransformSpaceConstraint, {
                {QStringLiteral("minMaxSpaceValue"), 195, PropertyType::VarUint},
                {QStringLiteral("copyFactor"), 182, PropertyType::Float},
                {QStringLiteral("minValue"), 183, PropertyType::Float},
                {QStringLiteral("maxValue"), 184, PropertyType::Float},
                {QStringLiteral("offset"), 188, PropertyType::Bool},
                {QStringLiteral("doesCopy"), 189, PropertyType::Bool},
                {QStringLiteral("min"), 190, PropertyType::Bool},
                {QStringLiteral("max"), 191, PropertyType::Bool},
            }},
            {QStringLiteral("TransformComponentConstraintY"), TypeId::TransformComponentConstraintY, TypeId::TransformComponentConstraint, {
                {QStringLiteral("copyFactorY"), 185, PropertyType::Float},
                {QStringLiteral("minValueY"), 186, PropertyType::Float},
                {QStringLiteral("maxValueY"), 187, PropertyType::Float},
                {QStringLiteral("doesCopyY"), 192, PropertyType::Bool},
                {QStringLiteral("minY"), 193, PropertyType::Bool},
                {QStringLiteral("maxY"), 194, PropertyType::Bool},
            }},
            {QStringLiteral("TranslationConstraint"), TypeId::TranslationConstraint, TypeId::TransformComponentConstraintY, {}},
            {QStringLiteral("ScaleConstraint"), TypeId::ScaleConstraint, TypeId::TransformComponentConstraintY, {}},
            {QStringLiteral("RotationConstraint"), TypeId::RotationConstraint, TypeId::TransformComponentConstraint, {}},
            {QStringLiteral("TransformSpaceConstraint"), TypeId::TransformSpaceConstraint, TypeId::TargetedConstraint, {
                {QStringLiteral("sourceSpaceValue"), 179, PropertyType::VarUint},
                {QStringLiteral("destSpaceValue"), 180, PropertyType::VarUint},
            }},
            {QStringLiteral("WorldTransformComponent"), TypeId::WorldTransformComponent, TypeId::ContainerComponent, {
                {QStringLiteral("opacity"), 18, PropertyType::Float},
            }},
            {QStringLiteral("NestedArtboard"), TypeId::NestedArtboard, TypeId::Drawable, {
                {QStringLiteral("artboardId"), 197, PropertyType::VarUint},
            }},
            {QStringLiteral("NestedAnimation"), TypeId::NestedAnimation, TypeId::ContainerComponent, {
                {QStringLiteral("animationId"), 198, PropertyType::VarUint},
            }},
            {QStringLiteral("NestedStateMachine"), TypeId::NestedStateMachine, TypeId::NestedAnimation, {}},
            {QStringLiteral("NestedSimpleAnimation"), TypeId::NestedSimpleAnimation, TypeId::NestedLinearAnimation, {
                {QStringLiteral("speed"), 199, PropertyType::Float},
                {QStringLiteral("isPlaying"), 201, PropertyType::Bool},
            }},
            {QStringLiteral("NestedLinearAnimation"), TypeId::NestedLinearAnimation, TypeId::NestedAnimation, {
                {QStringLiteral("mix"), 200, PropertyType::Float},
            }},
            {QStringLiteral("NestedRemapAnimation"), TypeId::NestedRemapAnimation, TypeId::NestedLinearAnimation, {
                {QStringLiteral("time"), 202, PropertyType::Float},
            }},
            {QStringLiteral("Asset"), TypeId::Asset, TypeId::NoType, {
                {QStringLiteral("name"), 203, PropertyType::String},
            }},
            {QStringLiteral("Image"), TypeId::Image, TypeId::Drawable, {
                {QStringLiteral("assetId"), 206, PropertyType::VarUint},
            }},
            {QStringLiteral("Folder"), TypeId::Folder, TypeId::Asset, {}},
            {QStringLiteral("FileAsset"), TypeId::FileAsset, TypeId::Asset, {
                {QStringLiteral("assetId"), 204, PropertyType::VarUint},
            }},
            {QStringLiteral("DrawableAsset"), TypeId::DrawableAsset, TypeId::FileAsset, {
                {QStringLiteral("height"), 207, PropertyType::Float},
                {QStringLiteral("width"), 208, PropertyType::Float},
            }},
            {QStringLiteral("ImageAsset"), TypeId::ImageAsset, TypeId::DrawableAsset, {}},
            {QStringLiteral("FileAssetContents"), TypeId::FileAssetContents, TypeId::NoType, {
                {QStringLiteral("bytes"), 212, PropertyType::Bytes},
            }},
            {QStringLiteral("Vertex"), TypeId::Vertex, TypeId::ContainerComponent, {
                {QStringLiteral("x"), 24, PropertyType::Float},
                {QStringLiteral("y"), 25, PropertyType::Float},
            }},
            {QStringLiteral("MeshVertex"), TypeId::MeshVertex, TypeId::Vertex, {
                {QStringLiteral("u"), 215, PropertyType::Float},
                {QStringLiteral("v"), 216, PropertyType::Float},
            }},
            {QStringLiteral("Mesh"), TypeId::Mesh, TypeId::ContainerComponent, {
                {QStringLiteral("triangleIndexBytes"), 223, PropertyType::Bytes},
            }},
            {QStringLiteral("Text"), TypeId::Text, TypeId::Node, {
                {QStringLiteral("value"), 218, PropertyType::String},
            }},
            {QStringLiteral("ContourMeshVertex"), TypeId::ContourMeshVertex, TypeId::MeshVertex, {}},
            {QStringLiteral("ForcedEdge"), TypeId::ForcedEdge, TypeId::Component, {
                {QStringLiteral("fromId"), 219, PropertyType::VarUint},
                {QStringLiteral("toId"), 220, PropertyType::VarUint},
            }},
            {QStringLiteral("TextRun"), TypeId::TextRun, TypeId::Drawable, {
                {QStringLiteral("pointSize"), 221, PropertyType::Float},
                {QStringLiteral("textLength"), 222, PropertyType::VarUint},
            }},
            {QStringLiteral("StateMachineListener"), TypeId::StateMachineListener, TypeId::StateMachineComponent, {
                {QStringLiteral("targetId"), 224, PropertyType::VarUint},
                {QStringLiteral("listenerTypeValue"), 225, PropertyType::VarUint},
            }},
            {QStringLiteral("ListenerTriggerChange"), TypeId::ListenerTriggerChange, TypeId::ListenerInputChange, {}},
            {QStringLiteral("ListenerInputChange"), TypeId::ListenerInputChange, TypeId::ListenerAction, {
                {QStringLiteral("inputId"), 227, PropertyType::VarUint},
            }},
            {QStringLiteral("ListenerBoolChange"), TypeId::ListenerBoolChange, TypeId::ListenerInputChange, {
                {QStringLiteral("value"), 228, PropertyType::VarUint},
            }},
            {QStringLiteral("ListenerNumberChange"), TypeId::ListenerNumberChange, TypeId::ListenerInputChange, {
                {QStringLiteral("value"), 229, PropertyType::Float},
            }},
            {QStringLiteral("LayeredAsset"), TypeId::LayeredAsset, TypeId::DrawableAsset, {}},
            {QStringLiteral("LayerImageAsset"), TypeId::LayerImageAsset, TypeId::ImageAsset, {
                {QStringLiteral("layer"), 233, PropertyType::VarUint},
                {QStringLiteral("x"), 234, PropertyType::Float},
                {QStringLiteral("y"), 235, PropertyType::Float},
            }},
            {QStringLiteral("NestedInput"), TypeId::NestedInput, TypeId::Component, {
                {QStringLiteral("inputId"), 237, PropertyType::VarUint},
            }},
            {QStringLiteral("NestedTrigger"), TypeId::NestedTrigger, TypeId::NestedInput, {}},
            {QStringLiteral("NestedBool"), TypeId::NestedBool, TypeId::NestedInput, {
                {QStringLiteral("nestedValue"), 238, PropertyType::Bool},
            }},
            {QStringLiteral("NestedNumber"), TypeId::NestedNumber, TypeId::NestedInput, {
                {QStringLiteral("nestedValue"), 239, PropertyType::Float},
            }},
            {QStringLiteral("ListenerAction"), TypeId::ListenerAction, TypeId::NoType, {}},
            {QStringLiteral("ListenerAlignTarget"), TypeId::ListenerAlignTarget, TypeId::ListenerAction, {
                {QStringLiteral("targetId"), 240, PropertyType::VarUint},
            }},
        };
        // The key is taken from the row itself, so an entry cannot be filed under an id other than
        // its own. Inserting an id that is already there replaces the earlier entry without a
        // word: of two rows with the same id, the later one wins, and the properties of the two
        // are not merged. The order of the rows is lost here, because a QHash iterates in no set
        // order; code that needs the types sorted has to sort them by id itself.
        QHash<TypeId, ObjectDefinition> built;
        for ( const ObjectDefinition& row : rows )
            built.insert(row.type_id, row);
        // The array of rows ends with this call, while the hash keeps its own copies of them and
        // goes on to become the static table. The texts cost little to copy, since QStringLiteral
        // puts their characters in the program's constant data and the copies share them.
        return built;
    }();
    // The reference stays good until the program's statics are destroyed, and since nothing is
    // inserted after the build, pointers to entries found through it hold just as long. An id
    // without a row is for the caller to handle: find() gives the end iterator and value() a
    // default-made definition. NoType has no row either, so a walk up the bases has to stop at it
    // before looking it up. From Rectangle the walk passes ParametricPath, Path, Node,
    // TransformComponent, WorldTransformComponent, ContainerComponent and Component, and then
    // reaches NoType.
    return table;
}

} // namespace orvanth::io::rive
