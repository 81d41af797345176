/*
 * Puts real rules-side enemies into a holder and checks what the row view makes of the cues they
 * record. The tests share one loop: change the rules, call play_recorded() to hand over and clear
 * the cues, then advance() through simulated frames of 1/60 s. Checks straight after
 * play_recorded() see how an animation begins, and checks after advance() see how far it has got.
 * Where a moment is hard to reach through the rules, a test builds the cue by hand and starts it
 * on the row itself.
 */
#include "view/enemies/enemy_row_view.hpp"

#include <gtest/gtest.h>

#include <numbers>

#include "rules/enemies/enemy.hpp"
#include "tests/view/enemies/enemy_scene.hpp"

using namespace tierfall;
using namespace tierfall::view;
using tierfall::testing::fill_row;
using tierfall::testing::give;
using engine::Vec2;

namespace {

using EnemyRowViewTest = view::testing::EnemyScene;

// The walk starts to the right of the places, so x falls toward the place while alpha climbs to 1.
// The arrivals run one after another, so the wait grows with their number: three enemies, three
// times kMoveSeconds. After it the positions must be equal, not merely near.
TEST_F(EnemyRowViewTest, ArrivalsWalkInFromTheSpawnPointToTheirPlaces) {
    const auto enemies = fill_row(holder, {"Ant", "Spider", "T-Rex"}, 12);
    play_recorded();
    // Each arrival is waited for before the next.
    ASSERT_EQ(row->figure_count(), 1u);
    EnemyFigure& front = figure_of(enemies[0]);
    EXPECT_TRUE(front.visible());
    EXPECT_EQ(front.kind(), "Ant");
    // Still on the way, and fading in.
    advance(0.1);
    EXPECT_GT(front.position().x, row->layout().places[0].x);
    EXPECT_LT(front.modulate().a, 1.0f);
    advance(3 * EnemyRowView::kMoveSeconds);
    ASSERT_EQ(row->figure_count(), 3u);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EnemyFigure& figure = figure_of(enemies[i]);
        EXPECT_EQ(figure.position(), row->layout().places[i]) << i;
        EXPECT_FLOAT_EQ(figure.modulate().a, 1.0f);
        EXPECT_EQ(figure.health_label().text(), "12");
    }
    EXPECT_EQ(figure_of(enemies[2]).kind(), "T-Rex");
}

// The first checks need no frame after the cues are played: the clips have started and the label
// already reads 20 - 7 = 13.
TEST_F(EnemyRowViewTest, AHitShowsItsNumberPunchesTheFigureAndShakesTheCamera) {
    const auto enemies = fill_row(holder, {"Ant"}, 20);
    play_recorded();
    advance(0.6);
    holder.damage(*enemies[0], 7, nullptr);
    play_recorded();
    EnemyFigure& figure = figure_of(enemies[0]);
    EXPECT_EQ(figure.player().current(), "Hit");
    EXPECT_EQ(figure.health_label().text(), "13");
    EXPECT_EQ(figure.health_player().current(), "Change");
    ASSERT_EQ(row->hit_numbers().children().size(), 1u);
    EXPECT_TRUE(camera->shaking());
    EXPECT_DOUBLE_EQ(camera->strength(), 2.0);
    // The shake moves the world node that holds the row, and it needs frames to pass before there
    // is an offset to see. Afterwards the world must be back at exactly zero, or the whole row
    // would stay shifted after a hit.
    advance(kFrame * 2);
    EXPECT_NE(world->position(), Vec2{});
    // Once the hit is over the figure idles again and the world rests where it was.
    advance(0.4);
    EXPECT_EQ(figure.player().current(), "Idle");
    EXPECT_EQ(world->position(), Vec2{});
    advance(0.5);
    EXPECT_TRUE(row->hit_numbers().children().empty());
}

TEST_F(EnemyRowViewTest, OptionsAndSpeedKeepTheCameraStillAndTheFlashesCalm) {
    struct Case {
        bool shake;
        bool flash;
        double speed;
        bool shakes;
        const char* hit_clip;
    };
    // Each row changes one thing. Turning shake off stops only the shake, and turning flash off
    // only swaps the clip. Speed stops the shake as well, somewhere above 2.0: the third case
    // still shakes at 2.0, the last does not at 3.0 although its option is on.
    const Case cases[] = {
        {true, true, 1.0, true, "Hit"},
        {false, true, 1.0, false, "Hit"},
        {true, false, 2.0, true, "Hit_noflash"},
        {true, true, 3.0, false, "Hit"},
    };
    for (const Case& c : cases) {
        presentation->options.screen_shake = c.shake;
        presentation->options.screen_flash = c.flash;
        presentation->speed.set(c.speed);
        const auto enemies = fill_row(holder, {"Ant"}, 20);
        play_recorded();
        advance(0.6);
        holder.damage(*enemies[0], 3, nullptr);
        play_recorded();
        EXPECT_EQ(camera->shaking(), c.shakes) << c.shake << c.speed;
        EXPECT_EQ(figure_of(enemies[0]).player().current(), c.hit_clip);
        // All cases use the same camera and row, so the shake and the hit must run out before the
        // next case. The enemy is then taken out of the holder, and clearing the recording keeps
        // leftover cues out of the next play_recorded().
        advance(1.0);
        holder.remove_enemy(enemies[0]);
        holder.death_check();
        run.recording.clear();
    }
}

TEST_F(EnemyRowViewTest, AFlashShowsTheSheetOnlyWithScreenFlashOn) {
    for (const bool flash : {true, false}) {
        presentation->options.screen_flash = flash;
        // The cue is made by hand and needs no enemy. The sheet has one frame to appear, and after
        // a further second it must be hidden whatever the option says.
        row->start(row->play(Cue{CameraFlashCue{false}, true}));
        advance(kFrame);
        EXPECT_EQ(camera->find("Sheet")->visible(), flash);
        advance(1.0);
        EXPECT_FALSE(camera->find("Sheet")->visible());
    }
}

TEST_F(EnemyRowViewTest, ReadyFollowsAHitAndDeathHidesTheFigureUntilItIsFreed) {
    const auto enemies = fill_row(holder, {"Ant"}, 5);
    play_recorded();
    advance(0.6);
    EnemyFigure& figure = figure_of(enemies[0]);
    holder.damage(*enemies[0], 1, nullptr);
    enemies[0]->ready(true);
    play_recorded();
    // The hit goes on; the ready mark comes when it ends.
    EXPECT_EQ(figure.player().current(), "Hit");
    advance(0.35);
    EXPECT_EQ(figure.player().current(), "Ready");
    EXPECT_TRUE(figure.ready_mark_visible());

    // One damage left 4 health, so 10 more gives -6. The label shows the value below zero and does
    // not stop at 0.
    holder.damage(*enemies[0], 10, nullptr);
    holder.death_check();
    play_recorded();
    EXPECT_EQ(figure.health_label().text(), "-6");
    advance(0.3);
    EXPECT_EQ(figure.player().current(), "Die");
    advance(0.5);
    EXPECT_FALSE(figure.visible());
    EXPECT_FALSE(figure.ready_mark_visible());
    // The end of the enemy turn frees the dead: the figure goes.
    row->start(row->play(Cue{EnemyFreedCue{Handle<Enemy>(enemies[0])}, false}));
    // Death only hides the figure, which still belongs to the row until the freed cue comes. The
    // frame is needed because advance() ends each step with free_queued(), where nodes waiting to
    // be freed go.
    advance(kFrame);
    EXPECT_EQ(row->figure_count(), 0u);
}

TEST_F(EnemyRowViewTest, AnEnemyFreedWhileItDiesGoesWhenItsDeathHasPlayed) {
    const auto enemies = fill_row(holder, {"Ant", "Ant"}, 5);
    play_recorded();
    advance(0.6);
    // A handle, not a reference, because the figure is destroyed during the test. The handle
    // turning false at the end is the proof that the node has gone.
    const Handle<EnemyFigure> dying = figure_of(enemies[1]).handle<EnemyFigure>();
    // Killed at the turn's end with nothing waited after: its death and its freeing come together.
    holder.damage(*enemies[1], 10, nullptr);
    holder.death_check();
    std::vector<Cue> cues = run.recording.cues();
    run.recording.clear();
    // With no cue waited for, the freed cue is reached while the death clip still plays. The row
    // then stops counting the figure at once, so figure_count() is 1, but the node must stay
    // visible until the clip is over.
    for (Cue& cue : cues) cue.wait = false;
    cues.push_back(Cue{EnemyFreedCue{Handle<Enemy>(enemies[1])}, false});
    row->start(row->play_cues(std::move(cues)));
    advance(0.1);
    EXPECT_EQ(row->figure_count(), 1u);
    ASSERT_TRUE(dying) << "still dying on screen";
    EXPECT_EQ(dying->player().current(), "Die");
    EXPECT_TRUE(dying->visible());
    advance(1.0);
    EXPECT_FALSE(dying);
}

TEST_F(EnemyRowViewTest, AFullRowSendsItsFrontEnemyAwayWithABulletAtTheHearts) {
    const auto enemies = fill_row(holder, {"Ant", "Ant", "Ant", "Ant"}, 5);
    play_recorded();
    advance(0.6);
    SpawnOptions options;
    options.custom_health = 5;
    options.abilities = false;
    // Four enemies fill the row, so the fifth pushes out the one at index 0. The rest move down
    // one place, enemies[1] from place 1 to place 0, which leaves place 3 for the newcomer. The
    // front figure ends at runaway_x, fully transparent, and can still be looked up.
    const auto newcomer = holder.spawn_enemy("Spider", options);
    play_recorded();
    EnemyFigure& front = figure_of(enemies[0]);
    EXPECT_EQ(front.player().current(), "Attack");
    advance(0.5);
    EXPECT_EQ(animator->bullets_in_flight(), 1u);
    advance(2.5);
    EXPECT_FLOAT_EQ(front.position().x, row->layout().runaway_x);
    EXPECT_FLOAT_EQ(front.modulate().a, 0.0f);
    // The others closed up and the newcomer took the last place.
    EXPECT_EQ(figure_of(enemies[1]).position(), row->layout().places[0]);
    EXPECT_EQ(figure_of(newcomer).position(), row->layout().places[3]);
    EXPECT_EQ(animator->bullets_in_flight(), 0u);
}

TEST_F(EnemyRowViewTest, AbilityIconsStandCentredWithTheLastLeftmost) {
    const auto enemies = fill_row(holder, {"Ant"}, 5);
    play_recorded();
    advance(0.6);
    for (const char* name : {"Scarf", "TopHat", "Vest"}) give(*enemies[0], name, {ENEMY_TAG_TYPES::damage});
    enemies[0]->_abilities[1]->set_power(3);
    enemies[0]->show_abilities();
    play_recorded();
    auto shown = figure_of(enemies[0]).shown_abilities();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].name, "Vest");
    // Icons are spread evenly around x = 0. Three stand 30 apart at -30, 0 and 30; five stand 20
    // apart, from -40 to 40. The list runs from left to right, so the ability given last comes
    // first.
    EXPECT_FLOAT_EQ(shown[0].x, -30);
    EXPECT_EQ(shown[1].name, "TopHat");
    EXPECT_EQ(shown[1].power, 3);
    EXPECT_FLOAT_EQ(shown[2].x, 30);

    for (const char* name : {"Helmet", "Pill"}) give(*enemies[0], name, {ENEMY_TAG_TYPES::damage});
    enemies[0]->show_abilities();
    play_recorded();
    advance(kFrame);
    shown = figure_of(enemies[0]).shown_abilities();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_FLOAT_EQ(shown[0].x, -40);
    EXPECT_FLOAT_EQ(shown[1].x - shown[0].x, 20);
}

TEST_F(EnemyRowViewTest, APolarityIconTurnsOverAtAnEvenPaceWhenItFlips) {
    const auto enemies = fill_row(holder, {"Ninja"}, 5);
    play_recorded();
    advance(0.6);
    enemies[0]->add_ability("Polarity");
    play_recorded();
    // Fetches the icons afresh on each call, since every turn changes them. An empty list gives a
    // default value, so the test reports a failure and does not call front() on an empty vector.
    const auto shown = [&] {
        const auto icons = figure_of(enemies[0]).shown_abilities();
        EXPECT_EQ(icons.size(), 1u);
        return icons.empty() ? EnemyFigure::ShownAbility{} : icons.front();
    };
    EXPECT_EQ(shown().name, "Polarity");
    EXPECT_FLOAT_EQ(shown().rotation, 0.0f);

    // Odd to even: the north pole, turned over half a circle in 0.3 s.
    enemies[0]->turn_end();
    play_recorded();
    advance(EnemyFigure::kAbilityTurnSeconds / 2);
    EXPECT_EQ(shown().name, "NorthPolarity");
    // A half circle in 0.3 s is about 0.17 radians a frame, so the tolerance of 0.2 allows for
    // being one frame off. The name has already changed by the middle of the turn.
    EXPECT_NEAR(shown().rotation, std::numbers::pi / 2, 0.2);
    advance(EnemyFigure::kAbilityTurnSeconds);
    EXPECT_FLOAT_EQ(shown().rotation, std::numbers::pi_v<float>);

    // And back.
    enemies[0]->turn_end();
    play_recorded();
    advance(2 * EnemyFigure::kAbilityTurnSeconds);
    EXPECT_EQ(shown().name, "Polarity");
    EXPECT_FLOAT_EQ(shown().rotation, 0.0f);
}

TEST_F(EnemyRowViewTest, ARestoredRowStandsAtItsPlacesAtOnce) {
    const auto enemies = fill_row(holder, {"Ant", "Spider"}, 5);
    const auto saves = holder.save_enemies();
    tierfall::testing::FakeEnemyRun other_run;
    EnemiesHolder restored(other_run);
    restored.load_enemies(saves);
    // Drops the arrivals recorded by the first holder, so only the restored holder's cues reach
    // the row. No frame is advanced before the checks: restored enemies have to stand in place
    // without walking in.
    run.recording.clear();
    std::vector<Cue> cues = other_run.recording.cues();
    row->start(row->play_cues(cues));
    const auto& places = restored.places();
    EXPECT_EQ(figure_of(places[0]).position(), row->layout().places[0]);
    EXPECT_EQ(figure_of(places[1]).kind(), "Spider");
    EXPECT_TRUE(figure_of(places[1]).visible());
    EXPECT_EQ(row->enemy_at(row->layout().places[1]), Handle<Enemy>(places[1]));
}

}  // namespace
