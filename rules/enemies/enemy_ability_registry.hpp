// The enemy abilities by name: each ability class registers itself next to its definition,
//
//     REGISTER_ENEMY_ABILITY("Poison", Poison)
//
// and an enemy's ability node makes its object from the name. Registration runs during static
// initialisation into a function-local static, so the order of the files does not matter (the
// rules library is linked whole, see rules/CMakeLists.txt).
//
// `create` never gives null: an unknown name gives an inert ability (no tags, so no hook is ever
// called) and one console line. `find` gives null for an unknown name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

class EnemyAbility;

class EnemyAbilityRegistry {
public:
    using Factory = std::function<std::shared_ptr<EnemyAbility>()>;

    static EnemyAbilityRegistry& instance();

    // Adds a name. A second registration of a name is refused (false) with a console line; the
    // first factory stays.
    bool add(std::string_view name, Factory factory);
    bool contains(std::string_view name) const;
    // A new object of the named class, or null.
    std::shared_ptr<EnemyAbility> find(std::string_view name) const;
    // A new object of the named class, or the inert ability with a console line. Never null.
    std::shared_ptr<EnemyAbility> create(std::string_view name) const;
    // Every registered name, in alphabetical order.
    std::vector<std::string> names() const;

private:
    EnemyAbilityRegistry() = default;
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace tierfall

#define TIERFALL_ENEMY_ABILITY_JOIN2(a, b) a##b
#define TIERFALL_ENEMY_ABILITY_JOIN(a, b) TIERFALL_ENEMY_ABILITY_JOIN2(a, b)

// Registers `Class` (default-constructible, derived from EnemyAbility) under `name`.
#define REGISTER_ENEMY_ABILITY(name, Class)                                                       \
    namespace {                                                                                   \
    [[maybe_unused]] const bool TIERFALL_ENEMY_ABILITY_JOIN(tierfall_enemy_ability_, __COUNTER__) = \
        ::tierfall::EnemyAbilityRegistry::instance().add(                                         \
            name, []() -> std::shared_ptr<::tierfall::EnemyAbility> {                             \
                return std::make_shared<Class>();                                                 \
            });                                                                                   \
    }
