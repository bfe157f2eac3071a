/*
 * Checks the two ways core code reports absence: a Result holds either a value or a list of
 * problems, and a Ref stops yielding its target once that Entity is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ref.h"
#include "core/result.h"

namespace bv {
namespace {

TEST(Result, HoldsTheValueOrEveryProblem) {
  const Result<std::string> value = std::string("ok");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, "ok");

  Result<int> failed = std::vector<Problem>{Problem::invalid("first"), Problem::failed("second")};
  ASSERT_FALSE(failed);
  ASSERT_EQ(failed.problems().size(), 2u);
  EXPECT_EQ(failed.problem().what, "first");
  EXPECT_EQ(failed.problems()[1].kind, Problem::Kind::failed);
  // Taking the list needs an rvalue, so `failed` is given up here and every check on it has to
  // come before this line.
  const std::vector<Problem> taken = std::move(failed).take_problems();
  EXPECT_EQ(taken.size(), 2u);

  // With no value to carry, a default-constructed Result<> means success.
  EXPECT_TRUE(Result<>{});
  EXPECT_FALSE(Result<>(Problem::invalid("no")));
}

struct TextCase {
  Problem problem;
  const char* text;
};

TEST(Result, AProblemReadsFileWhereWhatLeavingOutWhatIsNotThere) {
  // Empty parts drop out together with their ": ", so no file and where "--dt" gives "--dt:
  // expected a number"; the kind never shows in the text.
  const TextCase cases[] = {
      {{"main.json", "/objects/0/name", "expected a string", Problem::Kind::invalid},
       "main.json: /objects/0/name: expected a string"},
      {{"settings.toml", "", "malformed TOML", Problem::Kind::unreadable},
       "settings.toml: malformed TOML"},
      {{"", "--dt", "expected a number", Problem::Kind::invalid}, "--dt: expected a number"},
      {Problem::failed("expected 1, got 2"), "expected 1, got 2"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(to_text(c.problem), c.text);
}

class Target final : public Entity {};

TEST(Ref, ReadsEmptyWhenNeverSetOrOnceItsTargetIsGone) {
  Ref<Target> never;
  EXPECT_FALSE(never);
  EXPECT_EQ(never.get(), nullptr);
  EXPECT_THROW(*never, UnsetReference);

  auto target = std::make_unique<Target>();
  const Ref<Target> ref(*target);
  const Ref<Target> same(*target);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref.get(), target.get());
  EXPECT_TRUE(ref == same);

  // Destroys the target while `ref` still refers to it; the Ref must notice by itself, since
  // nothing here resets it.
  target.reset();
  EXPECT_FALSE(ref);
  EXPECT_THROW(*ref, UnsetReference);
  EXPECT_TRUE(ref == never);  // both read as nothing
}

}  // namespace
}  // namespace bv
