/*
 * Checks what flies across the enemy screen: thrown pictures, attack bullets with their trails,
 * and hit numbers. The plain tests pin the arithmetic for the arc, bullet size and number scale.
 * The fixture tests start a coroutine on the animator, which sets a flag or counter once the
 * awaited flight is over, and advance frames around the expected arrival. Throws and bullets
 * follow the presentation speed, while hit numbers keep their own time.
 */
#include "view/enemies/projectiles.hpp"

#include <gtest/gtest.h>

#include "tests/view/enemies/enemy_scene.hpp"
#include "view/enemies/hit_numbers.hpp"

using namespace tierfall;
using namespace tierfall::view;
using engine::Transition;
using engine::Vec2;

namespace {

using FlightTest = view::testing::EnemyScene;

// The apex is halfway across and 200 above the higher end: between x 100 and 500 that is 300, and
// above y 600 it is 400. With the higher end at 150 the result would be -50, so it is held at 0.
// Rise and fall together take 0.4 s divided by the speed, also when they are split unevenly as
// 0.35 and 0.05.
TEST(ThrowPlan, ArcsOverTheHigherPointAndStaysOnScreen) {
    struct Case {
        Vec2 from, to;
        bool gentler;
        double speed;
        Vec2 apex;
        double rise, fall;
        Transition rise_transition;
    };
    const Case cases[] = {
        {{100, 800}, {500, 600}, false, 1.0, {300, 400}, 0.2, 0.2, Transition::Quart},
        {{100, 800}, {500, 600}, true, 1.0, {300, 400}, 0.2, 0.2, Transition::Cubic},
        // Near the top: the apex is held at the top; from 300 down the rise is long.
        {{100, 300}, {500, 150}, false, 1.0, {300, 0}, 0.35, 0.05, Transition::Quart},
        {{100, 150}, {500, 300}, false, 1.0, {300, 0}, 0.2, 0.2, Transition::Quart},
        // Speed 2.0: 0.2 s in all.
        {{100, 800}, {500, 600}, false, 2.0, {300, 400}, 0.1, 0.1, Transition::Quart},
    };
    for (const Case& c : cases) {
        const ThrowPlan plan = plan_throw(c.from, c.to, c.gentler, c.speed);
        EXPECT_EQ(plan.apex, c.apex);
        EXPECT_DOUBLE_EQ(plan.rise_seconds, c.rise);
        EXPECT_DOUBLE_EQ(plan.fall_seconds, c.fall);
        EXPECT_EQ(plan.rise, c.rise_transition);
    }
}

TEST(AttackBullet, IsSizedByTheDamage) {
    // Most neighbouring pairs sit on both sides of a step: 101 and 100, 50 and 49, 5 and 4, 2 and
    // 1. The step from 2 to 2.5 lies somewhere between 7 and 10.
    const std::pair<long long, double> cases[] = {{101, 4}, {100, 3}, {50, 3}, {49, 2.5}, {10, 2.5},
                                                  {7, 2},   {5, 2},   {4, 1.5}, {2, 1.5}, {1, 1.2}};
    for (const auto& [damage, size] : cases) EXPECT_DOUBLE_EQ(attack_bullet_size(damage), size) << damage;
}

TEST_F(FlightTest, AThrowFliesItsPictureAndFinishesOnArrival) {
    bool done = false;
    // The pointers are passed as parameters because a coroutine copies its parameters into its own
    // frame, while captures would stay in the lambda object. The flag they point to has to outlive
    // the flight.
    const auto flight = [](Animator* a, bool* finished) -> engine::Task<> {
        co_await a->trigger_animation(Vec2{100, 800}, Vec2{500, 600});
        *finished = true;
    };
    animator->start(flight(animator, &done));
    ASSERT_EQ(animator->projectiles_in_flight(), 1u);
    EXPECT_EQ(animator->find_as<Projectile>("Projectile")->picture(), "Trigger");
    // The whole throw lasts 0.4 s at speed 1, so it is still under way at 0.25 s and over by 0.45
    // s.
    advance(0.25);
    EXPECT_FALSE(done);
    advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(animator->projectiles_in_flight(), 0u);
}

TEST_F(FlightTest, AtTheHighestSpeedNothingFlies) {
    presentation->speed.set(Presentation::kSkipFlights);
    int done = 0;
    const auto flights = [](Animator* a, int* finished) -> engine::Task<> {
        co_await a->buff_animation(Vec2{100, 800}, Vec2{500, 600});
        ++*finished;
        co_await a->attack_animation(Vec2{100, 800}, Vec2{500, 600}, 30);
        ++*finished;
    };
    animator->start(flights(animator, &done));
    EXPECT_EQ(animator->projectiles_in_flight(), 0u);
    // A frame for the throw; the bullet is gone at its first tick.
    advance(kFrame);
    // At least one, not exactly one, because the bullet may also finish within the first frame.
    // After the second frame both must be done, and one more leaves the animator without children.
    EXPECT_GE(done, 1);
    advance(kFrame);
    EXPECT_EQ(done, 2);
    advance(kFrame);
    EXPECT_TRUE(animator->children().empty());
}

TEST_F(FlightTest, ABulletFollowsItsCurveWithATrailAndTheAnimationSpeed) {
    for (const double speed : {1.0, 2.0}) {
        presentation->speed.set(speed);
        bool done = false;
        const auto shot = [](Animator* a, bool* finished) -> engine::Task<> {
            co_await a->attack_animation(Vec2{1000, 200}, Vec2{200, 80}, 7);
            *finished = true;
        };
        animator->start(shot(animator, &done));
        auto* bullet = animator->find_as<Bullet>("Bullet");
        auto* trail = animator->find_as<Trail>("Trail");
        ASSERT_TRUE(bullet && trail);
        // An attack of 7: size 2, trail 30 wide; the target lies above, so the curve bends up from
        // the start's side.
        EXPECT_DOUBLE_EQ(bullet->size(), 2.0);
        EXPECT_FLOAT_EQ(trail->width(), 30.0f);
        EXPECT_NEAR(bullet->control().x, 1000, 100);
        EXPECT_NEAR(bullet->control().y, 80 - 400, 100);
        // The speed factor starts at 1.5 and falls to 1: about 0.25 s at speed 1.
        const double flight = 0.3 / speed;
        advance(flight * 0.6);
        EXPECT_FALSE(done);
        EXPECT_GT(trail->points().size(), 3u);
        // The newest point is at the front of the trail, so it matches the bullet's present
        // position.
        EXPECT_EQ(trail->points().front(), bullet->position());
        advance(flight * 0.5);
        EXPECT_TRUE(done);
        EXPECT_FALSE(bullet->visible());
        advance(0.5);
        EXPECT_TRUE(animator->children().empty());
    }
}

TEST_F(FlightTest, TrailsKeepTheirLastFifteenPointsAndInfectedBulletsAreGreen) {
    // The slow speed stretches the flight to about a third of a second, so the bullet is still in
    // the air at 0.3 s. By then 18 frames have passed, more than the 15 points a trail keeps, so
    // the limit has taken effect.
    presentation->speed.set(0.75);
    const auto shot = [](Animator* a) -> engine::Task<> { co_await a->shoot_bullet(Vec2{0, 900}, Vec2{900, 900}, 2.0, true); };
    animator->start(shot(animator));
    advance(0.3);
    auto* bullet = animator->find_as<Bullet>("Bullet");
    auto* trail = animator->find_as<Trail>("Trail");
    ASSERT_TRUE(bullet && trail);
    EXPECT_EQ(trail->points().size(), Trail::kDefaultLength);
    EXPECT_EQ(bullet->tint(), *engine::Color::from_hex("#00d26a"));
}

TEST_F(FlightTest, HitNumbersRiseAndFadeOnTheirOwnTime) {
    presentation->speed.set(5.0);
    HitNumbers& numbers = row->hit_numbers();
    engine::LabelNode* normal = numbers.display_number(7, Vec2{500, 300});
    engine::LabelNode* blocked = numbers.display_number(0, Vec2{500, 300}, true);
    ASSERT_TRUE(normal && blocked);
    EXPECT_EQ(normal->text(), "7");
    EXPECT_EQ(blocked->colour(), *engine::Color::from_hex(HitNumbers::kBlockedColour));
    EXPECT_NE(normal->colour(), blocked->colour());
    // Beside the enemy, on one side or the other.
    const Vec2 at = normal->parent()->position();
    EXPECT_NEAR(std::abs(at.x - 500), 30, 8);
    EXPECT_NEAR(at.y, 220, 8);
    advance(0.25);
    EXPECT_NEAR(normal->position().y, -HitNumbers::kRise, 1);
    EXPECT_EQ(numbers.children().size(), 2u);
    advance(0.55);
    EXPECT_TRUE(numbers.children().empty());

    presentation->options.hit_numbers = false;
    // With the option off no label is made and the result is null, so callers must not use it
    // unchecked.
    EXPECT_EQ(numbers.display_number(5, Vec2{}), nullptr);
}

TEST(HitNumberScale, GrowsWithTheValueTowardTwo) {
    EXPECT_FLOAT_EQ(HitNumbers::scale_for(0), 1.0f);
    EXPECT_FLOAT_EQ(HitNumbers::scale_for(100), 1.5f);
    EXPECT_NEAR(HitNumbers::scale_for(1000000), 2.0f, 1e-3);
}

}  // namespace
