// One card as the rules see it: what it shows and the operations that change that.
//
// A card shows either a token face (its own piece, the kind's name as title, the tier, the
// description, the pack emblem and, for a dish, its two ingredients) or a power face (its own
// persistent, title, description and pack emblem). The same model serves the eight tier cards of
// the deck (whose pieces are the run's reference tokens), the market's offers, the collection
// book's entries (which may be locked) and the display of spawnables. The view draws exactly the
// fields below and plays the cues the card sends; pointer, hover and layout are the view's.
//
// A card is the holder of its own piece (a piece is never taken off a card), so the run keeps it
// in a shared owner.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rules/core/token.hpp"

namespace tierfall {

class Manifest;
class RunContext;

// What the ingredients line of a dish shows, left to right: the ingredient of the dish's column,
// then the row's consumable (each as its picture).
struct IngredientsLine {
    std::string ingredient;
    std::string consumable;
    bool operator==(const IngredientsLine&) const = default;
};

struct TokenFace {
    bool visible = true;
    // The piece's picture shows (hidden on a power face).
    bool token_visible = true;
    // A silhouette: the entry is locked.
    bool icon_dark = false;
    std::string title;
    std::string tier_label;
    bool tier_label_visible = true;
    // The raw description; the description formatter turns its markers into rich text.
    std::string description;
    // The name of the pack whose emblem shows; none hides the emblem.
    std::optional<std::string> pack_emblem;
    bool ingredients_visible = false;
    IngredientsLine ingredients;
    // The "Replacement" marker with the icon of the set card that would change the offer; none
    // hides it.
    std::optional<std::string> replacement_icon;
};

struct PowerFace {
    bool visible = false;
    bool icon_dark = false;
    std::string title;
    std::string description;
    std::optional<std::string> pack_emblem;
};

class Card final : public TokenHolder, public std::enable_shared_from_this<Card> {
public:
    enum class Face : std::uint8_t { token, power };
    // Makes the piece that shows a power: an object of the persistents' class in the given run.
    using PersistentMaker = std::function<std::shared_ptr<Token>(RunContext*)>;

    // `run` may be null (a book entry outside a run: texts stay keys); `manifest` gives the pack
    // emblems (none without one). Both outlive the card.
    Card(RunContext* run, const Manifest* manifest, PersistentMaker make_persistent = {});
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    static std::shared_ptr<Card> create(RunContext* run, const Manifest* manifest,
                                        PersistentMaker make_persistent = {}) {
        return std::make_shared<Card>(run, manifest, std::move(make_persistent));
    }

    // ---- State ------------------------------------------------------------------------------

    // The tier the card stands for (0 for a spawnable).
    int _tier = 1;
    // The card's own piece (in a deck card: the tier's reference token).
    std::shared_ptr<Token> token;
    // The card's own persistent, for the power face.
    std::shared_ptr<Token> persistent;
    // The power face shows.
    bool is_persistent = false;
    // What the face shows: the persistent on the power face, else the token.
    const std::shared_ptr<Token>& shown() const { return is_persistent ? persistent : token; }
    bool locked = false;
    // Set by the market on its three cards.
    bool in_market = false;
    // One of the set's cards in the deck.
    bool in_deck = false;
    // Raised as the market's chosen card.
    bool raised = false;

    const TokenFace& token_face() const { return token_face_; }
    const PowerFace& power_face() const { return power_face_; }

    // The scene holding the card may show only the icon: this hides the token face, clearing it
    // shows the face again.
    bool only_icon() const { return only_icon_; }
    void set_only_icon(bool flag);

    // ---- Operations --------------------------------------------------------------------------

    // Shows a token face for the kind (the piece keeps its ability when the name is unchanged).
    void setup(std::string_view name, int tier, bool upgraded = false);
    // Shows a locked token entry: "LABEL_UNKNOWN" over "PACKS_REQUIREMENT" (an expansion kind not
    // yet merged) or "LABEL_UNDISCOVERED", the piece as a silhouette.
    void setup_locked(std::string_view name, int tier, bool packs_requirement = false);
    // Shows an open power face.
    void setup_persistent(std::string_view name, bool upgraded = false);
    // Shows a locked power face: "LABEL_LOCKED" over "PACKS_REQUIREMENT".
    void setup_locked_persistent(std::string_view name, bool upgraded = false);
    // Shows a token face that takes an existing piece's kind, ability object, upgraded flag and
    // extras, at the card's tier. Given the card's own piece, keeps that piece exactly as it is
    // (a loaded reference) and only shows it at the tier.
    void resetup(Token& other, int tier);
    // Upgrades the shown piece in place; nothing unless `do_upgrade` is set and it is not
    // upgraded yet.
    void upgrade(bool do_upgrade);
    // A new piece of the card's kind: a copy of the card's piece (same kind, ability object, tier
    // and extras) whose parent is the card's piece. Null while the card has no piece.
    std::shared_ptr<Token> create_token();
    // Sets the card's piece up for a kind at the card's tier, with the card as its holder;
    // returns it.
    std::shared_ptr<Token> set_base_token(std::string_view name, bool upgraded = false);
    // Rebuilds a face's description from the holder's (by default the card's piece for the token
    // face, its persistent for the power face), or puts in the override when it is not empty.
    void set_description(std::string_view override_text = {}, Face describer = Face::token,
                         Token* holder = nullptr);
    // Rebuilds the description of the face that shows.
    void refresh_description();
    void set_tier(int tier) { _tier = tier; }
    // Raises the card as the market's chosen card, or lowers it (which hides the replace marker).
    void selected(bool is_selected);
    // Shows the replace marker with the icon of the piece that would change the offer; none
    // hides it.
    void set_replace(const Token* replacement = nullptr);

    // As a holder: nothing is ever taken off a card, and its piece has no home to go back to.
    HolderKind holder_kind() const override { return HolderKind::card; }
    void return_home(Token&) override {}
    void remove_token(Token&) override {}

    Handle<Card> handle() { return Handle<Card>(weak_from_this().lock()); }

private:
    Handle<TokenHolder> holder_handle() { return Handle<TokenHolder>(weak_from_this().lock()); }
    std::string translate(std::string_view key) const;
    std::optional<std::string> pack_of(std::string_view name) const;
    // The tier label, title and pack emblem of the token face for the card's piece.
    void label_token_face();
    void show_ingredients(std::string_view name);
    void cue(CueBody body);

    RunContext* run_;
    const Manifest* manifest_;
    PersistentMaker make_persistent_;
    TokenFace token_face_;
    PowerFace power_face_;
    bool only_icon_ = false;
    // Whether the token face would show, apart from `only_icon`.
    bool token_face_shown_ = true;
};

}  // namespace tierfall
