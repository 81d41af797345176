/*
 * Holds the run's tier cards and reference tokens, and carries a change of a card over to the
 * pieces of its tier. The card's token is set up or copied into, the deck icon is cued, then
 * reset_current_tokens changes the spawner's piece at once and queues transform events for the
 * board. A card's Token object is overwritten in place, so code that needs the old kind afterwards
 * must clone it first, as set_card and swap_cards do. References for spawnables and tier 9 sit in
 * two lists, filled after setup, on demand or from a save.
 */
#include "rules/core/cards.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/run_context.hpp"

namespace tierfall {

Cards::Cards(RunContext& run, RandomGenerator& random, const Manifest& manifest,
             TokenFactorySeam& factory, CardsRunSeam& run_seam)
    : run_(run), random_(random), manifest_(manifest), factory_(factory), run_seam_(run_seam) {}

// ---- Setting up --------------------------------------------------------------------------------

void Cards::setup() {
    close_deck();
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier)
        set_card(tier, basic_names[static_cast<std::size_t>(tier - 1)], false, true);
}

void Cards::post_setup(const PackList& played_packs) {
    create_spawnables(played_packs);
    create_tier_9(played_packs);
}

void Cards::create_spawnables(const PackList& played_packs) {
    pack_spawnables = manifest_.get_spawnables(played_packs);
    spawnable_names.assign(base_spawnables.begin(), base_spawnables.end());
    spawnable_names.insert(spawnable_names.end(), pack_spawnables.begin(), pack_spawnables.end());
    const std::vector<std::string> extras = manifest_.get_extras(played_packs);
    spawnable_names.insert(spawnable_names.end(), extras.begin(), extras.end());
    // A name that occurs in two of the groups stays twice in spawnable_names but ends up with one
    // reference, because create_spawnable replaces the one already held.
    for (const std::string& name : spawnable_names) create_spawnable(name);
}

void Cards::create_tier_9(const PackList& played_packs) {
    for (const std::string& name : manifest_.get_highest_tier(played_packs)) create_tier_9_token(name);
}

void Cards::set_pack_spawnables(const PackList& played_packs) {
    pack_spawnables = manifest_.get_spawnables(played_packs);
}

// ---- References and pieces ---------------------------------------------------------------------

std::shared_ptr<Token> Cards::make_reference(std::string_view name, int tier) {
    auto reference = Token::create(&run_);
    reference->setup(holder_handle(), name, tier, false);
    // A reference is its own parent, as a card's token is in Card::set_base_token, so the parent
    // link of a piece made by Card::create_token and that of the reference itself both lead to the
    // reference.
    reference->_parent_token = reference;
    return reference;
}

std::shared_ptr<Token> Cards::create_spawnable(std::string_view name) {
    auto reference = make_reference(name, 0);
    // A name made again keeps its place in the order.
    for (auto& [held_name, held] : spawnables_) {
        if (held_name == name) {
            held = reference;
            return reference;
        }
    }
    spawnables_.emplace_back(std::string(name), reference);
    return reference;
}

std::shared_ptr<Token> Cards::get_spawnable_reference(std::string_view name) {
    for (const auto& [held_name, held] : spawnables_)
        if (held_name == name) return held;
    return create_spawnable(name);
}

std::shared_ptr<Token> Cards::create_tier_9_token(std::string_view name) {
    auto reference = make_reference(name, 9);
    tier_9s_.push_back(reference);
    return reference;
}

std::shared_ptr<Token> Cards::get_tier_9_reference(std::optional<std::string_view> name) {
    if (name) {
        for (const auto& reference : tier_9s_)
            if (reference->_token_name == *name) return reference;
        return create_tier_9_token(*name);
    }
    if (tier_9s_.empty()) {
        console_line("Cards: a random tier-9 kind was asked for, but the run has none");
        return nullptr;
    }
    // The shuffle draws from the run's generator and leaves the list in its new order, so an added
    // or dropped call here can change later draws as well as the order of the references.
    random_.shuffle(tier_9s_);
    return tier_9s_.front();
}

std::shared_ptr<Token> Cards::get_token(int tier) {
    if (tier < kLowestTier) return nullptr;
    // Tiers above 8 are sent to the last slot: tier 12 gives a piece of the tier 8 kind, while
    // tier 0 has already returned null.
    const auto& card = card_tiers_[static_cast<std::size_t>(std::min(tier, kHighestTier))];
    return card ? card->create_token() : nullptr;
}

std::shared_ptr<Token> Cards::get_token_reference(int tier, bool force) {
    // Only tier 9 together with `force` draws a tier-9 reference; (9, false) and (10, true) both
    // fall through to the token of card 8.
    if (tier == 9 && force) return get_tier_9_reference();
    if (tier < kLowestTier) return nullptr;
    const auto& card = card_tiers_[static_cast<std::size_t>(std::min(tier, kHighestTier))];
    return card ? card->token : nullptr;
}

std::vector<std::shared_ptr<Token>> Cards::get_set_tokens(bool include_basics) const {
    std::vector<std::shared_ptr<Token>> tokens;
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier) {
        const auto& card = card_tiers_[static_cast<std::size_t>(tier)];
        if (!card || !card->token) continue;
        if (!include_basics && !manifest_.get_pack_for_token(card->token->_token_name)) continue;
        tokens.push_back(card->token);
    }
    return tokens;
}

std::vector<std::string> Cards::get_set_names() const {
    std::vector<std::string> names;
    for (const auto& token : get_set_tokens()) names.push_back(token->_token_name);
    return names;
}

std::shared_ptr<Card> Cards::get_card_info(int tier) const {
    // No clamping here, unlike get_token: tier 9 gives null.
    return is_tier(tier) ? card_tiers_[static_cast<std::size_t>(tier)] : nullptr;
}

// ---- Changing the set --------------------------------------------------------------------------

std::shared_ptr<Card>& Cards::card_slot(int tier) {
    // Callers check is_tier first, since indexing the array does no range check. A new card gets
    // its _tier here because replace_card and reset_card read it back for resetup, possibly before
    // any setup has run.
    auto& card = card_tiers_[static_cast<std::size_t>(tier)];
    if (!card) {
        card = Card::create(&run_, &manifest_);
        card->in_deck = true;
        card->_tier = tier;
    }
    return card;
}

void Cards::set_card(int tier, std::string_view name, bool upgraded, bool silent,
                     const std::shared_ptr<Token>& source) {
    if (!is_tier(tier)) {
        console_line("Cards: no tier card " + std::to_string(tier) + " to set to \"" +
                     std::string(name) + "\"");
        return;
    }
    const std::shared_ptr<Card> card = card_slot(tier);

    // The leaving kind as it was, for its replace hook and the tier it stood at.
    const std::shared_ptr<Token> leaving =
        card->token && card->token->_token_ability ? card->create_token() : nullptr;

    // The card's token is overwritten in place here, so `leaving` has to be a clone taken
    // beforehand; a pointer to the token itself would now show the new kind. It is null when the
    // card had no piece or the piece no ability, and then the hook and the tier check are both
    // skipped.
    card->setup(name, tier, upgraded);
    Token& arriving = *card->token;

    if (leaving && leaving->has_tag(TAG_TYPES::replace)) leaving->replace(arriving);

    // The hook moves the new kind by changing arriving._tier. If a kind set on tier 5 comes back
    // with 3, swap_cards(5, 3) puts it on card 3 and the former tier 3 kind on card 5.
    if (leaving && arriving._tier != leaving->_tier) {
        int moved_to = arriving._tier;
        if (!is_tier(moved_to)) {
            // Only tiers that have a card can take the kind.
            console_line("Cards: \"" + arriving._token_name + "\" was sent to tier " +
                         std::to_string(moved_to) + ", which has no card");
            // The clamp can land on the starting tier: a kind on tier 1 sent to 0 becomes 1 again,
            // no swap follows, and the steps at the end finish the change as usual.
            moved_to = std::clamp(moved_to, kLowestTier, kHighestTier);
            arriving._tier = moved_to;
        }
        if (moved_to != tier) {
            // The new kind goes to the lower tier; the kind that stood there takes this tier.
            swap_cards(tier, moved_to);
            return;
        }
    }

    set_icon(tier);
    // Comes before the select event: both are queued at the end, so the board's transforms stand
    // ahead of it.
    reset_current_tokens(*card);
    if (!silent) add_select_event(arriving, source ? SOURCE_TYPES::passive : SOURCE_TYPES::comp);
}

std::shared_ptr<Card> Cards::replace_card(int tier, Token& piece, bool /*in_market*/) {
    if (!is_tier(tier)) {
        console_line("Cards: no tier card " + std::to_string(tier) + " to replace");
        return nullptr;
    }
    const std::shared_ptr<Card> card = card_slot(tier);
    card->resetup(piece, card->_tier);
    set_icon(tier);
    reset_current_tokens(*card);
    add_select_event(*card->token, SOURCE_TYPES::comp);
    return card;
}

void Cards::reset_card(int tier, Token& piece) {
    if (!is_tier(tier)) {
        console_line("Cards: no tier card " + std::to_string(tier) + " to reset");
        return;
    }
    run_seam_.set_user_waiting();
    const std::shared_ptr<Card> card = card_slot(tier);
    card->resetup(piece, card->_tier);
    set_icon(tier);
    reset_current_tokens(*card);
}

void Cards::swap_cards(int tier_a, int tier_b) {
    if (!is_tier(tier_a) || !is_tier(tier_b) || tier_a == tier_b) return;
    // A piece of tier a's kind carries that kind, ability object and all, while its card changes.
    const std::shared_ptr<Token> carried = get_token(tier_a);
    // `other` is card b's live token, which holds the old kind only until card b is reset. So card
    // a takes it first, and card b then takes the clone, card a's own token having been
    // overwritten by that time. If either is null, no kind has moved yet.
    const std::shared_ptr<Token> other = card_slot(tier_b)->token;
    if (!carried || !other) return;
    reset_card(tier_a, *other);
    reset_card(tier_b, *carried);
}

void Cards::reset_current_tokens(Card& card) {
    if (!card.token) return;
    const int tier = card._tier;
    // A matching tier is not enough: a piece flagged as spawnable keeps its kind.
    const auto follows_the_card = [tier](const Token& piece) {
        return piece._tier == tier && !piece._is_spawnable;
    };

    // Collected first and queued as one batch, so three matching pieces make one add_event call
    // with three events, and the runner is left alone when the board has no match.
    std::vector<EventPtr> transforms;
    for (const auto& piece : run_.board_cells()) {
        if (!piece || !follows_the_card(*piece)) continue;
        EventPtr transform = make_event(SOURCE_TYPES::comp, TYPES::transform);
        transform->_primary = piece->as_subject();
        transform->_secondary = card.token->as_subject();
        transform->_no_overtake = true;
        transform->_animate = false;
        transforms.push_back(std::move(transform));
    }

    if (const std::shared_ptr<Token> waiting = factory_.spawner_token();
        waiting && follows_the_card(*waiting))
        factory_.transform_token(*waiting, card.token);

    if (!transforms.empty()) {
        run_.add_event(std::move(transforms), InsertAt::end());
        run_seam_.run_events();
    }
}

void Cards::add_select_event(Token& card_token, SOURCE_TYPES source_type) {
    EventPtr select = make_event(source_type, TYPES::select);
    select->_primary = card_token.as_subject();
    run_.add_event({std::move(select)}, InsertAt::end());
}

void Cards::set_icon(int tier) {
    const auto card = get_card_info(tier);
    if (!card || !card->token) return;
    run_.stage().play(
        Cue{TierIconCue{tier, without_blanks(card->token->_token_name), card->token->_upgraded}, false});
}

void Cards::refresh_descriptions() {
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier)
        if (const auto& card = card_tiers_[static_cast<std::size_t>(tier)]) card->refresh_description();
}

void Cards::collect_listeners(ListenerList& out) const {
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier) {
        const auto& card = card_tiers_[static_cast<std::size_t>(tier)];
        if (card && card->token && card->token->has_tag(TAG_TYPES::ongoing)) out.push_back(card->token);
    }
}

// ---- The deck panel ----------------------------------------------------------------------------

void Cards::open_deck(bool blocked) {
    // Stands before the check, so the texts are rebuilt even when the deck is already open or
    // blocked.
    refresh_descriptions();
    if (is_open_ || blocked) return;
    // The callbacks run before is_open_ changes, so one that asks is_open() still gets false. In
    // close_deck, too, they run while the old value stands.
    for (const auto& callback : deck_opened_) callback();
    is_open_ = true;
    run_.stage().play(Cue{DeckCue{true}, false});
}

void Cards::close_deck() {
    for (const auto& callback : deck_closed_) callback();
    is_open_ = false;
    run_.stage().play(Cue{DeckCue{false}, false});
}

// ---- Saving ------------------------------------------------------------------------------------

void Cards::save_cards(CardsSave& saved) const {
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier) {
        const auto& card = card_tiers_[static_cast<std::size_t>(tier)];
        // `saved` may hold records from an earlier save, so a tier without a piece is erased
        // rather than skipped; otherwise its old record would remain. The erase_if at the end does
        // the same for keys outside 1 to 8.
        if (card && card->token)
            card->token->save_token(saved[tier], true);
        else
            saved.erase(tier);
    }
    std::erase_if(saved, [](const auto& entry) { return !is_tier(entry.first); });
}

void Cards::load_cards(const CardsSave& saved) {
    for (const auto& [tier, record] : saved) {
        if (!is_tier(tier)) {
            console_line("Saved tier card " + std::to_string(tier) + " has no tier; left out");
            continue;
        }
        const std::shared_ptr<Card> card = card_slot(tier);
        if (!card->token) card->token = Token::create(&run_);
        // The record goes into the card's own token, and resetup then gets that same token. This
        // takes its branch for the card's own piece, which keeps the loaded values and sets only
        // the links, the tier and the face. No transform or select event is queued for a loaded
        // record.
        card->token->load_token(record, true);
        card->resetup(*card->token, tier);
        set_icon(tier);
    }
    // A set with a gap would leave a tier with no kind at all.
    for (int tier = kLowestTier; tier <= kHighestTier; ++tier) {
        const auto& card = card_tiers_[static_cast<std::size_t>(tier)];
        if (card && card->token) continue;
        console_line("Saved tier cards lack tier " + std::to_string(tier) + "; it takes its basic kind");
        // With records for tiers 1 to 7 and no earlier card, tier 8 arrives here and takes
        // basic_names[7].
        set_card(tier, basic_names[static_cast<std::size_t>(tier - 1)], false, true);
    }
}

void Cards::save_spawnables(SpawnablesSave& saved) const {
    // Resizing drops surplus records and keeps the others for reuse; after it, index i means the
    // same spawnable in both lists.
    saved.resize(spawnables_.size());
    for (std::size_t i = 0; i < spawnables_.size(); ++i) {
        const auto& [name, reference] = spawnables_[i];
        saved[i].first = name;
        reference->save_token(saved[i].second, true);
    }
}

void Cards::load_spawnables(const SpawnablesSave& saved) {
    // A reference already held under the name is replaced in its place before the record is loaded
    // into the new one; other names are appended in saved order.
    for (const auto& [name, record] : saved) create_spawnable(name)->load_token(record, true);
}

void Cards::save_tier_9s(Tier9sSave& saved) const {
    refill_records(saved, tier_9s_, [](const Token& reference, TokenSave& record) { reference.save_token(record, true); });
}

void Cards::load_tier_9s(const Tier9sSave& saved) {
    // Each record appends a new reference without looking for one of that name, so two records of
    // one kind give two references, and a lookup by name returns the first.
    for (const TokenSave& record : saved) create_tier_9_token(record._token_name)->load_token(record, true);
}

}  // namespace tierfall
