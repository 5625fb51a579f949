// Libraries opened at run time: a symbol that is there works, a missing library or
// symbol is a reason in words, never a crash.
#include "bgi/dynamic_library.h"

#include <gtest/gtest.h>

namespace tolv::bgi {
namespace {

TEST(DynamicLibrary, FoundSymbolIsCallable) {
    std::string error;
    auto maths = DynamicLibrary::open("libm.so.6", error);
    ASSERT_TRUE(maths.isOpen()) << error;
    auto cube = maths.symbol<double (*)(double)>("cbrt", error);
    ASSERT_NE(cube, nullptr) << error;
    EXPECT_DOUBLE_EQ(cube(27.0), 3.0);

    // A moved library stays open in its new owner only.
    DynamicLibrary moved = std::move(maths);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_FALSE(maths.isOpen()); // NOLINT(bugprone-use-after-move)
    EXPECT_NE(moved.address("cbrt", error), nullptr);
}

TEST(DynamicLibrary, MissingLibraryOrSymbolIsAReason) {
    std::string error;
    auto none = DynamicLibrary::open("libtolv-no-such-library.so.7", error);
    EXPECT_FALSE(none.isOpen());
    EXPECT_NE(error.find("libtolv-no-such-library.so.7 cannot be loaded"), std::string::npos)
        << error;
    error.clear();
    EXPECT_EQ(none.address("cbrt", error), nullptr);
    EXPECT_NE(error.find("cbrt"), std::string::npos);

    auto maths = DynamicLibrary::open("libm.so.6", error);
    ASSERT_TRUE(maths.isOpen()) << error;
    error.clear();
    EXPECT_EQ(maths.address("tolv_no_such_function", error), nullptr);
    EXPECT_NE(error.find("has no tolv_no_such_function"), std::string::npos) << error;
}

} // namespace
} // namespace tolv::bgi
