// Content by name: one registry per content family, from a name ("T-Rex", "1Up", "GreenBoard")
// to a factory of the behaviour class.
//
// Content files register their classes with a macro written next to each class:
//
//     REGISTER_TOKEN("T-Rex", TRex)
//     REGISTER_PERSISTENT("GreenBoard", GreenBoard)
//
// Registration runs during static initialisation; the registries are function-local statics, so
// it does not matter in which order the content files are initialised. (The rules library is
// linked whole, so no registration is dropped for being unreferenced; see rules/CMakeLists.txt.)
//
// `create` never gives null: an unknown name gives the family's inert object and one console
// line. `find` gives null for an unknown name, for callers that must tell.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/console.hpp"

namespace tierfall {

class TokenAbility;
class EnemyAbility;
class Challenge;

// The families. Each names its base class, a label for console lines and the inert object that
// stands in for an unknown name (defined with the base class).
struct TokenKinds {
    using Base = TokenAbility;
    static constexpr std::string_view label = "token kind";
    static std::shared_ptr<Base> inert();
};
struct PersistentKinds {
    using Base = TokenAbility;
    static constexpr std::string_view label = "persistent";
    static std::shared_ptr<Base> inert();
};
struct DailyKinds {
    using Base = TokenAbility;
    static constexpr std::string_view label = "daily modifier";
    static std::shared_ptr<Base> inert();
};
struct EnemyAbilityKinds {
    using Base = EnemyAbility;
    static constexpr std::string_view label = "enemy ability";
    static std::shared_ptr<Base> inert();
};
struct ChallengeKinds {
    using Base = Challenge;
    static constexpr std::string_view label = "challenge";
    static std::shared_ptr<Base> inert();
};

template <typename Family>
class Registry {
public:
    using Base = typename Family::Base;
    using Factory = std::function<std::shared_ptr<Base>()>;

    static Registry& instance() {
        static Registry registry;
        return registry;
    }

    // Adds a name. A name registered twice keeps its first factory; the second registration is
    // reported and refused (false).
    bool add(std::string_view name, Factory factory) {
        if (name.empty() || !factory) {
            console_line(std::string("Refused an empty ") + std::string(Family::label) +
                         " registration");
            return false;
        }
        auto [it, inserted] = factories_.try_emplace(std::string(name), std::move(factory));
        if (!inserted)
            console_line(std::string(Family::label) + " registered twice: " + std::string(name));
        else
            by_name_.emplace(it->first, &it->second);
        return inserted;
    }

    bool contains(std::string_view name) const { return by_name_.find(name) != by_name_.end(); }

    // A new object of the named class, or null for an unknown name.
    std::shared_ptr<Base> find(std::string_view name) const {
        auto it = by_name_.find(name);
        return it == by_name_.end() ? nullptr : (*it->second)();
    }

    // A new object of the named class; an unknown name gives the inert object and one console
    // line. Never null.
    std::shared_ptr<Base> create(std::string_view name) const {
        if (auto made = find(name)) return made;
        console_line(std::string("Unknown ") + std::string(Family::label) + ": \"" +
                     std::string(name) + "\"");
        return Family::inert();
    }

    // Every registered name, in alphabetical order.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        all.reserve(factories_.size());
        for (const auto& entry : factories_) all.push_back(entry.first);
        return all;
    }

private:
    Registry() = default;
    std::map<std::string, Factory, std::less<>> factories_;
    // The same factories by hashed name, for the look-ups every new piece makes. The names are
    // the map's own keys, which stay where they are.
    std::unordered_map<std::string_view, const Factory*> by_name_;
};

using TokenRegistry = Registry<TokenKinds>;
using PersistentRegistry = Registry<PersistentKinds>;
using DailyRegistry = Registry<DailyKinds>;
using EnemyAbilityRegistry = Registry<EnemyAbilityKinds>;
using ChallengeRegistry = Registry<ChallengeKinds>;

}  // namespace tierfall

#define TIERFALL_REGISTRY_JOIN2(a, b) a##b
#define TIERFALL_REGISTRY_JOIN(a, b) TIERFALL_REGISTRY_JOIN2(a, b)

// Registers `Class` (default-constructible, derived from the family's base) under `name`.
#define TIERFALL_REGISTER(Family, name, Class)                                                     \
    namespace {                                                                                    \
    [[maybe_unused]] const bool TIERFALL_REGISTRY_JOIN(tierfall_registered_, __COUNTER__) =        \
        ::tierfall::Registry<Family>::instance().add(                                              \
            name,                                                                                  \
            []() -> std::shared_ptr<typename Family::Base> { return std::make_shared<Class>(); }); \
    }

#define REGISTER_TOKEN(name, Class) TIERFALL_REGISTER(::tierfall::TokenKinds, name, Class)
#define REGISTER_PERSISTENT(name, Class) TIERFALL_REGISTER(::tierfall::PersistentKinds, name, Class)
#define REGISTER_DAILY(name, Class) TIERFALL_REGISTER(::tierfall::DailyKinds, name, Class)
#define REGISTER_ENEMY_ABILITY(name, Class) \
    TIERFALL_REGISTER(::tierfall::EnemyAbilityKinds, name, Class)
#define REGISTER_CHALLENGE(name, Class) TIERFALL_REGISTER(::tierfall::ChallengeKinds, name, Class)
