/*
 * Opens real system libraries by file name and checks that functions looked up in them work, and
 * that a missing library or function throws MissingLibrary with a text naming it. LazyFunction
 * gets its library through the two accessor functions below.
 */
#include "libraries/shared_library.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "libraries/lazy_function.h"

namespace libraries {
namespace {

const SharedLibrary& mathLibrary() {
  // Opened on the first call and shared by later ones, since a function's static is initialised
  // once.
  static const SharedLibrary library(LibraryName{"libm.so.6", "libc6", "testing"});
  return library;
}

const SharedLibrary& cLibrary() {
  static const SharedLibrary library(LibraryName{"libc.so.6", "libc6", "testing"});
  return library;
}

TEST(SharedLibraryTest, AMissingLibraryNamesItsFileItsPackageAndWhatNeedsIt) {
  try {
    SharedLibrary library(LibraryName{"libwadtools-absent.so.9", "wadtools-absent9", "drawing maps"});
    FAIL() << "opened a library that does not exist";
  } catch (const MissingLibrary& missing) {
    const std::string text = missing.what();
    EXPECT_EQ(text.rfind("drawing maps needs libwadtools-absent.so.9 (Debian package wadtools-absent9)", 0), 0u)
        << text;
  }
}

TEST(SharedLibraryTest, AMissingFunctionIsNamed) {
  try {
    mathLibrary().address("wadtools_absent_function");
    FAIL() << "found a function that does not exist";
  } catch (const MissingLibrary& missing) {
    EXPECT_NE(std::string(missing.what()).find("wadtools_absent_function of libm.so.6"), std::string::npos)
        << missing.what();
  }
}

TEST(SharedLibraryTest, LazyFunctionsCallTheLibrarysOwn) {
  const LazyFunction<decltype(::cos)> lazyCos{mathLibrary, "cos"};
  EXPECT_DOUBLE_EQ(lazyCos(0.5), std::cos(0.5));
  EXPECT_EQ(lazyCos.pointer(), lazyCos.pointer());
  // C's variable arguments pass through.
  const LazyFunction<decltype(::fcntl)> lazyFcntl{cLibrary, "fcntl"};
  // A new pipe starts without O_NONBLOCK, so finding the flag afterwards proves that the third
  // argument arrived.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(lazyFcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  EXPECT_NE(fcntl(ends[0], F_GETFL) & O_NONBLOCK, 0);
  close(ends[0]);
  close(ends[1]);
  // Built outside the EXPECT_THROW: a missing name does no harm until the function is called.
  const LazyFunction<decltype(::cos)> absent{mathLibrary, "wadtools_absent_function"};
  EXPECT_THROW(absent(1.0), MissingLibrary);
}

}  // namespace
}  // namespace libraries
