/*
 * Feeds Protocol::URL base addresses ending in zero, one and two slashes, and expects a single
 * slash before the gravewick segment and another after it each time.
 */
#include <gtest/gtest.h>

#include "data/constants.h"

namespace gw {
namespace {

TEST(ProtocolUrl, JoinsTheBaseAndThePathSegmentWithOneSlash) {
  const struct {
    const char* base;
    const char* url;
  } cases[] = {{"http://127.0.0.1:8470", "http://127.0.0.1:8470/gravewick/"},
               {"http://127.0.0.1:8470/", "http://127.0.0.1:8470/gravewick/"},
               {"https://game.example/api//", "https://game.example/api/gravewick/"}};
  for (const auto& c : cases) EXPECT_EQ(Protocol::URL(c.base), c.url) << c.base;
}

}  // namespace
}  // namespace gw
