// The attack each basic token and plain attacker makes from its hook, plain and upgraded: the
// event it queues (damage, targets, strikes, source, infection) and what that does to a row of
// four enemies.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/test_enemy_row.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// Runs a table of cases through one test: each row names a kind, an edition and a hook, and states
// the attack expected from it. The test sets the piece on a fresh board, calls the hook directly
// and picks the attacks out of what was queued. It first checks the fields of that event, then
// hands the same event to a row of enemies and checks what each one took. A row therefore has to
// agree with itself: damage, targets and strikes on one side must give the harm on the other.
enum class Hook { appear, created, destroy };

// Gives the word used in the failure trace. The switch returns for each enumerator, so the empty
// string after it is reached only by a value outside the enum; a new hook needs a case here, in
// source_of and in the test's own switch.
const char* hook_name(Hook hook) {
    switch (hook) {
        case Hook::appear:
            return "appear";
        case Hook::created:
            return "created";
        case Hook::destroy:
            return "destroyed";
    }
    return "";
}

// A thousand times the largest hit in the table, the 1'000'000 of the upgraded Crossbones, so no
// row comes near to using up an enemy's health.
constexpr Stat kHealth = 1'000'000'000;

// The defaults describe the commonest attack: a plain piece that appears and strikes the first
// enemy once for 1. A row writes only what differs, but a field left out is still checked against
// its default. Rows use designated initializers, which must follow the order of declaration, so
// moving a field here breaks the rows that name it.
struct AttackCase {
    // The one field without a default. It must be set in each row, because describe builds a
    // std::string from it and that may not be given a null pointer.
    const char* kind;
    bool upgraded = false;
    // Chooses both the call the test makes and, through source_of, the source type the attack must
    // carry.
    Hook hook = Hook::appear;
    // Expected attack; `damage` < 0: the hook queues no attack at all.
    Stat damage = 1;
    // Compared with the event's places as they stand, order included. Negative entries are not
    // positions counted from zero: in this table -2 lands on the last enemy of the row, and -1
    // draws an enemy for each strike.
    std::vector<int> targets = {0};
    // The quantity of the single attack event. Where the targets are fixed, each one takes damage
    // times strikes: the upgraded Six has 5 damage and 4 strikes, so all four enemies take 20.
    int strikes = 1;
    // Checked against the event's payload, and also decides which of the enemy's two counters is
    // compared with `taken`.
    bool infects = false;
    // What each of the four enemies takes (damage, or infection for an infecting kind). For a
    // kind that draws a random enemy per strike only the total is fixed.
    std::vector<Stat> taken = {};
    // Read only when `taken` is empty. It is damage times strikes over the whole row of enemies:
    // the upgraded Four strikes 5 times for 3, so 15 in all.
    Stat random_total = 0;
    // Sizes both the run the piece sees and the row that takes the attack. A filled `taken` needs
    // exactly this many entries.
    int enemies = 4;
};

// Maps the hook to the source its attack must name, so that an attack queued from the wrong hook
// fails even if its numbers are right. The return after the switch serves only a value outside the
// enum.
SOURCE_TYPES source_of(Hook hook) {
    switch (hook) {
        case Hook::appear:
            return SOURCE_TYPES::appear;
        case Hook::created:
            return SOURCE_TYPES::create;
        case Hook::destroy:
            return SOURCE_TYPES::destroyed;
    }
    return SOURCE_TYPES::appear;
}

// Builds a label such as "Microphone (upgraded) on created". The number of enemies is not in it,
// so the two plain FireExtinguisher rows for appearing, with four enemies and with one, share a
// label.
std::string describe(const AttackCase& c) {
    return std::string(c.kind) + (c.upgraded ? " (upgraded)" : "") + " on " + hook_name(c.hook);
}

// Every place in the usual row of four, in ascending order as the comparison needs. It must stay
// above kCases: both are initialized at run time in order of definition, and the rows copy this
// vector.
const std::vector<int> kAll = {0, 1, 2, 3};

// Zero and negative damage mean different things here. A row with 0, such as the plain CryptoCoin,
// still demands one queued attack that carries 0; a row with -1 demands that no attack is queued,
// and its targets, strikes and `taken` are then not looked at.
const AttackCase kCases[] = {
    // The basic tokens.
    {.kind = "One", .taken = {1, 0, 0, 0}},
    {.kind = "One", .upgraded = true, .damage = 2, .strikes = 2, .taken = {4, 0, 0, 0}},
    {.kind = "Two", .taken = {1, 0, 0, 0}},
    {.kind = "Two", .upgraded = true, .damage = 5, .targets = {-2}, .taken = {0, 0, 0, 5}},
    {.kind = "Three", .taken = {1, 0, 0, 0}},
    {.kind = "Three", .upgraded = true, .damage = 5, .targets = kAll, .taken = {5, 5, 5, 5}},
    {.kind = "Four", .taken = {1, 0, 0, 0}},
    {.kind = "Four", .upgraded = true, .damage = 3, .targets = {-1}, .strikes = 5, .random_total = 15},
    {.kind = "Five", .taken = {1, 0, 0, 0}},
    {.kind = "Five", .upgraded = true, .damage = 30, .targets = {0, 1}, .taken = {30, 30, 0, 0}},
    {.kind = "Six", .taken = {1, 0, 0, 0}},
    {.kind = "Six", .upgraded = true, .damage = 5, .targets = kAll, .strikes = 4, .taken = {20, 20, 20, 20}},
    {.kind = "Seven", .taken = {1, 0, 0, 0}},
    {.kind = "Seven", .upgraded = true, .damage = 104, .taken = {104, 0, 0, 0}},
    {.kind = "Eight", .taken = {1, 0, 0, 0}},
    {.kind = "Eight", .upgraded = true, .damage = 10, .taken = {10, 0, 0, 0}},
    // Plain attackers.
    {.kind = "Bell", .strikes = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Bell", .upgraded = true, .strikes = 6, .taken = {6, 0, 0, 0}},
    {.kind = "Blood", .damage = 3, .infects = true, .taken = {3, 0, 0, 0}},
    {.kind = "Blood", .upgraded = true, .damage = 6, .infects = true, .taken = {6, 0, 0, 0}},
    {.kind = "Cactus", .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "Cactus", .upgraded = true, .damage = 2, .targets = kAll, .taken = {2, 2, 2, 2}},
    {.kind = "Cat", .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "Cat", .upgraded = true, .targets = kAll, .strikes = 2, .taken = {2, 2, 2, 2}},
    {.kind = "FireExtinguisher", .damage = 4, .targets = {-1}, .strikes = 5, .random_total = 20},
    {.kind = "FireExtinguisher", .upgraded = true, .damage = 4, .targets = {-1}, .strikes = 10, .random_total = 40},
    {.kind = "FireExtinguisher", .hook = Hook::destroy, .damage = 4, .targets = {-1}, .strikes = 5, .random_total = 20},
    // With one enemy in the row, every hit strikes it.
    {.kind = "FireExtinguisher", .damage = 4, .targets = {-1}, .strikes = 5, .taken = {20}, .enemies = 1},
    {.kind = "Fly", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Fly", .upgraded = true, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Hammer", .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Hammer", .upgraded = true, .damage = 6, .taken = {6, 0, 0, 0}},
    {.kind = "Headphones", .damage = 2, .targets = {0, 1}, .taken = {2, 2, 0, 0}},
    {.kind = "Headphones", .upgraded = true, .damage = 4, .targets = {0, 1}, .taken = {4, 4, 0, 0}},
    {.kind = "LightBulb", .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "LightBulb", .upgraded = true, .damage = 8, .taken = {8, 0, 0, 0}},
    {.kind = "Microphone", .hook = Hook::created, .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Microphone", .upgraded = true, .hook = Hook::created, .damage = 3, .taken = {3, 0, 0, 0}},
    // Placed by the player, it only appears: no attack.
    {.kind = "Microphone", .damage = -1},
    {.kind = "Mindblown", .taken = {1, 0, 0, 0}},
    {.kind = "Mindblown", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "PoisonPellet", .targets = {-2}, .infects = true, .taken = {0, 0, 0, 1}},
    {.kind = "PoisonPellet", .upgraded = true, .damage = 2, .targets = {-2}, .infects = true, .taken = {0, 0, 0, 2}},
    {.kind = "Prawn", .taken = {1, 0, 0, 0}},
    {.kind = "Prawn", .upgraded = true, .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Bike", .strikes = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Bike", .upgraded = true, .strikes = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Crossbones", .damage = 100, .taken = {100, 0, 0, 0}},
    {.kind = "Crossbones", .upgraded = true, .damage = 1'000'000, .taken = {1'000'000, 0, 0, 0}},
    {.kind = "Sword", .damage = 5, .taken = {5, 0, 0, 0}},
    {.kind = "Sword", .upgraded = true, .damage = 10, .taken = {10, 0, 0, 0}},
    {.kind = "Stethoscope", .damage = 7, .taken = {7, 0, 0, 0}},
    {.kind = "Stethoscope", .upgraded = true, .damage = 14, .taken = {14, 0, 0, 0}},
    {.kind = "Syringe", .targets = kAll, .infects = true, .taken = {1, 1, 1, 1}},
    {.kind = "Syringe", .upgraded = true, .damage = 2, .targets = kAll, .infects = true, .taken = {2, 2, 2, 2}},
    // Its destruction strengthens the kind instead of attacking.
    {.kind = "Syringe", .hook = Hook::destroy, .damage = -1},
    {.kind = "Telephone", .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "Telephone", .upgraded = true, .targets = kAll, .strikes = 2, .taken = {2, 2, 2, 2}},
    // It rings only into a full row.
    {.kind = "Telephone", .damage = -1, .enemies = 3},
    {.kind = "Tape", .damage = 25, .taken = {25, 0, 0, 0}},
    {.kind = "Tape", .upgraded = true, .damage = 50, .taken = {50, 0, 0, 0}},
    {.kind = "Tape", .hook = Hook::destroy, .damage = 25, .taken = {25, 0, 0, 0}},
    {.kind = "Trumpet", .taken = {1, 0, 0, 0}},
    {.kind = "Trumpet", .upgraded = true, .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Vampire", .damage = 10, .taken = {10, 0, 0, 0}},
    {.kind = "Vampire", .upgraded = true, .damage = 20, .taken = {20, 0, 0, 0}},
    // Alone it has nothing to borrow: an attack of 0, which hits nobody.
    {.kind = "WaterGun", .damage = 0, .taken = {0, 0, 0, 0}},
    {.kind = "WaterGun", .upgraded = true, .damage = 0, .taken = {0, 0, 0, 0}},
    {.kind = "Storm", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Storm", .upgraded = true, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Yoyo", .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Yoyo", .upgraded = true, .damage = 8, .taken = {8, 0, 0, 0}},
    {.kind = "Trident", .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "Trident", .upgraded = true, .targets = kAll, .strikes = 2, .taken = {2, 2, 2, 2}},
    {.kind = "Volleyball", .damage = -1},
    {.kind = "Volleyball", .hook = Hook::destroy, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Volleyball", .upgraded = true, .hook = Hook::destroy, .damage = 8, .taken = {8, 0, 0, 0}},
    {.kind = "Zombie", .damage = -1},
    {.kind = "Zombie", .hook = Hook::destroy, .damage = 8, .taken = {8, 0, 0, 0}},
    {.kind = "Zombie", .upgraded = true, .hook = Hook::destroy, .damage = 16, .taken = {16, 0, 0, 0}},
    {.kind = "T-Rex", .damage = 16, .taken = {16, 0, 0, 0}},
    {.kind = "T-Rex", .upgraded = true, .damage = 32, .taken = {32, 0, 0, 0}},
    // Attackers with side effects: their attack, with nothing around them.
    {.kind = "Ant", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Ant", .upgraded = true, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Basketball", .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Basketball", .upgraded = true, .damage = 8, .taken = {8, 0, 0, 0}},
    // Coffee brews instead of attacking when it appears; it attacks when destroyed.
    {.kind = "Coffee", .damage = -1},
    {.kind = "Coffee", .hook = Hook::destroy, .damage = 1, .taken = {1, 0, 0, 0}},
    {.kind = "Coffee", .upgraded = true, .hook = Hook::destroy, .damage = 2, .taken = {2, 0, 0, 0}},
    // The Goat attacks from its callback, after its Strawberry.
    {.kind = "Goat", .damage = -1},
    {.kind = "Key", .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Key", .upgraded = true, .damage = 6, .taken = {6, 0, 0, 0}},
    {.kind = "Newspaper", .damage = 8, .taken = {8, 0, 0, 0}},
    {.kind = "Newspaper", .upgraded = true, .damage = 16, .taken = {16, 0, 0, 0}},
    {.kind = "OldKey", .damage = 10, .taken = {10, 0, 0, 0}},
    {.kind = "OldKey", .upgraded = true, .damage = 20, .taken = {20, 0, 0, 0}},
    {.kind = "Piranha", .taken = {1, 0, 0, 0}},
    {.kind = "Piranha", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Piranha", .hook = Hook::destroy, .damage = -1},
    {.kind = "Bow", .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "Bow", .upgraded = true, .damage = 2, .targets = kAll, .taken = {2, 2, 2, 2}},
    {.kind = "Crutches", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Crutches", .upgraded = true, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "CryptoCoin", .damage = 0, .taken = {0, 0, 0, 0}},
    {.kind = "CryptoCoin", .upgraded = true, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Dice", .taken = {1, 0, 0, 0}},
    {.kind = "Dice", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "MotorChair", .damage = 5, .taken = {5, 0, 0, 0}},
    {.kind = "MotorChair", .upgraded = true, .damage = 10, .taken = {10, 0, 0, 0}},
    // Feeds the spawner; it never attacks.
    {.kind = "LifeBuoy", .damage = -1},
    {.kind = "RoboticArm", .taken = {1, 0, 0, 0}},
    {.kind = "RoboticArm", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Skeleton", .taken = {1, 0, 0, 0}},
    {.kind = "Skeleton", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Skull", .damage = -1},
    {.kind = "Skull", .hook = Hook::destroy, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Skull", .upgraded = true, .hook = Hook::destroy, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Skunk", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Slots", .damage = 7, .taken = {7, 0, 0, 0}},
    {.kind = "Slots", .upgraded = true, .damage = 14, .taken = {14, 0, 0, 0}},
    {.kind = "Slots", .hook = Hook::destroy, .damage = 7, .taken = {7, 0, 0, 0}},
    {.kind = "Ram", .taken = {1, 0, 0, 0}},
    {.kind = "Ram", .upgraded = true, .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Saxophone", .targets = {0, 1}, .taken = {1, 1, 0, 0}},
    {.kind = "Saxophone", .upgraded = true, .damage = 2, .targets = {0, 1}, .taken = {2, 2, 0, 0}},
    {.kind = "Scooter", .targets = {0, 1, 2}, .taken = {1, 1, 1, 0}},
    {.kind = "Scooter", .upgraded = true, .targets = {0, 1, 2}, .strikes = 2, .taken = {2, 2, 2, 0}},
    {.kind = "Beetle", .damage = 2, .taken = {2, 0, 0, 0}},
    {.kind = "Beetle", .upgraded = true, .hook = Hook::destroy, .damage = 4, .taken = {4, 0, 0, 0}},
    {.kind = "Balloon", .hook = Hook::destroy, .damage = 3, .taken = {3, 0, 0, 0}},
    {.kind = "Balloon", .upgraded = true, .hook = Hook::destroy, .damage = 5, .taken = {5, 0, 0, 0}},
    {.kind = "OilDrum", .hook = Hook::destroy, .targets = kAll, .taken = {1, 1, 1, 1}},
    {.kind = "OilDrum", .upgraded = true, .hook = Hook::destroy, .damage = 3, .targets = kAll, .taken = {3, 3, 3, 3}},
    // With no Tea on the board and no strikes of its own, a destroyed Teapot attacks no times.
    {.kind = "Teapot", .hook = Hook::destroy, .damage = -1},
    // Kinds that need a neighbour do nothing at all without one.
    {.kind = "Hole", .damage = -1},
    {.kind = "Demon", .damage = -1},
    {.kind = "BoxingGlove", .damage = -1},
    {.kind = "Rabbit", .damage = -1},
    {.kind = "Mouse", .damage = -1},
    {.kind = "Seal", .damage = -1},
};

// All rows share this one test. A failed EXPECT lets the remaining rows run, while a failed ASSERT
// returns from the test and leaves the later rows untried.
TEST(AttackTable, EachKindAttacksFromItsHookAsItsEditionSays) {
    for (const AttackCase& c : kCases) {
        SCOPED_TRACE(describe(c));
        // A new run for each row, since the queue and the board would otherwise still hold the
        // attacks and pieces of the rows before.
        FakeRun run;
        // Set before the hook runs, because a kind may look at the number of enemies: the
        // Telephone attacks with four and must stay silent with three.
        run.enemies = c.enemies;
        // On a corner, so that a Bike keeps its attack. A destroyed piece has left its cell
        // but still names it.
        std::shared_ptr<Token> piece = run.place({0, 0}, c.kind, 6, c.upgraded);
        switch (c.hook) {
            case Hook::appear:
                piece->appear();
                break;
            case Hook::created:
                piece->created();
                break;
            case Hook::destroy:
                // Index 0 is the cell {0,0}. It is emptied before the hook so that a kind that
                // looks over the board does not meet its own piece; the local shared pointer keeps
                // the piece alive for the call.
                run.cells[0] = nullptr;
                piece->destroy();
                break;
        }

        // Other events are passed over here, so a kind may also buff, create or transform and
        // still match its row. Side effects have tests of their own.
        std::vector<EventPtr> attacks;
        for (const EventPtr& event : run.all_queued())
            if (event->_type == TYPES::attack) attacks.push_back(event);
        // Must come before the code below, which reads the first attack and would have none to
        // read.
        if (c.damage < 0) {
            EXPECT_TRUE(attacks.empty());
            continue;
        }
        // Several strikes or targets still make one event: the upgraded Six hits four enemies four
        // times with a single attack.
        ASSERT_EQ(attacks.size(), 1u);
        const Event& attack = *attacks.front();
        // The event's damage is optional, and an empty optional equals no number. The lone
        // WaterGun must therefore state a damage of 0, not leave it out.
        EXPECT_EQ(attack._damage, c.damage);
        EXPECT_EQ(attack._targets.places(), c.targets);
        EXPECT_EQ(attack._quantity, c.strikes);
        EXPECT_EQ(attack._source_type, source_of(c.hook));
        EXPECT_EQ(attack._payload.is_true(), c.infects);
        // Compares the identity of the piece, so another piece of the same kind would not pass.
        EXPECT_TRUE(attack._source_token.token().same_as(piece.get()));

        // The second half of the check: the event is played against real counters, which shows
        // that its places and strikes mean what the row claims.
        TestEnemyRow row(c.enemies, kHealth);
        row.take(attacks.front());
        // One entry for each enemy, in row order, so that the comparison also shows which enemy
        // was hit.
        std::vector<Stat> taken;
        for (const TestEnemy& enemy : row.everyone())
            taken.push_back(c.infects ? enemy.infected : enemy.taken);
        // An empty `taken` marks a random spread. The plain FireExtinguisher may scatter its 5
        // strikes of 4 in many ways among four enemies, but the sum is 20 each time; with one
        // enemy the spread is fixed and the row can state {20}.
        if (c.taken.empty()) {
            // The Stat{0} start value sets the type of the sum; a plain 0 would add up in int.
            EXPECT_EQ(std::accumulate(taken.begin(), taken.end(), Stat{0}), c.random_total);
        } else {
            EXPECT_EQ(taken, c.taken);
        }
    }
}

}  // namespace
}  // namespace tierfall::token_testing
