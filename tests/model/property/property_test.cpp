/*
 * Checks how properties convert, validate, store and report values, mostly on a Sample built on a
 * Document. An accepted value is reported through the hook, the signals and the callback, and an
 * undoable edit also goes through the document's undo stack. Small Object subclasses between the
 * tests bind several properties to members of equal signature and record the calls, which shows
 * whether a property reaches its own owner and member. The last part tests the conversion of
 * variants to gradient stops without any document.
 */
#include <gtest/gtest.h>

#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QSignalSpy>

#include <memory>
#include <vector>

#include "model/document.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth::model;
using orvanth::model::test::Sample;

namespace {

class PropertyTest : public ::testing::Test
{
protected:
    // Declared before sample, which takes its address, so it is built first and destroyed last.
    Document document;
    Sample sample{&document};
};

struct ConversionCase
{
    const char* name;
    QVariant input;
    bool accepted;
    int stored;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the bytes
// of the struct.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class IntConversionTest : public PropertyTest, public ::testing::WithParamInterface<ConversionCase>
{
};

TEST_P(IntConversionTest, ConvertsThroughQtOrRefuses)
{
    const ConversionCase& c = GetParam();
    // valid_value() must give the same answer as set_value(), so it is asked first, while width
    // still holds 512.
    EXPECT_EQ(sample.width.valid_value(c.input), c.accepted);
    EXPECT_EQ(sample.width.set_value(c.input), c.accepted);
    EXPECT_EQ(sample.width.get(), c.stored);
    if ( !c.accepted )
    {
        EXPECT_TRUE(sample.events.isEmpty());
    }
}

// A string is accepted if it reads as a number, so "12" stores 12 and "abc" leaves 512. The -5 is
// an integer already and is stopped by the validator instead.
INSTANTIATE_TEST_SUITE_P(
    Values, IntConversionTest,
    ::testing::Values(
        ConversionCase{"NumericString", QVariant(QString("12")), true, 12},
        ConversionCase{"NotANumber", QVariant(QString("abc")), false, 512},
        ConversionCase{"Invalid", QVariant(), false, 512},
        ConversionCase{"Double", QVariant(7.0), true, 7},
        ConversionCase{"RefusedByValidator", QVariant(-5), false, 512}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(PropertyTest, ChangeIsReportedInOrderAndEqualValuesStillReport)
{
    // Declared before scope, so it outlives the connections: they end with scope, their context
    // object, and their lambdas write into this list.
    QStringList order;
    QObject scope;
    QObject::connect(&sample, &Object::property_changed, &scope, [&](const BaseProperty* p, const QVariant& v) {
        order.push_back("property_changed " + p->name() + " " + v.toString());
    });
    QObject::connect(&document, &Document::graphics_invalidated, &scope, [&] { order.push_back("graphics_invalidated"); });
    QObject::connect(&sample, &Object::visual_property_changed, &scope, [&](const BaseProperty* p, const QVariant&) {
        order.push_back("visual_property_changed " + p->name());
    });
    sample.events.clear();

    for ( int round = 0; round < 2; round++ )
    {
        // The first round replaces 512, so the callback gets 600 512. The second sets the same 600
        // and must run the whole sequence again, with 600 as both new and old value.
        ASSERT_TRUE(sample.width.set(600));
        // The callback records itself in the same list as the hook.
        QStringList combined;
        combined << sample.events[0] << order << sample.events[1];
        EXPECT_EQ(combined, (QStringList{
            "hook width", "property_changed width 600", "graphics_invalidated", "visual_property_changed width",
            round == 0 ? "callback 600 512" : "callback 600 600"
        }));
        order.clear();
        // The next round reads events[0] and events[1], so entries of this round must not remain.
        sample.events.clear();
    }
}

TEST_F(PropertyTest, PropertyWithoutVisualFlagOnlyReportsPropertyChanged)
{
    QSignalSpy changed(&sample, &Object::property_changed);
    QSignalSpy visual(&sample, &Object::visual_property_changed);
    QSignalSpy graphics(&document, &Document::graphics_invalidated);
    EXPECT_TRUE(sample.set("label", QString("x")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(visual.count(), 0);
    EXPECT_EQ(graphics.count(), 0);
}

TEST_F(PropertyTest, CallbacksBoundToFewerOrOtherParameters)
{
    sample.label.set("hello");
    EXPECT_EQ(sample.label_calls, 1);
    EXPECT_EQ(sample.label_seen, "hello");

    // The value reaches the bound member truncated to 24, while the property itself keeps 24.9.
    EXPECT_TRUE(sample.fps.set(24.9f));
    EXPECT_EQ(sample.last_fps_seen, 24);
    // -0.5 truncates to 0, which the validator refuses.
    EXPECT_FALSE(sample.fps.set(-0.5f));
    // The refused value was still seen on its way to the refusal, as 0, and the stored 24.9 is
    // untouched.
    EXPECT_EQ(sample.last_fps_seen, 0);
    EXPECT_FLOAT_EQ(sample.fps.get(), 24.9f);
}

/// Two members of the same signature bound by two properties, the way model classes bind theirs.
class TwoCallbacks : public Object
{
public:
    using Object::Object;

    // heard is constructed after both properties, so taking the default value must not run a
    // callback.
    Property<int> first{this, QStringLiteral("first"), 0, &TwoCallbacks::on_first};
    Property<int> second{this, QStringLiteral("second"), 0, &TwoCallbacks::on_second};
    QStringList heard;

private:
    void on_first(int value) { heard.push_back(QString("first %1").arg(value)); }
    void on_second(int value) { heard.push_back(QString("second %1").arg(value)); }
};

TEST_F(PropertyTest, CallbacksOfTheSameSignatureReachTheirOwnMemberAndOwner)
{
    TwoCallbacks one(&document);
    TwoCallbacks two(&document);

    // Calls alternate between objects and members, and each value is used once, so a callback that
    // reaches the wrong owner or member shows up in the lists.
    two.second.set(4);
    one.first.set(1);
    one.second.set(2);
    two.first.set(3);

    EXPECT_EQ(one.heard, QStringList({"first 1", "second 2"}));
    EXPECT_EQ(two.heard, QStringList({"second 4", "first 3"}));
}

TEST_F(PropertyTest, UndoableEditsMergeUntilCommitted)
{
    QUndoStack& stack = document.undo_stack();
    // 600 and 700 are uncommitted, so 800 merges with them into one command and its commit flag
    // closes it. 900 then starts a second command.
    EXPECT_TRUE(sample.width.set_undoable(600, false));
    EXPECT_TRUE(sample.width.set_undoable(700, false));
    EXPECT_TRUE(sample.width.set_undoable(800, true));
    EXPECT_TRUE(sample.width.set_undoable(900, true));
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.text(0), "Update width");
    EXPECT_EQ(sample.width.get(), 900);

    stack.undo();
    stack.undo();
    // The merged command remembers the value before the first edit, 512, and its redo goes
    // straight to the last one, 800.
    EXPECT_EQ(sample.width.get(), 512);
    stack.redo();
    EXPECT_EQ(sample.width.get(), 800);
}

TEST_F(PropertyTest, RefusedUndoableValuesPushNothing)
{
    // The string fails at conversion and -5 at the validator; either way no command may reach the
    // stack, as there is no edit to undo.
    for ( const QVariant& value : {QVariant(QString("abc")), QVariant(-5)} )
        EXPECT_FALSE(sample.width.set_undoable(value, true));
    EXPECT_FALSE(sample.fps.set_undoable(0, true));
    EXPECT_EQ(document.undo_stack().count(), 0);
    EXPECT_EQ(sample.width.get(), 512);
}

TEST_F(PropertyTest, EqualUndoableValueStillPushesACommand)
{
    // 512 is already the stored value: an undoable edit without effect still takes a step in the
    // history.
    EXPECT_TRUE(sample.width.set_undoable(512, true));
    EXPECT_EQ(document.undo_stack().count(), 1);
}

TEST_F(PropertyTest, EnumerationsKeepTheirTypeAndRefuseUnknownValues)
{
    // The variant carries the enumeration's own type, not int, though plain integers are accepted
    // on the way in if they match an enumerator: 2 becomes Second and 7 is refused.
    EXPECT_EQ(sample.mode.value().metaType(), QMetaType::fromType<Sample::Mode>());
    EXPECT_TRUE(sample.mode.set_value(2));
    EXPECT_EQ(sample.mode.get(), Sample::Second);
    EXPECT_FALSE(sample.mode.set_value(7));
    EXPECT_FALSE(sample.mode.valid_value(7));
    EXPECT_EQ(sample.mode.get(), Sample::Second);
}

TEST_F(PropertyTest, OptionListOffersIntegerVariants)
{
    const QVariantList options = sample.size.value_options();
    ASSERT_EQ(options.size(), 3);
    for ( const QVariant& option : options )
        EXPECT_EQ(option.metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(options[1].toInt(), 16);
    EXPECT_TRUE(sample.size.traits().has(PropertyTraits::OptionList));
    EXPECT_EQ(sample.size.option_flags(), OptionListPropertyBase::AcceptsOtherValues);

    // With no owner and no source of options, the list must come back empty.
    OptionListProperty<QString, QList<QString>> bare(nullptr, "family");
    EXPECT_TRUE(bare.value_options().isEmpty());
}

TEST_F(PropertyTest, TraitsFollowTheValueType)
{
    EXPECT_EQ(sample.width.traits(), PropertyTraits(PropertyTraits::Int, PropertyTraits::Visual));
    EXPECT_EQ(sample.fps.traits(), PropertyTraits(PropertyTraits::Float, PropertyTraits::NoFlags));
    EXPECT_EQ(sample.mode.traits().type, PropertyTraits::Enum);
    EXPECT_EQ(sample.fixed.traits().flags, PropertyTraits::ReadOnly);
    EXPECT_EQ(sample.size.traits(), PropertyTraits(PropertyTraits::Float, PropertyTraits::OptionList));
    // Type and flags share one 64-bit number, each in its own 32-bit half: 8 * 4294967296 + 4 =
    // 34359738372.
    EXPECT_EQ(PropertyTraits(PropertyTraits::Int, PropertyTraits::Visual).as_number(), (quint64(8) << 32) | 4);
}

TEST_F(PropertyTest, EveryFlagAndTypeIsKept)
{
    // All eight flags are combined, so one that is dropped or spills into the type when the traits
    // are stored breaks the equality.
    const quint32 all = PropertyTraits::List | PropertyTraits::ReadOnly | PropertyTraits::Animated
        | PropertyTraits::Visual | PropertyTraits::OptionList | PropertyTraits::Percent | PropertyTraits::Hidden
        | PropertyTraits::OmittedAtDefault;
    Property<QGradientStops> stops(nullptr, QStringLiteral("stops"), {}, {}, {}, all);
    EXPECT_EQ(stops.traits(), PropertyTraits(PropertyTraits::Gradient, all));
}

TEST_F(PropertyTest, NamesMadeAtRunTimeKeepTheirText)
{
    // Names read from a file or built by a script, and names over a borrowed buffer that
    // is then written over: each property keeps the text it was given.
    QString built = QStringLiteral("layer_%1").arg(7);
    Property<int> from_text(nullptr, built);
    built.clear();

    QChar buffer[] = {'a', 'b', 'c'};
    // fromRawData() makes a string that points into buffer without copying. Writing x there later
    // changes such a string, so first only stays abc if the property copied the characters.
    Property<int> first(nullptr, QString::fromRawData(buffer, 3));
    buffer[0] = 'x';
    Property<int> second(nullptr, QString::fromRawData(buffer, 3));
    // Same address as second but one character less, so names cannot be told apart by address
    // alone.
    Property<int> shorter(nullptr, QString::fromRawData(buffer, 2));

    EXPECT_EQ(from_text.name(), QStringLiteral("layer_7"));
    EXPECT_EQ(first.name(), QStringLiteral("abc"));
    EXPECT_EQ(second.name(), QStringLiteral("xbc"));
    EXPECT_EQ(shorter.name(), QStringLiteral("xb"));
    EXPECT_EQ(sample.get_property(QStringLiteral("width")), &sample.width);
}

/// More members of one signature bound to callbacks than any short list of recent ones holds.
class SameSignatureCallbacks : public Object
{
public:
    explicit SameSignatureCallbacks(Document* document) : Object(document) {}

    void on_a(int) { heard.push_back("a"); }
    void on_b(int) { heard.push_back("b"); }
    void on_c(int) { heard.push_back("c"); }
    void on_d(int) { heard.push_back("d"); }
    void on_e(int) { heard.push_back("e"); }
    void on_f(int) { heard.push_back("f"); }

    QStringList heard;
    Property<int> a{this, QStringLiteral("a"), 0, &SameSignatureCallbacks::on_a};
    Property<int> b{this, QStringLiteral("b"), 0, &SameSignatureCallbacks::on_b};
    Property<int> c{this, QStringLiteral("c"), 0, &SameSignatureCallbacks::on_c};
    Property<int> d{this, QStringLiteral("d"), 0, &SameSignatureCallbacks::on_d};
    Property<int> e{this, QStringLiteral("e"), 0, &SameSignatureCallbacks::on_e};
    Property<int> f{this, QStringLiteral("f"), 0, &SameSignatureCallbacks::on_f};
};

TEST_F(PropertyTest, EachCallbackCallsTheMemberItWasBoundTo)
{
    // Objects made one after the other share the callables of their members: each
    // property of each object must still reach its own member.
    std::vector<std::unique_ptr<SameSignatureCallbacks>> objects;
    for ( int i = 0; i < 3; i++ )
        objects.push_back(std::make_unique<SameSignatureCallbacks>(&document));
    for ( const auto& object : objects )
    {
        // The order differs from the declarations, so a callback picked by position would be
        // recorded under the wrong letter.
        for ( Property<int>* property : {&object->f, &object->a, &object->e, &object->b, &object->d, &object->c} )
            property->set(1);
        EXPECT_EQ(object->heard, QStringList({"f", "a", "e", "b", "d", "c"}));
    }
}

/// Properties bound to the same change callback, each with a validator of its own, and
/// to the same validator with different change callbacks.
class SharedCallbackPairs : public Object
{
public:
    explicit SharedCallbackPairs(Document* document) : Object(document) {}

    void on_change(int value) { heard.push_back(value); }
    // The negated value tells this callback from on_change() in heard.
    void on_other_change(int value) { heard.push_back(-value); }
    bool below_ten(int value) const { return value < 10; }
    bool above_ten(int value) const { return value > 10; }

    std::vector<int> heard;
    Property<int> low{this, QStringLiteral("low"), 0, &SharedCallbackPairs::on_change, &SharedCallbackPairs::below_ten};
    Property<int> high{this, QStringLiteral("high"), 20, &SharedCallbackPairs::on_change, &SharedCallbackPairs::above_ten};
    Property<int> other{this, QStringLiteral("other"), 0, &SharedCallbackPairs::on_other_change,
                        &SharedCallbackPairs::below_ten};
    Property<int> unchecked{this, QStringLiteral("unchecked"), 0, &SharedCallbackPairs::on_change};
};

TEST_F(PropertyTest, EachPropertyKeepsItsOwnPairOfCallbacks)
{
    // Properties share their callbacks where both are the same: one that shares only
    // one of the two must still run its own other one.
    SharedCallbackPairs first(&document);
    SharedCallbackPairs second(&document);
    for ( SharedCallbackPairs* object : {&first, &second} )
    {
        // 15 fails below_ten() for low but passes above_ten() for high, and 5 does the reverse.
        // Both properties run on_change(), which hears 15 and then 5; other adds -3, and unchecked
        // takes 30 because it has no validator.
        EXPECT_FALSE(object->low.set(15));
        EXPECT_TRUE(object->high.set(15));
        EXPECT_TRUE(object->low.set(5));
        EXPECT_FALSE(object->high.set(5));
        EXPECT_TRUE(object->other.set(3));
        EXPECT_FALSE(object->other.set(30));
        EXPECT_TRUE(object->unchecked.set(30));
        // Asking valid_value() must not run the change callback: heard, compared below, has no
        // entry from it.
        EXPECT_FALSE(object->low.valid_value(15));
        EXPECT_TRUE(object->high.valid_value(15));
        EXPECT_EQ(object->heard, (std::vector<int>{15, 5, -3, 30}));
        EXPECT_EQ(object->low.get(), 5);
        EXPECT_EQ(object->high.get(), 15);
    }
}

TEST_F(PropertyTest, MetaObjectPublishesPropertiesAndClassInfo)
{
    const QMetaObject* meta = sample.metaObject();
    // An unknown key gives an empty string, so a missing entry fails the comparison instead of
    // reading at index -1.
    auto info = [meta](const char* key) {
        int index = meta->indexOfClassInfo(key);
        return index == -1 ? QString() : QString(meta->classInfo(index).value());
    };
    EXPECT_EQ(info("width"), "property int");
    EXPECT_EQ(info("mode"), "property Mode");
    EXPECT_EQ(info("size"), "property float");

    QMetaProperty fixed = meta->property(meta->indexOfProperty("fixed"));
    EXPECT_TRUE(fixed.isReadable());
    EXPECT_FALSE(fixed.isWritable());
    EXPECT_EQ(sample.property("size_options").toList().size(), 3);

    // A script write is a committed undoable edit.
    EXPECT_TRUE(sample.setProperty("width", 640));
    EXPECT_EQ(sample.width.get(), 640);
    EXPECT_EQ(document.undo_stack().count(), 1);
    // The uncommitted 650 cannot merge into the script's edit, which is already committed, so the
    // stack grows to 2.
    EXPECT_TRUE(sample.width.set_undoable(650, false));
    EXPECT_EQ(document.undo_stack().count(), 2);
}

struct StopsCase
{
    const char* name;
    QVariant input;
    // False when the cast must give no value; expected is then not looked at.
    bool present;
    QGradientStops expected;
};

void PrintTo(const StopsCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientStopsConversionTest : public ::testing::TestWithParam<StopsCase>
{
};

TEST_P(GradientStopsConversionTest, ReadsStopsOrOffsetColourPairs)
{
    const StopsCase& c = GetParam();
    auto result = detail::variant_cast<QGradientStops>(c.input);
    // Stops the test on a mismatch, so the dereference below cannot meet an empty optional.
    ASSERT_EQ(result.has_value(), c.present);
    if ( c.present )
    {
        EXPECT_EQ(*result, c.expected);
    }
}

// Pairs keep their given order, 0.5 before 0.25, without sorting. Entries with one or three
// elements are skipped and the well-formed one is kept. An empty list is a present but empty
// result, whereas a UUID gives none.
INSTANTIATE_TEST_SUITE_P(
    Values, GradientStopsConversionTest,
    ::testing::Values(
        StopsCase{"Stops", QVariant::fromValue(QGradientStops{{0, Qt::red}, {1, Qt::blue}}), true,
                  {{0, Qt::red}, {1, Qt::blue}}},
        StopsCase{"PairsInOrder",
                  QVariantList{QVariantList{0.5, QColor(Qt::red)}, QVariantList{0.25, QColor(Qt::blue)}}, true,
                  {{0.5, Qt::red}, {0.25, Qt::blue}}},
        StopsCase{"MalformedEntriesDropped",
                  QVariantList{QVariantList{0.1}, QVariantList{0.2, QColor(Qt::red), 3},
                               QVariantList{0.3, QColor(Qt::green)}},
                  true, {{0.3, Qt::green}}},
        StopsCase{"EmptyList", QVariantList{}, true, {}},
        StopsCase{"NotAList", QVariant(QUuid::createUuid()), false, {}}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

} // namespace
