// Libraries opened at run time: a symbol that is there works, a missing library or
// symbol is a reason in words, never a crash.
#include "draw/dynamic_library.h"

#include <gtest/gtest.h>

namespace tolv::draw {
namespace {

TEST(DynamicLibrary, FoundSymbolIsCallable) {
    auto opened = DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(opened) << opened.why();
    DynamicLibrary maths = *std::move(opened);
    ASSERT_TRUE(maths.isOpen());
    auto cube = maths.symbol<double (*)(double)>("cbrt");
    ASSERT_TRUE(cube) << cube.why();
    ASSERT_NE(*cube, nullptr);
    EXPECT_DOUBLE_EQ((*cube)(27.0), 3.0);

    // A moved library stays open in its new owner only.
    DynamicLibrary moved = std::move(maths);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(maths.isOpen()); // NOLINT(bugprone-use-after-move)
    auto address = moved.address("cbrt");
    ASSERT_TRUE(address) << address.why();
    EXPECT_NE(*address, nullptr);
}

TEST(DynamicLibrary, MissingLibraryOrSymbolIsAReason) {
    auto none = DynamicLibrary::open("libtolv-no-such-library.so.7");
    ASSERT_FALSE(none);
    EXPECT_NE(none.why().find("libtolv-no-such-library.so.7 cannot be loaded"), std::string::npos)
        << none.why();
    // A library that is not open has no symbols.
    const DynamicLibrary closed;
    EXPECT_FALSE(closed.isOpen());
    auto unopened = closed.address("cbrt");
    EXPECT_FALSE(unopened);
    EXPECT_NE(unopened.why().find("cbrt"), std::string::npos);

    auto maths = DynamicLibrary::open("libm.so.6");
    ASSERT_TRUE(maths) << maths.why();
    ASSERT_TRUE(maths->isOpen());
    auto missing = maths->address("tolv_no_such_function");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.why().find("has no tolv_no_such_function"), std::string::npos)
        << missing.why();
}

} // namespace
} // namespace tolv::draw
