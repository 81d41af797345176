// The run's set of eight tier cards, and the hidden reference tokens of every kind.
//
// For each tier 1 to 8 one card holds the reference token of the kind that every piece of that
// tier is: the spawner draws tiers, a merge of two pieces below tier 8 makes a piece of the next
// tier, and it is this set that decides which kind a tier is. Changing a card changes every piece
// of that tier on the board and in the spawner.
//
// The reference-token model: a kind's ability object belongs to its reference token, and every
// piece made from the reference shares it. A piece of tier 1 to 8 is a copy of its tier's card
// token, a spawnable piece (tier 0) a copy of the spawnable reference of its name, a tier-9 piece
// a copy of the tier-9 reference of its name. A change to an ability field changes the reference
// and all its pieces at once; the per-piece fields belong to one piece. A loaded piece finds its
// reference the same way. Every reference is owned here and lives as long as the run.
//
// The run keeps the set in a shared owner (the references name it as their holder by handle)
// and answers RunContext's reference lookups by forwarding to it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/board_save.hpp"
#include "rules/core/card.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/manifest.hpp"
#include "base/random.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

class RunContext;

// What the tier cards need of the token factory and the spawner: the token factory implements it.
class TokenFactorySeam {
public:
    virtual ~TokenFactorySeam() = default;
    // The piece waiting in the spawner, or null.
    virtual std::shared_ptr<Token> spawner_token() = 0;
    // Turns a piece into another kind at once (a refusal is the factory's to report).
    virtual void transform_token(Token& piece, const std::shared_ptr<Token>& kind) = 0;
};

// What the tier cards need of the run object and its event runner.
class CardsRunSeam {
public:
    virtual ~CardsRunSeam() = default;
    // The player's gestures wait: the set is changing under them.
    virtual void set_user_waiting() = 0;
    // Asks the runner to run: outside a chain this starts one of its own, performed once the
    // caller's step is over; within a chain the queued events are simply performed in it.
    virtual void run_events() = 0;
};

class Cards final : public TokenHolder, public std::enable_shared_from_this<Cards> {
public:
    static constexpr int kLowestTier = 1;
    static constexpr int kHighestTier = 8;

    // The basic kinds, position = tier minus 1.
    static constexpr std::array<std::string_view, 8> basic_names = Manifest::basics;
    // The spawnables of every run, whatever the packs.
    static constexpr std::array<std::string_view, 3> base_spawnables = {"Microbe", "Fire", "Microphone"};
    // The ingredients; the position is the column of the dish table.
    static constexpr const std::array<std::string_view, 3>& ingredients = kIngredients;
    // The fruits a random fruit is drawn from.
    static constexpr std::array<std::string_view, 5> fruit = {"Strawberry", "Banana", "Kiwifruit",
                                                              "Grapes", "Pineapple"};
    // The sports a practice is drawn from.
    static constexpr std::array<std::string_view, 3> sports = {"Cricket", "Hockey", "Tennis"};
    static constexpr const std::array<std::string_view, 39>& dishes_names = kDishesNames;
    static constexpr const std::array<DishRow, 15>& dishes_matrix = kDishesMatrix;

    // All of them outlive the set.
    Cards(RunContext& run, RandomGenerator& random, const Manifest& manifest, TokenFactorySeam& factory,
          CardsRunSeam& run_seam);
    Cards(const Cards&) = delete;
    Cards& operator=(const Cards&) = delete;

    static std::shared_ptr<Cards> create(RunContext& run, RandomGenerator& random, const Manifest& manifest,
                                         TokenFactorySeam& factory, CardsRunSeam& run_seam) {
        return std::make_shared<Cards>(run, random, manifest, factory, run_seam);
    }

    // ---- Setting up ------------------------------------------------------------------------

    // Closes the deck and sets tiers 1 to 8, in order, to the basic kinds, silently.
    void setup();
    // The spawnable and then the tier-9 references of the played packs.
    void post_setup(const PackList& played_packs);
    // `pack_spawnables` becomes the packs' spawnables; one reference is made for each name of
    // the base spawnables, the pack spawnables and the packs' extras, in this order.
    void create_spawnables(const PackList& played_packs);
    // One tier-9 reference for each tier-9 kind of the packs, in their order.
    void create_tier_9(const PackList& played_packs);
    // A loaded run takes its pack spawnables anew from the played packs.
    void set_pack_spawnables(const PackList& played_packs);

    // ---- References and pieces ----------------------------------------------------------------

    // A new reference for the kind at tier 0, held under its name (replacing an earlier one,
    // whose pieces keep the earlier ability object).
    std::shared_ptr<Token> create_spawnable(std::string_view name);
    // The reference of the name, made when missing.
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name);
    // A new reference for the kind at tier 9, appended to the tier-9 references.
    std::shared_ptr<Token> create_tier_9_token(std::string_view name);
    // With a name: the first tier-9 reference of that name, made when missing. Without: the
    // tier-9 references are shuffled in place with the run's generator and the first is given
    // (null, with a console line, while there is none).
    std::shared_ptr<Token> get_tier_9_reference(std::optional<std::string_view> name = std::nullopt);
    // A new piece of the tier's kind (a tier above 8 counts as 8); null for a tier below 1.
    std::shared_ptr<Token> get_token(int tier);
    // The card token of the tier (above 8 counts as 8); with `force`, tier 9 gives a random tier-9
    // reference instead. Null for a tier below 1.
    std::shared_ptr<Token> get_token_reference(int tier, bool force = false);
    // The card tokens of tiers 1 to 8; without `include_basics` only those whose kind has a pack.
    std::vector<std::shared_ptr<Token>> get_set_tokens(bool include_basics = true) const;
    std::vector<std::string> get_set_names() const;
    // The card of a tier 1 to 8, else null.
    std::shared_ptr<Card> get_card_info(int tier) const;

    const std::vector<std::pair<std::string, std::shared_ptr<Token>>>& spawnables() const { return spawnables_; }
    const std::vector<std::shared_ptr<Token>>& tier_9s() const { return tier_9s_; }
    // The spawnables of the played packs, from which abilities draw random spawnables.
    std::vector<std::string> pack_spawnables;
    // The names the run's spawnable references were made for.
    std::vector<std::string> spawnable_names;

    // ---- Changing the set -------------------------------------------------------------------

    // Puts a kind into a tier card. A card leaving the set whose kind carries `replace` is asked
    // first and may strengthen the new kind or lower its tier; a lowered kind swaps places with
    // the card of that tier (no select event). Otherwise the tier's pieces on the board and in
    // the spawner take the new kind and, unless `silent`, a select event (source type `comp`, or
    // `passive` when a source piece is given) is queued at the end. A tier outside 1 to 8 is
    // refused with a console line.
    void set_card(int tier, std::string_view name, bool upgraded = false, bool silent = false,
                  const std::shared_ptr<Token>& source = nullptr);
    // The card takes the given piece's kind and ability object (a bought offer), its pieces
    // follow, and a select event of source type `comp` is queued at the end. Returns the card.
    std::shared_ptr<Card> replace_card(int tier, Token& piece, bool in_market = false);
    // As replace_card, without the select event; the player's gestures wait meanwhile.
    void reset_card(int tier, Token& piece);
    // The kinds of two tiers change places, each with its ability object.
    void swap_cards(int tier_a, int tier_b);
    // Brings the pieces of the card's tier that are not spawnables to the card's kind: the
    // spawner's at once, the board's through transform events queued at the end in reading order
    // (after which the runner is asked to run).
    void reset_current_tokens(Card& card);
    // The deck button's icon of the tier shows its card token.
    void set_icon(int tier);
    // Every card rebuilds its description.
    void refresh_descriptions();

    // The set cards' tokens whose kind carries `ongoing`, tier 1 to 8, appended to `out`: the
    // listeners that hear a queued event after the board's.
    void collect_listeners(ListenerList& out) const;

    // ---- The deck panel ---------------------------------------------------------------------

    bool is_open() const { return is_open_; }
    // Every card rebuilds its description; unless the deck is open or `blocked` (the wave
    // information shows), the deck opens and `deck_opened` is told.
    void open_deck(bool blocked = false);
    // `deck_closed` is told (also when the deck was not open) and the deck closes.
    void close_deck();
    void close() { close_deck(); }
    // The helper's first-run guide waits for these.
    void on_deck_opened(std::function<void()> callback) { deck_opened_.push_back(std::move(callback)); }
    void on_deck_closed(std::function<void()> callback) { deck_closed_.push_back(std::move(callback)); }

    // ---- Saving -----------------------------------------------------------------------------

    // Each record holds the reference's ability too. Load the cards, then the spawnables, then
    // the tier-9 references, and only then the pieces that use them.
    CardsSave save_cards() const {
        CardsSave saved;
        save_cards(saved);
        return saved;
    }
    // The same records written over `saved` (and those below, for the spawnables and the
    // tier-9 references): a record already there keeps its storage.
    void save_cards(CardsSave& saved) const;
    // Each saved tier's card token loads its record (a new ability of the saved kind) and the
    // card shows it at that tier. A tier the record lacks keeps its card, or takes its basic
    // kind when it had none, with a console line; a tier outside 1 to 8 is left out.
    void load_cards(const CardsSave& saved);
    SpawnablesSave save_spawnables() const {
        SpawnablesSave saved;
        save_spawnables(saved);
        return saved;
    }
    void save_spawnables(SpawnablesSave& saved) const;
    void load_spawnables(const SpawnablesSave& saved);
    Tier9sSave save_tier_9s() const {
        Tier9sSave saved;
        save_tier_9s(saved);
        return saved;
    }
    void save_tier_9s(Tier9sSave& saved) const;
    void load_tier_9s(const Tier9sSave& saved);

    // As a holder of the hidden references: they never go anywhere.
    HolderKind holder_kind() const override { return HolderKind::cards; }
    void return_home(Token&) override {}
    void remove_token(Token&) override {}

private:
    static bool is_tier(int tier) { return tier >= kLowestTier && tier <= kHighestTier; }
    Handle<TokenHolder> holder_handle() { return Handle<TokenHolder>(weak_from_this().lock()); }
    std::shared_ptr<Token> make_reference(std::string_view name, int tier);
    // The card of a tier 1 to 8, made (empty) when the set has none yet.
    std::shared_ptr<Card>& card_slot(int tier);
    void add_select_event(Token& card_token, SOURCE_TYPES source_type);

    RunContext& run_;
    RandomGenerator& random_;
    const Manifest& manifest_;
    TokenFactorySeam& factory_;
    CardsRunSeam& run_seam_;
    // Index 0 holds nothing.
    std::array<std::shared_ptr<Card>, 9> card_tiers_{};
    std::vector<std::pair<std::string, std::shared_ptr<Token>>> spawnables_;
    std::vector<std::shared_ptr<Token>> tier_9s_;
    bool is_open_ = false;
    std::vector<std::function<void()>> deck_opened_;
    std::vector<std::function<void()>> deck_closed_;
};

}  // namespace tierfall
