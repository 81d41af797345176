/*
 * Keeps what one card displays in step with the pieces it owns. A setup call picks the visible
 * face, prepares the card's token or persistent, then writes the title, description and emblem.
 * Each piece is made when first needed and reused afterwards, so giving the card another kind
 * changes the same Token object that others may already hold. Order matters: the tier and the
 * piece come before the labels that are read from them.
 */
#include "rules/core/card.hpp"

#include "base/console.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"

namespace tierfall {

Card::Card(RunContext* run, const Manifest* manifest, PersistentMaker make_persistent)
    : run_(run), manifest_(manifest), make_persistent_(std::move(make_persistent)) {}

std::string Card::translate(std::string_view key) const {
    return run_ ? run_->translate(key) : std::string(key);
}

std::optional<std::string> Card::pack_of(std::string_view name) const {
    return manifest_ ? manifest_->get_pack_for_token(name) : std::nullopt;
}

void Card::cue(CueBody body) {
    if (run_) run_->stage().show(std::move(body), false);
}

void Card::set_only_icon(bool flag) {
    only_icon_ = flag;
    token_face_.visible = token_face_shown_ && !only_icon_;
}

namespace {
// Which face shows; the token face also hides while the card shows only its icon.
void show_faces(TokenFace& token_face, PowerFace& power_face, bool token, bool only_icon,
                bool& token_face_shown) {
    // Kept apart from the visible flag so that set_only_icon can restore the right state: with a
    // power face up, clearing only_icon gives false && true, and the token face stays hidden.
    token_face_shown = token;
    token_face.visible = token && !only_icon;
    token_face.token_visible = token;
    power_face.visible = !token;
}
}  // namespace

void Card::label_token_face() {
    token_face_.tier_label = std::to_string(_tier);
    token_face_.tier_label_visible = _tier != 0;
    // The title and emblem are read from the token, so callers set it up first; without one, only
    // the tier label is written.
    if (!token) return;
    token_face_.title = to_capitals(token->get_local_name()) + (token->_upgraded ? "+" : "");
    token_face_.pack_emblem = pack_of(token->_token_name);
}

void Card::show_ingredients(std::string_view name) {
    const auto parts = dish_parts(name);
    if (!parts) return;
    token_face_.ingredients = {std::string(parts->ingredient), std::string(parts->consumable)};
    token_face_.ingredients_visible = true;
}

void Card::setup(std::string_view name, int tier, bool upgraded) {
    locked = false;
    is_persistent = false;
    // show_ingredients only switches the line on, so it is switched off here first; otherwise a
    // dish's ingredients would still show once the card moves on to a kind that is no dish.
    token_face_.ingredients_visible = false;
    show_faces(token_face_, power_face_, true, only_icon_, token_face_shown_);
    _tier = tier;
    set_base_token(name, upgraded);
    token_face_.icon_dark = false;
    label_token_face();
    if (is_dish(name)) show_ingredients(name);
}

void Card::setup_locked(std::string_view name, int tier, bool packs_requirement) {
    token_face_.ingredients_visible = false;
    show_faces(token_face_, power_face_, true, only_icon_, token_face_shown_);
    // This call writes the kind's own description onto the face, which is why the locked text has
    // to be written after it.
    set_base_token(name, false);
    token_face_.title = translate("LABEL_UNKNOWN");
    token_face_.description = translate(packs_requirement ? "PACKS_REQUIREMENT" : "LABEL_UNDISCOVERED");
    token_face_.tier_label = std::to_string(tier);
    token_face_.tier_label_visible = tier != 0;
    token_face_.icon_dark = true;
    locked = true;
    token_face_.pack_emblem = pack_of(name);
}

void Card::setup_persistent(std::string_view name, bool upgraded) {
    locked = false;
    is_persistent = true;
    show_faces(token_face_, power_face_, false, only_icon_, token_face_shown_);
    power_face_.icon_dark = false;
    // Made once, then set up again on later calls. With no maker, or one that returns null, the
    // face still gets a title from the bare name and an empty description.
    if (!persistent && make_persistent_) persistent = make_persistent_(run_);
    if (persistent) {
        persistent->setup(holder_handle(), name, 0, upgraded);
        set_description({}, Face::power, persistent.get());
        power_face_.title = to_capitals(persistent->get_local_name()) + (upgraded ? "+" : "");
    } else {
        console_line("Card: no maker of persistents to show the power \"" + std::string(name) + "\"");
        power_face_.description.clear();
        power_face_.title = to_capitals(name) + (upgraded ? "+" : "");
    }
    power_face_.pack_emblem = pack_of(name);
}

void Card::setup_locked_persistent(std::string_view name, bool upgraded) {
    is_persistent = true;
    locked = true;
    token_face_.ingredients_visible = false;
    show_faces(token_face_, power_face_, false, only_icon_, token_face_shown_);
    if (!persistent && make_persistent_) persistent = make_persistent_(run_);
    if (persistent)
        persistent->setup(holder_handle(), name, 0, upgraded);
    else
        console_line("Card: no maker of persistents to show the power \"" + std::string(name) + "\"");
    power_face_.icon_dark = true;
    power_face_.description = translate("PACKS_REQUIREMENT");
    power_face_.title = translate("LABEL_LOCKED");
    power_face_.pack_emblem = pack_of(name);
}

void Card::resetup(Token& other, int tier) {
    token_face_.ingredients_visible = false;
    show_faces(token_face_, power_face_, true, only_icon_, token_face_shown_);
    is_persistent = false;
    _tier = tier;
    if (!token) token = Token::create(run_);
    if (&other != token.get()) {
        token->resetup(other);
    } else {
        // The card's own piece (just loaded): a copy onto itself would reset its countdown and
        // extra power, so it stays exactly as loaded.
        token->idle();
    }
    // Both branches end here: the piece becomes its own parent, held by this card and standing at
    // the given tier, whatever `other` had. The description is built from the piece, so it follows
    // these lines.
    token->_parent_token = token;
    token->_tier = tier;
    token->source = holder_handle();
    set_description();
    label_token_face();
}

void Card::upgrade(bool do_upgrade) {
    // The _upgraded check also keeps the title from gaining a second "+". The description is
    // rebuilt last, so it is read after buff has run.
    if (!do_upgrade || !token || token->_upgraded) return;
    token_face_.title += "+";
    cue(CardAnimationCue{handle(), "Upgrade"});
    token->upgraded(true);
    token->buff();
    set_description();
}

std::shared_ptr<Token> Card::create_token() {
    if (!token) return nullptr;
    auto copy = token->clone();
    copy->_parent_token = token;
    return copy;
}

std::shared_ptr<Token> Card::set_base_token(std::string_view name, bool upgraded) {
    if (!token) token = Token::create(run_);
    token->setup(holder_handle(), name, _tier, upgraded);
    token->_parent_token = token;
    set_description();
    token->idle();
    return token;
}

// A non-empty override wins over any holder. Otherwise the text comes from the holder passed in,
// or from the face's own piece when that is null; with neither, the description becomes empty.
void Card::set_description(std::string_view override_text, Face describer, Token* holder) {
    if (!holder) holder = describer == Face::power ? persistent.get() : token.get();
    std::string text = !override_text.empty() ? std::string(override_text)
                       : holder              ? holder->get_description()
                                             : std::string();
    (describer == Face::power ? power_face_.description : token_face_.description) = std::move(text);
}

void Card::refresh_description() {
    set_description({}, is_persistent ? Face::power : Face::token);
}

void Card::selected(bool is_selected) {
    raised = is_selected;
    if (!is_selected) token_face_.replacement_icon.reset();
}

void Card::set_replace(const Token* replacement) {
    if (replacement)
        token_face_.replacement_icon = without_blanks(replacement->_token_name);
    else
        token_face_.replacement_icon.reset();
}

}  // namespace tierfall
