/*
 * Checks references between document nodes: what a ReferenceProperty accepts and reports, and how
 * a node's set of users follows it. Property and node know of each other, so the tests change or
 * destroy one side and then look at the other. Detaching a node makes the references to it read
 * null but keeps its users registered, which is what lets attach() and the undo of a removal
 * restore them. The transfer tests move a user to another document, where a reference is matched
 * by uuid or cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/assets/named_color.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/support/test_objects.hpp"

using namespace orvanth;
using namespace orvanth::model;
using namespace orvanth::model::test;

namespace {

class ReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for ( const char* name : {"a", "b"} )
        {
            auto node = std::make_unique<Node>(&document);
            node->name.set(name);
            palette.values.insert(std::move(node));
        }
        // The nodes moved into values, so a and b only observe them.
        a = palette.values[0];
        b = palette.values[1];
        user.palette = &palette;
        other.palette = &palette;
    }

    // Declared first, as the palette and both users take its address; members are destroyed in
    // reverse, so it goes last.
    Document document;
    Palette palette{&document};
    Node* a = nullptr;
    Node* b = nullptr;
    User user{&document};
    User other{&document};
};

TEST_F(ReferenceTest, ChangeIsReportedThenUsersThenCallback)
{
    user.use.set_ref(a);
    QStringList order;
    QObject scope;
    QObject::connect(&user, &Object::property_changed, &scope, [&](const BaseProperty* p, const QVariant&) {
        // Read through the property, not the signal's argument: at this point it must already hold
        // the new target.
        if ( p == &user.use )
            order.push_back("value " + (user.use.get() ? user.use.get()->name.get() : "null"));
    });
    QObject::connect(a, &DocumentNode::users_changed, &scope, [&] { order.push_back("users a"); });
    QObject::connect(b, &DocumentNode::users_changed, &scope, [&] { order.push_back("users b"); });
    user.log.clear();

    EXPECT_TRUE(user.use.set_ref(b));
    EXPECT_EQ(order, (QStringList{"value b", "users a", "users b"}));
    EXPECT_EQ(user.log, QStringList{"changed b a"});
    EXPECT_FALSE(a->users().contains(&user.use));
    EXPECT_TRUE(b->users().contains(&user.use));

    order.clear();
    EXPECT_TRUE(user.use.set_ref(b));
    // Setting the same target takes the user out and puts it back, hence two signals from b, while
    // the set still has one entry.
    EXPECT_EQ(order, (QStringList{"value b", "users b", "users b"}));
    EXPECT_EQ(b->users().size(), 1);
}

TEST_F(ReferenceTest, UsersAskedForFollowLaterChanges)
{
    using Users = QSet<ReferencePropertyBase*>;
    // Asked for while empty, then kept by the caller across the changes.
    const Users& users_of_a = a->users();
    EXPECT_TRUE(user.use.set_ref(a));
    EXPECT_TRUE(other.use.set_ref(a));
    EXPECT_EQ(users_of_a, (Users{&user.use, &other.use}));

    EXPECT_TRUE(user.use.set_ref(b));
    EXPECT_EQ(users_of_a, Users{&other.use});
    EXPECT_EQ(b->users(), Users{&user.use});

    EXPECT_TRUE(other.use.set_ref(nullptr));
    EXPECT_TRUE(users_of_a.isEmpty());
    // The same address shows that the set handed out at the start is still the live one, not
    // replaced when it filled or emptied.
    EXPECT_EQ(&a->users(), &users_of_a);
}

TEST_F(ReferenceTest, HasUsersFollowsTheReferences)
{
    EXPECT_FALSE(a->has_users());
    EXPECT_TRUE(user.use.set_ref(a));
    EXPECT_TRUE(other.use.set_ref(a));
    // Moving user to b leaves other on a, so both nodes have one user now.
    EXPECT_TRUE(user.use.set_ref(b));
    EXPECT_TRUE(a->has_users());
    EXPECT_TRUE(b->has_users());

    // Detached users stay registered, to be pointed at the node again.
    b->detach();
    EXPECT_TRUE(b->has_users());
    EXPECT_TRUE(other.use.set_ref(nullptr));
    EXPECT_FALSE(a->has_users());
}

TEST_F(ReferenceTest, RefusedTargetsChangeNothing)
{
    // The layer has the wrong type; stranger has the right one but is not in the palette. Both are
    // refused without a signal or callback.
    Layer layer(&document);
    Node stranger(&document);
    QSignalSpy changed(&user, &Object::property_changed);
    EXPECT_FALSE(user.use.set_ref(&layer));
    EXPECT_FALSE(user.use.set_ref(&stranger));
    EXPECT_EQ(user.use.get(), nullptr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(user.log.isEmpty());
}

TEST_F(ReferenceTest, ClearingAlwaysSucceedsButSetValueAsksTheOwner)
{
    user.use.set_ref(a);
    user.refuse_null = true;
    // An invalid variant asks the owner, which refuses null here, whereas set_ref(nullptr) below
    // clears in spite of that.
    EXPECT_FALSE(user.use.set_value(QVariant()));
    EXPECT_EQ(user.use.get(), a);
    EXPECT_FALSE(user.use.valid_value(QVariant()));
    EXPECT_TRUE(user.use.set_ref(nullptr));
    EXPECT_EQ(user.use.get(), nullptr);

    user.log.clear();
    EXPECT_TRUE(user.use.set_ref(nullptr));
    EXPECT_EQ(user.log, QStringList{"changed null null"});
}

TEST_F(ReferenceTest, VariantValues)
{
    EXPECT_FALSE(user.use.value().isValid());
    EXPECT_TRUE(user.use.set_value(QVariant::fromValue(b)));
    EXPECT_EQ(user.use.value().metaType(), QMetaType::fromType<Node*>());
    EXPECT_EQ(user.use.get(), b);
    // A value that is no node is refused instead of being ignored as a success.
    EXPECT_FALSE(user.use.set_value(42));
    EXPECT_EQ(user.use.get(), b);
    // A null pointer of the node type means clear, unlike 42, which is no node at all.
    EXPECT_TRUE(user.use.set_value(QVariant::fromValue(static_cast<Node*>(nullptr))));
    EXPECT_EQ(user.use.get(), nullptr);
}

TEST_F(ReferenceTest, DetachAndAttachKeepTheUserSetQuietly)
{
    user.use.set_ref(a);
    other.use.set_ref(a);
    QSignalSpy users(a, &DocumentNode::users_changed);
    // auto makes a copy here. A reference to the live set would compare equal to itself whatever
    // detach() did.
    const auto before = a->users();

    a->detach();
    EXPECT_EQ(user.use.get(), nullptr);
    EXPECT_EQ(other.use.get(), nullptr);
    EXPECT_EQ(a->users(), before);

    a->attach();
    EXPECT_EQ(user.use.get(), a);
    EXPECT_EQ(other.use.get(), a);
    EXPECT_EQ(a->users(), before);
    // Neither call announces a change of users, as the set itself stayed the same.
    EXPECT_EQ(users.count(), 0);
}

TEST_F(ReferenceTest, UndoingARemovalPointsUsersBackAtTheNode)
{
    user.use.set_ref(a);
    // Pushing runs the removal: the reference reads null, but the user stays registered, so undo
    // can find it and point it back at a.
    document.push_command(new command::RemoveObject<Node>(a, &palette.values));
    EXPECT_EQ(user.use.get(), nullptr);
    EXPECT_TRUE(a->users().contains(&user.use));
    document.undo();
    EXPECT_EQ(user.use.get(), a);
}

TEST(ReferenceLifetime, DestroyedUserLeavesTheNodeOfARemovedAsset)
{
    // The document, and with it the undo stack holding the removed node, goes last:
    // the node must not reach back into the user destroyed before it.
    Document document;
    Palette palette(&document);
    palette.values.insert(std::make_unique<Node>(&document));
    Node* asset = palette.values[0];
    {
        // Lives in its own block, so the user is destroyed while the removed node lives on in the
        // undo stack.
        User user(&document);
        user.palette = &palette;
        user.use.set_ref(asset);
        document.push_command(new command::RemoveObject<Node>(asset, &palette.values));
        EXPECT_EQ(user.use.get(), nullptr);
    }
    EXPECT_TRUE(asset->users().isEmpty());
}

TEST(ReferenceLifetime, DestroyedNodeClearsAReferenceItNoLongerCountsAsUser)
{
    Document document;
    User user(&document);
    auto target = std::make_unique<Node>(&document);
    // No palette is set on this user, and a node outside any palette is accepted.
    user.use.set_ref(target.get());
    // What a layer does when it leaves its composition: unregistered, still pointing.
    target->remove_user(&user.use);
    target.reset();
    EXPECT_EQ(user.use.get(), nullptr);
    Node next(&document);
    // The old target is gone, so set_ref() must not reach into it while switching to the new one.
    EXPECT_TRUE(user.use.set_ref(&next));
}

TEST(ReferenceLifetime, DestroyedReferenceLeavesTheUserSet)
{
    Document document;
    Node target(&document);
    QSignalSpy users(&target, &DocumentNode::users_changed);
    {
        User user(&document);
        user.use.set_ref(&target);
        EXPECT_EQ(target.users().size(), 1);
    }
    EXPECT_TRUE(target.users().isEmpty());
    EXPECT_EQ(users.count(), 2);
}

/// Users of one node, in numbers on both sides of where the node's record of them changes form.
class ReferenceLifetimeMany : public ::testing::TestWithParam<int>
{
};

TEST_P(ReferenceLifetimeMany, NodeForgetsDestroyedUsersAndClearsTheOthers)
{
    Document document;
    auto target = std::make_unique<Node>(&document);
    std::vector<std::unique_ptr<User>> users;
    for ( int i = 0; i < GetParam(); i++ )
    {
        users.push_back(std::make_unique<User>(&document));
        EXPECT_TRUE(users.back()->use.set_ref(target.get()));
    }
    // Every other user goes first: the node must not reach into them when it goes.
    for ( std::size_t i = 0; i < users.size(); i += 2 )
        users[i].reset();
    // Indices 0, 2, 4 and so on are gone. With 17 users that is 9, leaving 8, which is 17 / 2
    // rounded down.
    EXPECT_EQ(target->users().size(), GetParam() / 2);

    target.reset();
    for ( const auto& user : users )
    {
        if ( user )
        {
            EXPECT_EQ(user->use.get(), nullptr);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ReferenceLifetimeMany, ::testing::Values(1, 2, 16, 17, 33, 100),
                         [](const ::testing::TestParamInfo<int>& info) { return "Users" + std::to_string(info.param); });

TEST_F(ReferenceTest, TransferClearsATargetTheDestinationLacks)
{
    Document destination;
    Palette copy_palette(&destination);
    auto twin = std::make_unique<Node>(&destination);
    twin->uuid.set(a->uuid.get());
    Node* twin_ptr = copy_palette.values.insert(std::move(twin));

    user.use.set_ref(a);
    user.palette = &copy_palette;
    // The twin is in the user's palette but cannot be found through the destination document.
    // transfer() goes by the document, so the reference is cleared although the palette holds a
    // node with the same uuid.
    EXPECT_EQ(destination.find_by_uuid(a->uuid.get()), nullptr);
    user.transfer(&destination);
    EXPECT_EQ(user.use.get(), nullptr);
    EXPECT_NE(twin_ptr, nullptr);
}

TEST_F(ReferenceTest, SubObjectCopiesIntoTheSameEmbeddedObject)
{
    // Kept to show that set_value() copies property values into this object rather than replacing
    // it.
    Sample* embedded = user.settings.get();
    Sample source(&document);
    source.width.set(99);
    EXPECT_TRUE(user.settings.set_value(QVariant::fromValue(&source)));
    EXPECT_EQ(embedded->width.get(), 99);
    EXPECT_EQ(user.settings.sub_object(), embedded);
    // A null source and an object of another class are both refused.
    EXPECT_FALSE(user.settings.set_value(QVariant::fromValue(static_cast<Sample*>(nullptr))));
    EXPECT_FALSE(user.settings.set_value(QVariant::fromValue(a)));
    EXPECT_EQ(user.settings.traits(), PropertyTraits(PropertyTraits::Object, PropertyTraits::NoFlags));
    EXPECT_EQ(user.use.traits(), PropertyTraits(PropertyTraits::ObjectReference, PropertyTraits::Visual));

    user.set_time(6);
    EXPECT_EQ(embedded->time(), 6);

    const QMetaObject* meta = user.metaObject();
    EXPECT_EQ(QString(meta->classInfo(meta->indexOfClassInfo("use")).value()), "property ref Node");
    // Only the reference publishes class info; the embedded object has none under its name.
    EXPECT_EQ(meta->indexOfClassInfo("settings"), -1);
}

/// Accepts only nodes of its own document, as the asset references do.
class SameDocumentUser : public Node
{
public:
    using Node::Node;
    ReferenceProperty<DocumentNode> target{this, "target", {}, &SameDocumentUser::accepts};

private:
    // Null passes, so the reference can be cleared. The comparison uses the document the user is
    // in at the time of the call.
    bool accepts(DocumentNode* node) const { return !node || node->document() == document(); }
};

TEST(ReferenceTransfer, RepointsAtTheNodeWithTheSameUuidOrClears)
{
    Document source;
    Document with_twin;
    Document without_twin;
    auto* colour = source.assets()->colors->values.insert(std::make_unique<NamedColor>(&source));
    auto twin = std::make_unique<NamedColor>(&with_twin);
    twin->uuid.set(colour->uuid.get());
    auto* twin_ptr = with_twin.assets()->colors->values.insert(std::move(twin));

    SameDocumentUser user(&source);
    ASSERT_TRUE(user.target.set_ref(colour));
    user.transfer(&with_twin);
    EXPECT_EQ(user.target.get(), twin_ptr);
    EXPECT_TRUE(twin_ptr->users().contains(&user.target));
    EXPECT_FALSE(colour->users().contains(&user.target));

    // No node here has the uuid, so there is nothing to point at and the reference is cleared.
    user.transfer(&without_twin);
    EXPECT_EQ(user.target.get(), nullptr);
}

} // namespace
