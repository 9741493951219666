/*
 * Exercises the atom table through its add, find, name and delete calls. Names are matched without
 * regard to case and counted per add, while a # followed by a number maps straight to that number
 * and is never counted or stored.
 */
#include "platform/os/atoms.h"

#include <gtest/gtest.h>

#include "platform/os/integers.h"

namespace qs::test {
namespace {

using os::Atom;

TEST(Atoms, NamesMatchWithoutCaseAndLiveUntilTheLastDelete) {
    const Atom first = *os::add_atom("C:\\Courses\\Intro.qpp");
    EXPECT_GE(raw(first), os::first_string_atom);
    EXPECT_EQ(*os::add_atom("c:\\COURSES\\intro.QPP"), first);
    EXPECT_EQ(*os::find_atom("C:\\courses\\INTRO.qpp"), first);
    EXPECT_EQ(*os::atom_name(first), "C:\\Courses\\Intro.qpp");

    // Both adds returned the same atom, so it is held twice: the first delete leaves the name
    // findable, the second frees the number.
    EXPECT_EQ(os::delete_atom(first), Error::none);
    EXPECT_TRUE(os::find_atom("C:\\Courses\\Intro.qpp"));
    EXPECT_EQ(os::delete_atom(first), Error::none);
    EXPECT_EQ(os::find_atom("C:\\Courses\\Intro.qpp").error(), Error::file_not_found);
    EXPECT_EQ(os::atom_name(first).error(), Error::invalid_handle);
    EXPECT_EQ(os::delete_atom(first), Error::invalid_handle);

    // A freed number is given out again.
    EXPECT_EQ(*os::add_atom("\xE9t\xE9"), first);
    EXPECT_EQ(*os::find_atom("\xC9T\xC9"), first);
}

TEST(Atoms, IntegerAtomsNeedNoTable) {
    EXPECT_EQ(*os::add_atom("#123"), Atom{123});
    EXPECT_EQ(*os::atom_name(Atom{123}), "#123");
    EXPECT_EQ(os::delete_atom(Atom{123}), Error::none);
    EXPECT_EQ(*os::find_atom("#123"), Atom{123});
    EXPECT_GE(raw(*os::add_atom("#12x")), os::first_string_atom);  // not a number, so a name

    // Number atoms run from 1 to 49151; the values just outside are refused, not stored as names.
    for (const char* refused : {"", "#0", "#49152"}) {
        EXPECT_EQ(os::add_atom(refused).error(), Error::invalid_parameter) << refused;
    }
    // A name may hold at most 255 bytes.
    EXPECT_EQ(os::add_atom(std::string(256, 'a')).error(), Error::invalid_parameter);
    EXPECT_TRUE(os::add_atom(std::string(255, 'a')));
}

}  // namespace
}  // namespace qs::test
