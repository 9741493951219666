/*
 * Checks a linked list that owns its display objects: insertion takes over a unique_ptr and
 * removal hands it back. Objects get their ids from one counter shared by all lists, and the ids
 * serve for finding, inserting and removing. Shapes that are groups hold a list of their own,
 * which the deep search enters.
 */
#include "foundation/containers/display_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/integers.h"

namespace qs {
namespace {

// A display object as far as the list cares: a name, and members when it is a group.
struct Shape : DisplayLink<Shape> {
    explicit Shape(std::string name, bool group = false)
        : name(std::move(name)), group(group ? std::make_unique<DisplayList<Shape>>() : nullptr) {}
    // Null for a plain shape, while a group without members returns an empty list.
    DisplayList<Shape>* members() { return group.get(); }

    std::string name;
    std::unique_ptr<DisplayList<Shape>> group;
};

std::string names_forward(const DisplayList<Shape>& list) {
    std::string names;
    for (const Shape& shape : list) names += shape.name;
    return names;
}

// Follows the backward links only, so a link left wrong by an insert or removal shows up even when
// the forward walk looks right.
std::string names_backward(const DisplayList<Shape>& list) {
    std::string names;
    for (const Shape* shape = dl_last(list); shape; shape = dl_prev(*shape)) names += shape->name;
    return names;
}

TEST(DisplayList, ElementsWalkBothWaysAndInsertBeforeAnId) {
    DisplayList<Shape> list;
    EXPECT_EQ(dl_first(list), nullptr);
    const ObjectId a = dl_append(list, std::make_unique<Shape>("a"));
    const ObjectId c = dl_append(list, std::make_unique<Shape>("c"));
    dl_insert_before(list, c, std::make_unique<Shape>("b"));
    dl_insert_before(list, a, std::make_unique<Shape>("0"));
    // No element has this id, so the new one goes to the end.
    dl_insert_before(list, ObjectId{-7}, std::make_unique<Shape>("d"));
    EXPECT_EQ(names_forward(list), "0abcd");
    EXPECT_EQ(names_backward(list), "dcba0");
    EXPECT_EQ(dl_prev(*dl_first(list)), nullptr);
    EXPECT_EQ(dl_next(*dl_last(list)), nullptr);

    std::unique_ptr<Shape> taken = list.remove(*dl_find_id(list, c));
    EXPECT_EQ(taken->name, "c");
    EXPECT_EQ(names_forward(list), "0abd");
    EXPECT_EQ(names_backward(list), "dba0");
    DisplayList<Shape> other;
    // Removing an element that belongs to another list returns null and leaves both lists as they
    // were.
    EXPECT_EQ(other.remove(*dl_first(list)), nullptr);
    EXPECT_EQ(list.size(), 4u);
    // The position is an element of a different list, so x simply joins the end of its own.
    other.insert(std::make_unique<Shape>("x"), dl_first(list));
    EXPECT_EQ(names_forward(list), "0abd");
    EXPECT_EQ(names_forward(other), "x");
}

TEST(DisplayList, IdsRiseByOneAndAreNeverGivenAgain) {
    DisplayList<Shape> list;
    const ObjectId first = dl_append(list, std::make_unique<Shape>("a"));
    list.remove(*dl_find_id(list, first));
    const ObjectId second = dl_append(list, std::make_unique<Shape>("b"));
    EXPECT_EQ(raw(second), raw(first) + 1);
    EXPECT_EQ(dl_find_id(list, first), nullptr);

    // The counter is shared by all lists, so it is put back once the wrap has been tested.
    const ObjectId saved = dl_peek_next_id();
    dl_set_next_id(ObjectId{0x7FFFFFFF});
    EXPECT_EQ(dl_new_id(), ObjectId{0x7FFFFFFF});
    // After the largest positive value the counter wraps to 1, skipping zero and the negative
    // numbers.
    EXPECT_EQ(dl_new_id(), ObjectId{1});
    dl_set_next_id(saved);
    EXPECT_EQ(dl_new_id(), saved);
}

TEST(DisplayList, ADeepSearchFindsMembersOfGroupsInsideGroups) {
    DisplayList<Shape> stage;
    dl_append(stage, std::make_unique<Shape>("backdrop"));
    // A null position means the end. The returned reference stays usable while the list owns the
    // shape.
    Shape& outer = stage.insert(std::make_unique<Shape>("outer", true), nullptr);
    const ObjectId after = dl_append(stage, std::make_unique<Shape>("after"));
    // Placed ahead of the inner group, so the search has to get past a group with no members.
    dl_append(*outer.members(), std::make_unique<Shape>("empty group", true));
    Shape& inner = outer.members()->insert(std::make_unique<Shape>("inner", true), nullptr);
    const ObjectId deep = dl_append(*inner.members(), std::make_unique<Shape>("deep"));

    const DeepFind<Shape> found = dl_find_id_deep(stage, deep);
    ASSERT_NE(found.element, nullptr);
    EXPECT_EQ(found.element->name, "deep");
    EXPECT_EQ(found.parent, &inner);
    EXPECT_EQ(dl_find_id(stage, deep), nullptr);

    EXPECT_EQ(dl_find_id_deep(stage, inner.id()).parent, &outer);
    const DeepFind<Shape> top = dl_find_id_deep(stage, after);
    EXPECT_EQ(top.element->name, "after");
    // An element found at the top level has no parent, unlike those found inside groups.
    EXPECT_EQ(top.parent, nullptr);
    EXPECT_EQ(dl_find_id_deep(stage, ObjectId{-1}).element, nullptr);
}

}  // namespace
}  // namespace qs
