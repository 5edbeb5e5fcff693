/*
 * Checks the table of Rive object types and the lookups built on it: how a type id resolves to a
 * chain of definitions with their properties, what an unknown id does, and what shape the table
 * must keep. The last test compares the table with the runtime's JSON definitions, gathers every
 * mismatch as a line of text and expects exactly the known list. The tests share no state: those
 * that resolve types make a TypeSystem of their own, while the table comes from defined_objects().
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <set>

#include "io/rive/type_system.hpp"
#include "support/corpus.hpp"

using namespace orvanth::io::rive;

namespace {

// Joins name and key, as in "x13", so that one list comparison checks names, keys and order
// together.
QStringList names_of(const ObjectType* type)
{
    QStringList names;
    for ( const Property* property : type->properties )
        names.push_back(property->name + QString::number(property->key));
    return names;
}

} // namespace

TEST(RiveTypeSystem, RectangleResolvesItsChainRootPropertiesFirst)
{
    TypeSystem types;
    std::vector<int> unknown;
    QObject::connect(&types, &TypeSystem::type_not_found, [&unknown](int id) { unknown.push_back(id); });
    const ObjectType* rect = types.get_type(TypeId::Rectangle);
    ASSERT_TRUE(rect);
    QStringList chain;
    for ( const ObjectDefinition* definition : rect->definitions )
        chain.push_back(definition->name);
    // Definitions run from the type itself up to its root, while the properties below run the
    // other way, beginning with the root's name and parentId.
    EXPECT_EQ(chain, QStringList({"Rectangle", "ParametricPath", "Path", "Node", "TransformComponent",
                                  "WorldTransformComponent", "ContainerComponent", "Component"}));
    EXPECT_EQ(names_of(rect), QStringList({"name4", "parentId5", "opacity18", "rotation15", "scaleX16", "scaleY17",
                                           "x13", "y14", "pathFlags128", "width20", "height21", "originX123",
                                           "originY124", "linkCornerRadius164", "cornerRadiusTL31",
                                           "cornerRadiusTR161", "cornerRadiusBL162", "cornerRadiusBR163"}));
    // A second lookup must give the same pointer, not just an equal type.
    EXPECT_EQ(types.get_type(TypeId::Rectangle), rect);
    EXPECT_TRUE(unknown.empty());
}

// Id 94 is asked for twice and must be reported twice: a failed lookup is not remembered in a way
// that silences the next one.
TEST(RiveTypeSystem, UnknownIdsSignalOnEveryCall)
{
    TypeSystem types;
    std::vector<int> unknown;
    QObject::connect(&types, &TypeSystem::type_not_found, [&unknown](int id) { unknown.push_back(id); });
    for ( int id : {0, 9, 127, 94, 94} )
        EXPECT_EQ(types.get_type(TypeId(id)), nullptr) << id;
    EXPECT_EQ(unknown, std::vector<int>({0, 9, 127, 94, 94}));
    EXPECT_TRUE(types.type_name(TypeId(94)).isNull());
    // Five signals came from get_type, the sixth from type_name, which reports an unknown id too
    // besides returning a null string.
    EXPECT_EQ(unknown.size(), 6u);
    EXPECT_EQ(types.type_name(TypeId::KeyFrameDouble), QStringLiteral("KeyFrameDouble"));
}

TEST(RiveTypeSystem, ArtboardHasItsOwnPositionKeys)
{
    TypeSystem types;
    const ObjectType* artboard = types.get_type(TypeId::Artboard);
    ASSERT_TRUE(artboard);
    EXPECT_EQ(artboard->property_from_key.value(9), artboard->property_from_name.value("x"));
    // 13 is the key of a node's x; the artboard's x has key 9, so the node's key must not resolve
    // here.
    EXPECT_FALSE(artboard->property_from_key.contains(13));
    const ObjectType* backboard = types.get_type(TypeId::Backboard);
    ASSERT_TRUE(backboard);
    EXPECT_EQ(backboard->definitions.size(), 1u);
    EXPECT_TRUE(backboard->properties.empty());
}

// The counts are exact, so adding or removing a type, or a property in the chains counted below,
// means updating them here.
TEST(RiveTypeSystem, TableShape)
{
    const auto& table = defined_objects();
    EXPECT_EQ(table.size(), 121);
    std::set<quint64> keys;
    int roots = 0;
    for ( const ObjectDefinition& definition : table )
    {
        if ( definition.base_type == TypeId::NoType )
            roots++;
        // Keys must be unique over the whole table, not just within a type: property_from_any_type
        // finds a property by its key alone, as 13 gives "x" below.
        for ( const Property& property : definition.properties )
            EXPECT_TRUE(keys.insert(property.key).second) << property.key;
    }
    EXPECT_EQ(roots, 14);
    TypeSystem types;
    EXPECT_EQ(types.get_type(TypeId::Star)->definitions.size(), 9u);
    EXPECT_EQ(types.get_type(TypeId::ScaleConstraint)->properties.size(), 20u);
    EXPECT_EQ(TypeSystem::property_from_any_type(13)->name, QStringLiteral("x"));
    EXPECT_EQ(TypeSystem::property_from_any_type(9999), nullptr);
}

// The public type definitions of the runtime, one JSON file per type, against our table:
// every key of a type's chain must be in the chain there, under the same name and kind.
// The runtime has moved on since our table was written; these are the known changes.
TEST(RiveTypeSystem, MatchesThePublicDefinitions)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("rive/defs"));
    const QDir root(orvanth::test::corpus_dir(QStringLiteral("rive/defs")));
    // Keyed by path relative to the corpus root, the form in which "extends" names a base file.
    std::map<QString, QJsonObject> by_file;
    std::map<int, QString> file_of_id;
    for ( const QString& path : orvanth::test::corpus_files(QStringLiteral("rive/defs"), {"*.json"}) )
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
        by_file[root.relativeFilePath(path)] = json;
        const QJsonValue id = json["key"].toObject()["int"];
        // A definition without a numeric id gets no entry here, but stays in by_file, so chains
        // can still pass through it.
        if ( id.isDouble() )
            file_of_id[id.toInt()] = root.relativeFilePath(path);
    }
    auto kind_of = [](const QString& type) {
        if ( type == "double" )
            return PropertyType::Float;
        if ( type == "bool" )
            return PropertyType::Bool;
        if ( type == "String" )
            return PropertyType::String;
        if ( type == "Bytes" )
            return PropertyType::Bytes;
        if ( type == "Color" )
            return PropertyType::Color;
        // Ids, enumerations and counts of every width are one LEB128.
        return PropertyType::VarUint;
    };

    QStringList differences;
    TypeSystem types;
    for ( const ObjectDefinition& ours : defined_objects() )
    {
        // Matched by id, not by name, so a renamed type shows up as "BlendState1D is
        // BlendState1DInput" instead of as gone.
        auto found = file_of_id.find(int(ours.type_id));
        if ( found == file_of_id.end() )
        {
            differences.push_back(QStringLiteral("%1 is gone").arg(ours.name));
            // With no counterpart to compare, the type's properties are skipped: a missing type
            // gives one line, not one more per property.
            continue;
        }
        if ( by_file[found->second]["name"].toString() != ours.name )
            differences.push_back(QStringLiteral("%1 is %2").arg(ours.name, by_file[found->second]["name"].toString()));

        std::map<quint64, std::pair<QString, QString>> theirs;
        // Collects the properties of the whole chain, from the type's file through each base, and
        // stops when "extends" leads to no loaded file.
        for ( QString file = found->second; by_file.count(file); file = by_file[file]["extends"].toString() )
        {
            const QJsonObject properties = by_file[file]["properties"].toObject();
            for ( auto it = properties.begin(); it != properties.end(); ++it )
            {
                const QJsonObject def = it.value().toObject();
                theirs[quint64(def["key"].toObject()["int"].toInt())] = {it.key(), def["type"].toString()};
            }
        }
        // Only the definition's own properties are checked, since inherited ones come up with the
        // base that declares them: KeyFrame.interpolationType is listed once, not again for each
        // typed keyframe. Looking them up in their whole chain means that a property moved to a
        // base there is no difference.
        for ( const Property& property : ours.properties )
        {
            auto there = theirs.find(property.key);
            if ( there == theirs.end() )
                differences.push_back(QStringLiteral("%1.%2 is gone").arg(ours.name, property.name));
            else if ( there->second.first != property.name || kind_of(there->second.second) != property.type )
                differences.push_back(QStringLiteral("%1.%2 is %3 %4").arg(ours.name, property.name, there->second.second, there->second.first));
        }
    }
    // Makes the result independent of table order; the expected list must therefore be in sorted
    // order too, where "Text is gone" precedes "TextRun is gone" because a space sorts before "R".
    differences.sort();
    EXPECT_EQ(differences, QStringList({
        // Artboards are now nodes and take the node's position keys.
        "Artboard.x is gone",
        "Artboard.y is gone",
        "BlendState1D is BlendState1DInput",
        "CubicInterpolator is CubicEaseInterpolator",
        // Moved to a keyframe type between KeyFrame and the typed keyframes.
        "KeyFrame.interpolationType is gone",
        "KeyFrame.interpolatorId is gone",
        "StateMachineListener is StateMachineListenerSingle",
        // Text was renumbered; its keys belong to other types now.
        "Text is gone",
        "TextRun is gone",
        "TransitionCondition is TransitionInputCondition",
    })) << differences.join("\n").toStdString();
}
