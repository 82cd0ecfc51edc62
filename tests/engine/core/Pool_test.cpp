// The generic pool: hooks, reuse, the limit of free objects kept, the double-release check.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/core/Pool.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing::ElementsAre;
using testing_support::WorldTest;

namespace {

// Drives the generic pool with hooks that append to a trace, so a test can check which hook ran
// for which object and in what order. Objects are ints numbered from 1, which makes reuse visible
// as a repeated number. The hooks hold the fixture's this pointer, so a pool made here must not
// outlive its test.
class PoolTest : public WorldTest {
 protected:
  Pool<int> MakePool(int maxSize, bool check = true) {
    return Pool<int>({.create =
                          [this] {
                            trace.push_back("create" + std::to_string(next));
                            return next++;
                          },
                      .onGet = [this](int& i) { trace.push_back("get" + std::to_string(i)); },
                      .onRelease = [this](int& i) { trace.push_back("release" + std::to_string(i)); },
                      .onDestroy = [this](int& i) { trace.push_back("destroy" + std::to_string(i)); }},
                     check, 4, maxSize);
  }
  std::vector<std::string> trace;
  int next = 1;
};

TEST_F(PoolTest, ReusesFreeObjectsAndDestroysThoseBeyondTheLimit) {
  auto pool = MakePool(1);
  const int a = pool.Get();
  const int b = pool.Get();
  pool.Release(a);
  pool.Release(b);  // one free object is already held
  EXPECT_EQ(pool.Get(), a);
  // The surplus object still gets its release hook before it is destroyed, and then no longer
  // counts: CountAll falls from 2 to 1.
  EXPECT_THAT(trace, ElementsAre("create1", "get1", "create2", "get2", "release1", "release2", "destroy2", "get1"));
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountInactive(), 0);
}

TEST_F(PoolTest, ASecondReleaseIsRefusedWhenChecked) {
  auto pool = MakePool(10);
  const int a = pool.Get();
  pool.Release(a);
  pool.Release(a);
  EXPECT_EQ(pool.CountInactive(), 1);
  EXPECT_TRUE(Logged("released to its pool twice", LogLevel::Error));
  // Had the second release been stored, both calls would return 1; instead one reuses 1 and the
  // other creates 2.
  EXPECT_NE(pool.Get(), pool.Get());
}

TEST_F(PoolTest, AForgottenObjectIsNoLongerCounted) {
  auto pool = MakePool(10);
  pool.Get();
  const int b = pool.Get();
  pool.Release(b);
  pool.Forget();  // the first one, lost while out
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountActive(), 0);
  // Without this limit the free object would be taken off the total.
  pool.Forget();  // none out: nothing to forget
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountInactive(), 1);
}

}  // namespace
