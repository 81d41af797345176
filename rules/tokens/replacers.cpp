// Replacing tokens: when the card of such a kind is about to be replaced in the set (a market
// offer for its tier, or a card change), it changes the incoming token and answers whether it
// did. What it changes on the incoming kind stays when the offer is bought, since the set takes
// over the offer's kind.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool attacks_or_infects(const Token& piece) { return piece.has_tag(T::attack) || piece.has_tag(T::infect); }

// The incoming card enters `steps` tiers below the replaced card (never below tier 1), and the
// card standing there moves up into the replaced card's place. False when its tier stays.
bool send_lower(const Token& card, Token& incoming, Stat steps) {
    const int tier = static_cast<int>(std::max<Stat>(1, sat_sub(card._tier, steps)));
    if (tier == incoming._tier) return false;
    incoming._tier = tier;
    incoming._old_tier = card._tier;
    return true;
}

// An attacking newcomer's kind gains the power in one of its stats for good: its damage
// (Toboggan) or its strikes (Cards).
struct RaiseRow {
    KindDef def;
    Stat TokenAbility::*stat;
};
std::string_view row_name(const RaiseRow& row) { return row.def.name; }

class AttackerRaiser : public KindAbility {
public:
    explicit AttackerRaiser(const RaiseRow& row) : KindAbility(row.def), stat_(row.stat) {}

    bool replace(Token&, Token& incoming) override {
        if (!attacks_or_infects(incoming) || !incoming._token_ability) return false;
        Stat& raised = (*incoming._token_ability).*stat_;
        raised = sat_add(raised, _power);
        return true;
    }

private:
    Stat TokenAbility::*stat_;
};

constexpr RaiseRow kAttackerRaisers[] = {
    {{"Toboggan", {.tags = {T::replace}, .damage = 3, .power = 3, .targets = {-2}},
      {.tags = {T::replace}, .damage = 3, .power = 6, .targets = {-2}}},
     &TokenAbility::_extra_damage},
    {{"Cards", {.tags = {T::replace}, .damage = 3, .power = 1, .targets = {-2}},
      {.tags = {T::replace}, .damage = 3, .power = 2, .targets = {-2}}},
     &TokenAbility::_multistrike},
};
REGISTER_TOKEN_ROWS_AS(kAttackerRaisers, AttackerRaiser)

// An attacking newcomer's kind takes the SkyDiver's damage and strikes, and hits every enemy.
class SkyDiver : public KindAbility {
public:
    static constexpr KindDef kDef{
        "SkyDiver", {.tags = {T::replace, T::attack, T::appear}, .damage = 3, .multistrike = 0, .targets = {0, 1, 2, 3}},
        {.tags = {T::replace, T::attack, T::appear}, .damage = 9, .multistrike = 0, .targets = {0, 1, 2, 3}}};
    SkyDiver() : KindAbility(kDef) {}

    bool replace(Token& card, Token& incoming) override {
        if (!attacks_or_infects(incoming) || !incoming._token_ability) return false;
        TokenAbility& kind = *incoming._token_ability;
        kind._extra_damage = sat_add(kind._extra_damage, get_damage(card));
        kind._multistrike = sat_add(kind._multistrike, get_multistrike(card));
        kind._targets = {0, 1, 2, 3};
        incoming.act_animation();
        return true;
    }
};

// The newcomer's kind cannot be destroyed (upgraded: nor exhausted), wherever it goes.
class SafetyGoggles : public KindAbility {
public:
    static constexpr KindDef kDef{
        "SafetyGoggles", {.tags = {T::replace, T::invincible}, .damage = 3, .power = 3, .targets = {-2}},
        {.tags = {T::replace, T::invincible, T::unexhaustable}, .damage = 3, .power = 3, .targets = {-2}}};
    SafetyGoggles() : KindAbility(kDef) {}

    bool replace(Token& card, Token& incoming) override {
        if (!incoming._token_ability) return false;
        TokenAbility& kind = *incoming._token_ability;
        grant(kind, T::invincible);
        if (_upgraded) grant(kind, T::unexhaustable);
        const std::string attribute = _upgraded ? "ATTRIBUTE_INVINCIBLE_AND_UNEXHAUSTABLE" : "ATTRIBUTE_INVINCIBLE";
        if (std::find(kind._added_text.begin(), kind._added_text.end(), attribute) == kind._added_text.end())
            kind._added_text.push_back(attribute);
        if (RunContext* run = card.run())
            run->records().x_log("LOG_FORMAT_GIVE", run->translate(attribute), card.as_subject(), incoming.as_subject());
        return true;
    }

private:
    // In the tags and in the added tags, so that it survives transformations and saving.
    static void grant(TokenAbility& kind, TAG_TYPES tag) {
        if (!kind.has_tag(tag)) kind._tags.push_back(tag);
        if (!tierfall::has_tag(kind._added_tags, tag)) kind._added_tags.push_back(tag);
    }
};

// The newcomer arrives upgraded; an upgraded SnorkelMask also sends it a tier lower.
class SnorkelMask : public KindAbility {
public:
    static constexpr KindDef kDef{"SnorkelMask",
                                  {.tags = {T::replace}, .damage = 3, .power = 1, .targets = {-2}},
                                  {.tags = {T::replace}, .damage = 3, .power = 3, .targets = {-2}}};
    SnorkelMask() : KindAbility(kDef) {}

    bool replace(Token& card, Token& incoming) override {
        incoming.upgraded(true);
        if (_upgraded) send_lower(card, incoming, 1);
        return true;
    }
};

// The newcomer enters a few tiers lower; the card standing there moves up into this place.
class FloppyDisk : public KindAbility {
public:
    static constexpr KindDef kDef{"FloppyDisk", {.tags = {T::replace}, .power = 2}, {.tags = {T::replace}, .power = 3}};
    FloppyDisk() : KindAbility(kDef) {}

    bool replace(Token& card, Token& incoming) override { return send_lower(card, incoming, _power); }
};

}  // namespace

REGISTER_TOKEN("SkyDiver", SkyDiver)
REGISTER_TOKEN("SafetyGoggles", SafetyGoggles)
REGISTER_TOKEN("SnorkelMask", SnorkelMask)
REGISTER_TOKEN("FloppyDisk", FloppyDisk)

}  // namespace tierfall
