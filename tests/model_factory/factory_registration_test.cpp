#include <gtest/gtest.h>

#include <memory>

#include "model/document.hpp"
#include "model/factory.hpp"

using namespace orvanth::model;

namespace {

class FactoryRegistrationTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(FactoryRegistrationTest, BuildsTheClassByName)
{
    Document document;
    std::unique_ptr<Object> object(Factory::static_build(GetParam(), &document));
    ASSERT_NE(object, nullptr) << GetParam() << " is not registered";
    EXPECT_EQ(object->type_name(), GetParam());
    EXPECT_EQ(object->document(), &document);
}

INSTANTIATE_TEST_SUITE_P(
    ModelClasses, FactoryRegistrationTest,
    ::testing::Values(
        "Assets", "NamedColorList", "GradientColorsList", "GradientList", "BitmapList", "CompositionList",
        "NamedColor", "GradientColors", "Gradient", "Bitmap", "Composition", "Group", "Layer", "PreCompLayer",
        "Image", "Font", "TextShape", "EmbeddedFont", "Transform", "AnimationContainer", "StretchableTime",
        "Trim", "RoundCorners", "InflateDeflate", "OffsetPath", "ZigZag", "Repeater"
    ),
    [](const auto& info) { return std::string(info.param); }
);

TEST(FactoryRegistration, UnknownAndMiscasedNamesBuildNothing)
{
    Document document;
    EXPECT_EQ(Factory::static_build("assets", &document), nullptr);
    EXPECT_EQ(Factory::static_build("Object", &document), nullptr);
    EXPECT_EQ(Factory::static_build("DocumentNode", &document), nullptr);
}

} // namespace
