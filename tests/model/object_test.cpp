/*
 * Checks the object base class: finding and setting properties by name, cloning, time changes,
 * change signals, undo entries and building objects by class name. The tests work mainly on a
 * Sample, whose properties belong to it, and follow a change from a property's set() to the
 * owner's hook, its signals and the document. Signal spies, a log of hook calls and a connection
 * to the logger record what was sent.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include <QSignalSpy>

#include "app/log/logger.hpp"
#include "model/document.hpp"
#include "model/factory.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth::model;
using orvanth::model::test::Node;
using orvanth::model::test::Sample;

namespace {

struct NakedCase
{
    const char* name;
    const char* input;
    const char* expected;
};

void PrintTo(const NakedCase& c, std::ostream* os)
{
    *os << c.name;
}

class NakedTypeNameTest : public ::testing::TestWithParam<NakedCase>
{
};

TEST_P(NakedTypeNameTest, KeepsTheTextAfterTheLastColon)
{
    EXPECT_EQ(detail::naked_type_name(QString(GetParam().input)), GetParam().expected);
}

// Without a colon the whole text is kept; with one at the very end nothing follows it, so the
// result is empty.
INSTANTIATE_TEST_SUITE_P(
    Values, NakedTypeNameTest,
    ::testing::Values(
        NakedCase{"Qualified", "orvanth::model::Layer", "Layer"},
        NakedCase{"Bare", "Layer", "Layer"},
        NakedCase{"TrailingColon", "orvanth::model::", ""}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

class ObjectTest : public ::testing::Test
{
protected:
    // Declared before the sample, so it is built first and destroyed last; the sample is given a
    // pointer to it.
    Document document;
    Sample sample{&document};
};

TEST_F(ObjectTest, PlainObjectNames)
{
    Object object(&document);
    EXPECT_EQ(object.type_name(), "Object");
    EXPECT_EQ(object.type_name_human(), "Unknown Object");
    EXPECT_EQ(object.object_name(), "Unknown Object");
    EXPECT_EQ(sample.type_name(), "Sample");
}

TEST_F(ObjectTest, UnknownNamesAreRefusedWithoutSideEffects)
{
    QSignalSpy changed(&sample, &Object::property_changed);
    EXPECT_FALSE(sample.has("nope"));
    EXPECT_FALSE(sample.get("nope").isValid());
    EXPECT_FALSE(sample.set("nope", 1));
    EXPECT_FALSE(sample.set_undoable("nope", 1));
    EXPECT_EQ(sample.get_property("nope"), nullptr);
    // A refused name must not send a signal or push an undo entry, so both counts stay at zero.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

TEST_F(ObjectTest, UndoableSetByNameIsCommitted)
{
    EXPECT_TRUE(sample.set_undoable("width", 100));
    // The set by name left a committed entry, which this uncommitted change does not merge into;
    // hence two entries rather than one.
    EXPECT_TRUE(sample.width.set_undoable(200, false));
    EXPECT_EQ(document.undo_stack().count(), 2);
}

TEST_F(ObjectTest, PropertiesAreListedInDeclarationOrder)
{
    QStringList names;
    for ( BaseProperty* property : sample.properties() )
        names.push_back(property->name());
    EXPECT_EQ(names, (QStringList{"width", "fps", "label", "mode", "fixed", "size"}));
}

TEST_F(ObjectTest, LaterPropertyOfTheSameNameWins)
{
    // The new property joins the six of the class as a seventh. The old width stays in the list,
    // but lookup by name finds the later one.
    Property<int> again(&sample, "width", 3);
    EXPECT_EQ(sample.get_property("width"), &again);
    EXPECT_EQ(sample.properties().size(), 7u);
    EXPECT_EQ(sample.get("width").toInt(), 3);
}

TEST_F(ObjectTest, EachObjectListsItsOwnProperties)
{
    // Objects of a class share where their properties lie, not the properties.
    Sample other(&document);
    const auto first = sample.properties();
    const auto second = other.properties();
    ASSERT_EQ(first.size(), second.size());
    for ( std::size_t i = 0; i < first.size(); i++ )
    {
        EXPECT_EQ(first[i]->object(), &sample);
        EXPECT_EQ(second[i]->object(), &other);
        EXPECT_EQ(first[i]->name(), second[i]->name());
    }
    EXPECT_EQ(other.get_property("label"), &other.label);
}

TEST_F(ObjectTest, PropertiesOutsideTheirObjectsAreListed)
{
    // Each lies at an offset from its object that no other object shares.
    std::vector<std::unique_ptr<Sample>> objects;
    // Declared after the objects, so the extra properties are destroyed before the owners they
    // were given.
    std::vector<std::unique_ptr<Property<int>>> extras;
    for ( int i = 0; i < 300; i++ )
    {
        objects.push_back(std::make_unique<Sample>(&document));
        extras.push_back(std::make_unique<Property<int>>(objects.back().get(), QStringLiteral("extra"), i));
    }
    for ( int i = 0; i < 300; i++ )
    {
        const auto listed = objects[i]->properties();
        ASSERT_EQ(listed.size(), 7u);
        EXPECT_EQ(listed.back(), extras[i].get());
        EXPECT_EQ(objects[i]->get("extra").toInt(), i);
        EXPECT_EQ(listed.front(), &objects[i]->width);
    }
    // An object made afterwards lists just the six properties of its class, so nothing of the 300
    // extras has spread to it.
    Sample later(&document);
    EXPECT_EQ(later.properties().size(), 6u);
    EXPECT_EQ(later.get_property("size"), &later.size);
}

/// A property that records the owner's time when it hears a time change.
class TimeProbe : public Property<int>
{
public:
    using Property<int>::Property;
    void set_time(FrameTime) override { seen_time = object()->time(); }
    void stretch_time(double) override { seen_time = object()->time(); }
    // Starts at a time the test never sets, so a probe that was not told stands out.
    FrameTime seen_time = -1;
};

TEST_F(ObjectTest, TimeIsStoredBeforePropertiesHearItAndStretchedAfter)
{
    TimeProbe probe(&sample, "probe");
    sample.set_time(12);
    EXPECT_EQ(probe.seen_time, 12);
    sample.set_time(10);
    // The probe reads 10 here because the owner stores 10 * 2 = 20 after its properties were told.
    // Storing it first would make the probe see 20.
    sample.stretch_time(2);
    EXPECT_EQ(probe.seen_time, 10);
    EXPECT_EQ(sample.time(), 20);
}

TEST_F(ObjectTest, CloneCopiesEveryProperty)
{
    sample.width.set(77);
    sample.label.set("copy me");
    sample.mode.set(Sample::Second);
    auto copy = sample.clone_covariant();
    EXPECT_EQ(copy->width.get(), 77);
    EXPECT_EQ(copy->label.get(), "copy me");
    EXPECT_EQ(copy->mode.get(), Sample::Second);
    EXPECT_EQ(copy->document(), &document);

    Node node(&document);
    auto node_copy = node.clone();
    // The uuid is copied like the other properties, so a clone has the same one as its original.
    EXPECT_EQ(static_cast<Node*>(node_copy.get())->uuid.get(), node.uuid.get());
}

TEST_F(ObjectTest, CloneIntoAnotherClassCopiesNothingAndLogs)
{
    auto& logger = app::log::Logger::instance();
    std::vector<app::log::LogLine> lines;
    auto connection = QObject::connect(&logger, &app::log::Logger::logged,
                                       [&](const app::log::LogLine& line) { lines.push_back(line); });
    Node node(&document);
    node.name.set("kept");
    sample.clone_into(&node);
    // The logger is one instance for the process, while the lambda refers to a local vector. It
    // has to be disconnected before that vector goes away, or later log lines would be written to
    // a dead object.
    QObject::disconnect(connection);

    EXPECT_EQ(node.name.get(), "kept");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].severity, app::log::Error);
    EXPECT_EQ(lines[0].source, "Object");
    EXPECT_EQ(lines[0].source_detail, "Sample");
    EXPECT_EQ(lines[0].message, "trying to clone into Node from Sample");
    EXPECT_EQ(lines[1].severity, app::log::Info);
    EXPECT_EQ(lines[1].message, "make sure clone_covariant is implemented for Sample or use ORVANTH_OBJECT");
}

struct ListenerCase
{
    const char* name;
    bool plain;
    bool visual;
};

void PrintTo(const ListenerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ObjectListenerTest : public ::testing::TestWithParam<ListenerCase>
{
};

// The value reaches each signal that has a listener, whichever of them are connected; the
// object's own hook runs with or without any.
TEST_P(ObjectListenerTest, ListenersHearTheNewValue)
{
    const ListenerCase& param = GetParam();
    Document document;
    Sample sample(&document);
    // Optional, so that a spy is connected only if the case asks for it; an unused spy would
    // itself count as a listener.
    std::optional<QSignalSpy> plain;
    std::optional<QSignalSpy> visual;
    if ( param.plain )
        plain.emplace(&sample, &Object::property_changed);
    if ( param.visual )
        visual.emplace(&sample, &Object::visual_property_changed);
    QSignalSpy graphics(&document, &Document::graphics_invalidated);

    // "width" is visual, "fps" is not.
    sample.width.set(42);
    sample.fps.set(24);

    EXPECT_EQ(sample.events.filter("hook").join(", "), "hook width, hook fps");
    EXPECT_EQ(graphics.count(), 1);
    if ( plain )
    {
        // The first index picks the emission and the second the argument: 0 is the property, 1 its
        // new value. Width was set first, then fps.
        ASSERT_EQ(plain->count(), 2);
        EXPECT_EQ(plain->at(0).at(0).value<const BaseProperty*>(), &sample.width);
        EXPECT_EQ(plain->at(0).at(1).toInt(), 42);
        EXPECT_EQ(plain->at(1).at(0).value<const BaseProperty*>(), &sample.fps);
        EXPECT_EQ(plain->at(1).at(1).toFloat(), 24);
    }
    if ( visual )
    {
        ASSERT_EQ(visual->count(), 1);
        EXPECT_EQ(visual->at(0).at(0).value<const BaseProperty*>(), &sample.width);
        EXPECT_EQ(visual->at(0).at(1).toInt(), 42);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectListenerTest, ::testing::Values(
    ListenerCase{"None", false, false},
    ListenerCase{"ChangesOnly", true, false},
    ListenerCase{"VisualChangesOnly", false, true},
    ListenerCase{"Both", true, true}
), [](const auto& info) { return std::string(info.param.name); });

// Changes made while nobody listens are not sent; a listener connected later hears the
// next ones, whichever way it connects. Run in a process of its own: whether anything has
// listened yet is kept for the whole process, and other tests connect listeners.
TEST(ObjectLateListenerDeathTest, ListenerConnectedAfterChangesHearsTheNextOnes)
{
    // This style runs the test binary anew for the child, so process-wide state starts out fresh
    // there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        Document document;
        Sample sample(&document);
        sample.width.set(1);
        sample.fps.set(12);

        QStringList heard;
        QObject::connect(&sample, &Object::property_changed, [&heard](const BaseProperty* prop, const QVariant& value) {
            heard.push_back(prop->name() + "=" + value.toString());
        });
        // This listener connects by signature text, the one above by member pointer. The text is
        // matched at run time, which is why isValid() is checked below.
        QSignalSpy visual(&sample, SIGNAL(visual_property_changed(const orvanth::model::BaseProperty*, QVariant)));
        sample.width.set(42);
        sample.fps.set(24);

        const bool ok = heard.join(", ") == "width=42, fps=24" && visual.isValid() && visual.count() == 1 &&
                        visual.at(0).at(1).toInt() == 42;
        std::fprintf(stderr, "heard: %s; visual: %d\n", qPrintable(heard.join(", ")), int(visual.count()));
        // The parent sees the child's exit code and not its variables, so the result has to travel
        // as 0 or 1.
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(ObjectWithoutDocument, ReportsAndSetsWithoutAnUndoStack)
{
    Sample scratch(nullptr);
    QSignalSpy visual(&scratch, &Object::visual_property_changed);
    EXPECT_TRUE(scratch.width.set(10));
    EXPECT_EQ(visual.count(), 1);
    // With no document there is no undo stack to push to, yet the value is still set and the call
    // succeeds.
    EXPECT_TRUE(scratch.width.set_undoable(20, true));
    EXPECT_EQ(scratch.width.get(), 20);
}

TEST(Factory, BuildsRegisteredClassesByExactName)
{
    Document document;
    std::unique_ptr<Object> built(Factory::static_build("Sample", &document));
    ASSERT_NE(built, nullptr);
    EXPECT_NE(qobject_cast<Sample*>(built.get()), nullptr);
    EXPECT_EQ(built->document(), &document);
    // Lookup is case-sensitive, and an unknown name gives null rather than a plain Object.
    EXPECT_EQ(Factory::static_build("sample", &document), nullptr);
    EXPECT_EQ(Factory::static_build("Unknown", &document), nullptr);
    EXPECT_TRUE(Factory::instance().register_type<Sample>());
}

} // namespace
