/*
 * Carries out what happens to pieces during a run: creation, placement, destruction, triggers,
 * transformation, buffs, merging and eating. The methods change a Token directly and queue events
 * for what follows, so a chain of effects goes on when those events are performed. An event put at
 * the front later goes ahead of one put there earlier, which makes the order of the queue calls
 * part of the rules. Pieces leave play through the graveyard, and both placement and
 * transformation end in appear_token. link must supply the board, cards, spawner and graveyard
 * before the methods that use them run.
 */
#include "rules/core/tokens.hpp"

#include <algorithm>
#include <cassert>

#include "base/console.hpp"
#include "rules/core/run_context.hpp"

namespace tierfall {

namespace {

EventPtr piece_event(SOURCE_TYPES source_type, TYPES type, Token& piece) {
    EventPtr event = make_event(source_type, type);
    event->_primary = piece.as_subject();
    return event;
}

// appear_token recognises a waiting trigger by its type, source type, payload and primary piece,
// so these four must stay filled in the way they are here.
EventPtr trigger_event(SOURCE_TYPES source_type, TRIGGER_TYPES trigger_type, Token& piece) {
    EventPtr event = piece_event(source_type, TYPES::trigger, piece);
    event->_payload = trigger_type;
    return event;
}

// The translation keyword of a trigger type: its name in capitals without underscores, with
// `support` named "merge" and `destroy` "destroyed".
std::string trigger_keyword(TRIGGER_TYPES trigger_type) {
    switch (trigger_type) {
        case TRIGGER_TYPES::support:
            return "KEYWORD_MERGE";
        case TRIGGER_TYPES::destroy:
            return "KEYWORD_DESTROYED";
        default:
            break;
    }
    std::string name;
    for (char c : to_capitals(to_string(trigger_type)))
        if (c != '_') name.push_back(c);
    return "KEYWORD_" + name;
}

// Chooses the verb handed to value_log. The lowering flag changes the result for the two level
// types alone. The closing return serves a value outside the listed enumerators.
std::string_view buff_verb(BUFF_TYPES buff_type, bool lowering) {
    switch (buff_type) {
        case BUFF_TYPES::damage:
            return "buff";
        case BUFF_TYPES::multistrike:
        case BUFF_TYPES::permanent_multistrike:
        case BUFF_TYPES::permanent_base_multistrike:
            return "multistrike";
        case BUFF_TYPES::permanent_damage:
        case BUFF_TYPES::base_damage:
        case BUFF_TYPES::base_power:
        case BUFF_TYPES::targets:
            return "improve";
        case BUFF_TYPES::level_up:
        case BUFF_TYPES::level_up_9:
            return lowering ? "leveled_down" : "leveled_up";
    }
    return "buff";
}

}  // namespace

// Gives a strong pointer, so the caller keeps the piece alive while working on it. The spawner
// subject stands for whatever piece the spawner holds at that moment. The result is null when
// there is no spawner, when it holds nothing, or when the handle has expired.
std::shared_ptr<Token> piece_of(const Subject& subject, Spawner* spawner) {
    if (subject.is_spawner()) return spawner ? spawner->token : nullptr;
    return subject.token().lock();
}

// sports_ is a copy of the card list because do_something_helpful shuffles it in place.
Tokens::Tokens(RunContext& run, TokensRunSeam& seam, std::vector<std::string> undiscovered)
    : run_(run),
      seam_(seam),
      undiscovered_tokens_(std::move(undiscovered)),
      sports_(Cards::sports.begin(), Cards::sports.end()) {}

// Stores plain addresses without owning anything, so the four objects must outlive their use here.
// The board, cards and graveyard pointers are followed without a null test.
void Tokens::link(Board& board, Cards& cards, Spawner& spawner, Graveyard& graveyard) {
    board_ = &board;
    cards_ = &cards;
    spawner_ = &spawner;
    graveyard_ = &graveyard;
}

void Tokens::queue(std::vector<EventPtr> events, const InsertAt& at) {
    run_.add_event(std::move(events), at);
}

void Tokens::cue(CueBody body, bool wait) {
    run_.stage().show(std::move(body), wait);
}

Handle<TokenHolder> Tokens::board_holder() const {
    return board_->holder_handle();
}

std::shared_ptr<Token> Tokens::spawner_token() {
    return spawner_ ? spawner_->token : nullptr;
}

// ---- Creation and placement --------------------------------------------------------------------

PieceList Tokens::get_all_passive_and_countdown_tokens() const {
    // Listeners that are not pieces fail the cast and drop out; the rest keep the order the board
    // gave. The list holds strong pointers, so a piece that leaves play while a caller walks it
    // stays alive.
    ListenerList listeners;
    board_->collect_listeners(listeners);
    PieceList pieces;
    for (const auto& listener : listeners)
        if (auto piece = std::dynamic_pointer_cast<Token>(listener))
            pieces.push_back(std::move(piece));
    return pieces;
}

std::shared_ptr<Token> Tokens::instantiate_token() {
    return Token::create(&run_);
}

// Bypasses create_token, so this method queues no place event and shows no creation flight. The
// kind is set up first because placement asks the piece for its tags.
void Tokens::create_token_manual(std::string_view name, BoardIndex cell, int tier) {
    auto piece = instantiate_token();
    piece->setup(board_holder(), name, tier);
    place_token(piece, cell);
    piece->spawn();
}

// Turns a payload into a piece to place, trying spawner, piece, tier and name in that order; null
// means nothing could be made. keep_countdowns is an output, true just for a copy of a given
// piece, so a copy of the spawner's piece starts with fresh countdowns.
std::shared_ptr<Token> Tokens::resolve_creation(const Subject& what, bool& keep_countdowns) {
    keep_countdowns = false;
    if (what.is_spawner()) {
        const std::shared_ptr<Token> waiting = spawner_token();
        if (!waiting) return nullptr;
        auto copy = waiting->clone();
        copy->source = board_holder();
        return copy;
    }
    if (what.is_piece()) {
        const std::shared_ptr<Token> original = what.token().lock();
        if (!original) return nullptr;
        auto copy = original->clone();
        copy->source = board_holder();
        keep_countdowns = true;
        return copy;
    }
    if (const auto tier = what.number()) {
        if (*tier < Cards::kLowestTier) {
            console_line("Tokens: no piece of tier " + std::to_string(*tier) + " to create");
            return nullptr;
        }
        // The cap is applied in 64 bits before the cast, so a huge tier becomes kHighestTier
        // instead of being cut to some unrelated int. Tiers that are too low were refused above,
        // not raised.
        return cards_->get_token(
            static_cast<int>(std::min<std::int64_t>(*tier, Cards::kHighestTier)));
    }
    if (const std::string* given = what.name()) {
        // "Fruit" and "Ingredient" name groups: one member is drawn at random and the lookup below
        // uses the drawn name. Other names pass unchanged and take no random draw.
        std::string name = *given;
        if (name == "Fruit")
            name = Cards::fruit[seam_.random().pick_index(Cards::fruit.size())];
        else if (name == "Ingredient")
            name = Cards::ingredients[seam_.random().pick_index(Cards::ingredients.size())];
        // The reference is cloned rather than handed out, because create_token resets and places
        // the piece it receives.
        const std::shared_ptr<Token> reference = cards_->get_spawnable_reference(name);
        if (!reference) return nullptr;
        auto copy = reference->clone();
        copy->source = board_holder();
        return copy;
    }
    return nullptr;
}

std::shared_ptr<Token> Tokens::create_token(const Subject& what, BoardIndex cell, bool no_events,
                                            bool silent, const Subject& source) {
    bool keep_countdowns = false;
    const std::shared_ptr<Token> piece = resolve_creation(what, keep_countdowns);
    if (!piece) return nullptr;
    // Read before reset and put back after the ability's setup, so neither step can replace them.
    // A copy of a piece standing at 2 of 5 also starts at 2 of 5.
    const Stat kept_countdown = piece->_countdown;
    const Stat kept_max_countdown = piece->_max_countdown;

    piece->reset();
    // The cell is taken now, not when the place event is performed, so another creation in between
    // does not find it empty.
    board_->place_token(piece, cell);

    if (!source.is_none())
        cue(CreateFlightCue{without_blanks(piece->_token_name), source, cell}, true);

    piece->set_run(&run_);
    if (piece->_token_ability) piece->_token_ability->setup(*piece);
    if (keep_countdowns) {
        piece->_countdown = kept_countdown;
        piece->_max_countdown = kept_max_countdown;
    }

    // This branch finishes the placement at once and returns null although a piece now stands on
    // the board, so null alone does not tell a caller that creation failed. silent is passed on as
    // no_triggers and then leaves out the appear steps too.
    if (no_events) {
        place_token(piece, cell, true, silent);
        piece->spawn();
        return nullptr;
    }

    piece->idle();
    piece->morph();
    // Unlike the branch above, the appear steps are not run here. The event carries the piece and
    // its cell, and the piece is returned so that perform_create can queue its own events about
    // it.
    EventPtr place = piece_event(SOURCE_TYPES::comp, TYPES::place, *piece);
    place->_index = cell;
    place->_no_overtake = true;
    queue({std::move(place)}, InsertAt::front());
    check_discover_token(piece->_token_name);
    return piece;
}

// Moves a piece from its present holder to a cell. The old holder lets go first, so the piece is
// not kept in two places. source must then name the board, because the next move finds the holder
// to clear through it.
void Tokens::place_token(const std::shared_ptr<Token>& piece, BoardIndex cell, bool created,
                         bool no_triggers) {
    if (!piece) return;
    // Held here while its old holder lets go of it.
    const std::shared_ptr<Token> keep = piece;
    if (const std::shared_ptr<TokenHolder> holder = piece->source.lock())
        holder->remove_token(*piece);

    board_->place_token(piece, cell);
    piece->source = board_holder();
    board_->return_home(*piece, true);
    // A silent placement ends here: the piece stands on the board, but no created or appear event
    // is queued and morph does not run.
    if (no_triggers) return;

    // Queued before appear_token puts its own event at the front, so the appear event goes ahead
    // of the created trigger.
    if (created && piece->has_tag(TAG_TYPES::created))
        queue({trigger_event(SOURCE_TYPES::comp, TRIGGER_TYPES::created, *piece)},
              InsertAt::front());
    appear_token(*piece);
    piece->morph();
}

void Tokens::appear_token(Token& piece) {
    piece.first_appear();
    queue({piece_event(SOURCE_TYPES::comp, TYPES::appear, piece)}, InsertAt::front());

    // This event goes to the end, behind the appear event and whatever was already waiting.
    if (board_->check_effect(piece._index))
        queue({piece_event(SOURCE_TYPES::comp, TYPES::effect, piece)}, InsertAt::end());

    if (!piece.has_tag(TAG_TYPES::appear)) return;
    const Subject self = piece.as_subject();
    const auto& queued = seam_.queued_events();
    // Looks for the same trigger still waiting for this piece. A piece that is placed and then
    // transformed before the queue reaches its trigger gets two appear events but one appear
    // trigger.
    const bool already = std::any_of(queued.begin(), queued.end(), [&self](const EventPtr& event) {
        return event->_type == TYPES::trigger && event->_source_type == SOURCE_TYPES::comp &&
               event->_payload == Subject(TRIGGER_TYPES::appear) && event->_primary == self;
    });
    if (!already)
        queue({trigger_event(SOURCE_TYPES::comp, TRIGGER_TYPES::appear, piece)}, InsertAt::end());
}

// ---- Leaving play
// --------------------------------------------------------------------------------

void Tokens::remove_token(Token& piece) {
    // A piece that no shared_ptr owns has nothing to lock, and the call then does nothing.
    if (const std::shared_ptr<Token> owned = piece.weak_from_this().lock()) graveyard_->park(owned);
}

// The dead flag makes a second call return at once, so a piece is queued and counted once. The
// destroy trigger is put at the front after the kill event and therefore goes ahead of it.
void Tokens::destroy_token(Token& piece) {
    if (piece.dead) return;
    queue({piece_event(SOURCE_TYPES::comp, TYPES::kill, piece)}, InsertAt::front());
    piece.dead = true;
    queue({trigger_event(SOURCE_TYPES::comp, TRIGGER_TYPES::destroy, piece)}, InsertAt::front());
    piece.die();
    remove_token(piece);
    seam_.add_statistic("Total Destroys", 1);
}

// Records the name and nothing else; the dead flag, the events and the parking belong to
// destroy_token. Two dead pieces of one kind give two entries.
void Tokens::kill_token(Token& piece) {
    seam_.game_history().deaths.push_back(piece._token_name);
}

// ---- Triggers
// ------------------------------------------------------------------------------------

void Tokens::log_trigger(Token& piece, TRIGGER_TYPES trigger_type, std::int64_t amount,
                         const Subject& source) {
    // The arguments differ by type: a completed countdown passes the piece where the other
    // messages pass the source, and the max countdown message is the one that carries the amount.
    // The default case shares one text that takes the translated keyword, so a support trigger is
    // logged through KEYWORD_MERGE.
    const Subject target = piece.as_subject();
    switch (trigger_type) {
        case TRIGGER_TYPES::exhaust:
        case TRIGGER_TYPES::countdown:
        case TRIGGER_TYPES::awake:
            seam_.general_log(to_string(trigger_type), source, target);
            return;
        case TRIGGER_TYPES::complete_countdown:
            seam_.x_log("LOG_COMPLETE_COUNTDOWN", "", target, {}, 0);
            return;
        case TRIGGER_TYPES::max_countdown:
            seam_.x_log("LOG_REDUCED_MAX_COUNTDOWN", "", source, target, amount);
            return;
        default:
            seam_.x_log("LOG_FORMAT_TRIGGERED_EFFECT",
                        run_.translate(trigger_keyword(trigger_type)), source, target, 0);
            return;
    }
}

// Runs one trigger on a piece; forced lets a dead piece past the dead test. The log line is
// written before the case is chosen, so a trigger with a source is logged even if its case then
// changes nothing, such as exhaust on a card-held piece.
void Tokens::trigger_token(Token& piece, TRIGGER_TYPES trigger_type, const EventPtr& cause,
                           std::int64_t amount, bool forced, const Subject& source, Token* second) {
    // Must stand before the dead test: destroy_token marks the piece dead before this trigger is
    // performed, so further down the effect would be skipped.
    if (trigger_type == TRIGGER_TYPES::destroy) piece.destroy();
    if (piece.dead && !forced) return;
    if (!source.is_none()) log_trigger(piece, trigger_type, amount, source);

    switch (trigger_type) {
        case TRIGGER_TYPES::support:
            // second is the partner piece. With a partner the tag is not asked for; without one
            // the piece serves as its own partner, provided it has the tag. Absorb follows the
            // same rule.
            if (second)
                piece.support(*second);
            else if (piece.has_tag(TAG_TYPES::support))
                piece.support(piece);
            break;
        case TRIGGER_TYPES::absorb:
            if (second)
                piece.absorb(*second);
            else if (piece.has_tag(TAG_TYPES::absorb))
                piece.absorb(piece);
            break;
        case TRIGGER_TYPES::attack:
            piece.attack();
            break;
        case TRIGGER_TYPES::appear:
            piece.appear();
            break;
        case TRIGGER_TYPES::passive:
            // A missing cause is replaced by a nil event, so passive does not have to deal with a
            // null pointer from here.
            if (piece.has_tag(TAG_TYPES::passive))
                piece.passive(cause ? cause : make_event(SOURCE_TYPES::comp, TYPES::nil));
            break;
        case TRIGGER_TYPES::countdown: {
            // An amount of 0 means one step: a countdown of 3 goes to 2 with amount 0 and to 1
            // with amount 2. The difference may fall below zero, and set_countdown receives it as
            // it is.
            const Stat steps = amount == 0 ? 1 : amount;
            piece.set_countdown(sat_sub(piece._countdown, steps), cause);
            break;
        }
        case TRIGGER_TYPES::max_countdown:
            // The maximum stays at 1 or more, and the countdown may not exceed it. With maximum 5,
            // countdown 4 and amount 3, the maximum becomes 2 and the countdown is set to 2; with
            // amount 9 both end at 1.
            piece._max_countdown = std::max<Stat>(sat_sub(piece._max_countdown, amount), 1);
            if (piece._countdown > piece._max_countdown)
                piece.set_countdown(piece._max_countdown, cause);
            break;
        case TRIGGER_TYPES::created:
            piece.created();
            break;
        case TRIGGER_TYPES::exhaust:
            if (piece.has_tag(TAG_TYPES::unexhaustable) || piece.held_by(HolderKind::card)) break;
            // piece.buff() is left out when the piece is its own source.
            if (!source.is_piece() || source.token().get() != &piece) piece.buff();
            piece.activate(false);
            break;
        case TRIGGER_TYPES::awake:
            piece.buff();
            piece.activate(true);
            // The refill is written straight to the field and not through set_countdown, so
            // status_check has to be called here.
            if (piece.has_tag(TAG_TYPES::uses)) {
                piece._countdown = piece._max_countdown;
                piece.status_check();
            }
            break;
        // Destroy has already run at the top of the method; the other three have no action here.
        case TRIGGER_TYPES::complete_countdown:
        case TRIGGER_TYPES::destroy:
        case TRIGGER_TYPES::consume:
        case TRIGGER_TYPES::all:
            break;
    }
}

// ---- Transformation
// ------------------------------------------------------------------------------

std::shared_ptr<Token> Tokens::resolve_kind(const Subject& new_kind) {
    // Returns the kind's own piece, not a clone as resolve_creation does, since transform_token
    // just passes it to resetup. A tier above 9 is refused: 10 gives null here, while creation
    // caps the tier at kHighestTier.
    if (new_kind.is_spawner()) return spawner_token();
    if (const std::string* name = new_kind.name()) return cards_->get_spawnable_reference(*name);
    if (const auto tier = new_kind.number()) {
        if (*tier < Cards::kLowestTier || *tier > 9) {
            console_line("Tokens: no kind of tier " + std::to_string(*tier) + " to transform into");
            return nullptr;
        }
        return cards_->get_token_reference(static_cast<int>(*tier));
    }
    return new_kind.token().lock();
}

// Changes the kind of the same Token object, so handles and queued events that name the piece stay
// valid. A missing piece, a card-held piece or a kind that cannot be resolved leaves everything as
// it was.
void Tokens::transform_token(const Subject& piece_subject, const Subject& new_kind,
                             const Subject& source) {
    if (new_kind.is_none()) return;
    const std::shared_ptr<Token> piece = piece_of(piece_subject, spawner_);
    if (!piece || piece->held_by(HolderKind::card)) return;
    const std::shared_ptr<Token> kind = resolve_kind(new_kind);
    if (!kind) return;

    if (piece == spawner_token()) board_->set_place_picture(without_blanks(kind->_token_name));

    const Subject target = piece->as_subject();
    if (piece->has_tag(TAG_TYPES::untransformable)) {
        seam_.x_log("LOG_CANNOT_TRANSFORM", "", source, target, 0);
        return;
    }
    // A piece that transforms itself writes no log line, and neither does a call without a source.
    if (!source.is_none() && !(source.is_piece() && source.token().get() == piece.get()))
        seam_.x_log("LOG_FORMAT_TRANSFORM", kind->get_local_name(), source, target, 0);

    // Copied before resetup replaces it. On the board, a tier-8 piece turned into its own kind
    // just plays its animation; other changes make the piece appear again, with the events that
    // brings.
    const std::string old_name = piece->_token_name;
    piece->resetup(*kind);
    piece->morph();

    // A piece already dead or parked has left play: it does not appear again.
    const bool in_play = !piece->dead && !piece->held_by(HolderKind::graveyard);
    if (piece->_index.on_board() && in_play) {
        if (piece->_tier == 8 && piece->_token_name == old_name)
            piece->act_animation();
        else
            appear_token(*piece);
    }
    check_discover_token(piece->_token_name);
}

// A null kind leaves the piece alone. Otherwise the other overload does the work, so card-held and
// untransformable pieces are refused here too.
void Tokens::transform_token(Token& piece, const std::shared_ptr<Token>& kind) {
    if (!kind) return;
    transform_token(piece.as_subject(), kind->as_subject());
}

void Tokens::check_discover_token(std::string_view name) {
    // The name is taken off the list before it is reported, so a later piece of the same kind
    // finds nothing and reports nothing.
    const auto found = std::find(undiscovered_tokens_.begin(), undiscovered_tokens_.end(), name);
    if (found == undiscovered_tokens_.end()) return;
    undiscovered_tokens_.erase(found);
    seam_.discover_token(name);
}

// ---- Buffs
// -----------------------------------------------------------------------------------------

void Tokens::buff_token(Token& piece, std::int64_t amount, BUFF_TYPES buff_type,
                        const Subject& source, bool silent, const Subject& second) {
    // A dead piece gets neither the change nor buff(). second is read for the level types alone,
    // where true means lowering.
    if (piece.dead) return;
    if (!silent) piece.buff();

    const bool lowering = second.is_true();
    if (buff_type == BUFF_TYPES::level_up || buff_type == BUFF_TYPES::level_up_9) {
        change_level(piece, amount, buff_type, source, lowering);
        return;
    }

    // Some cases write to the piece's own extra fields, others through this pointer to its
    // ability. A piece without an ability passes the latter unchanged. Sums go through sat_add, so
    // very large buffs stop at the limit instead of wrapping round.
    TokenAbility* kind = piece._token_ability.get();
    switch (buff_type) {
        case BUFF_TYPES::damage:
            piece.set_temporary_damage(sat_add(piece.temporary_damage(), amount));
            break;
        case BUFF_TYPES::multistrike:
            piece._extra_multistrike = sat_add(piece._extra_multistrike, amount);
            break;
        case BUFF_TYPES::permanent_multistrike:
            piece._extra_base_multistrike = sat_add(piece._extra_base_multistrike, amount);
            break;
        case BUFF_TYPES::permanent_base_multistrike:
            if (kind) kind->_multistrike = sat_add(kind->_multistrike, amount);
            break;
        case BUFF_TYPES::permanent_damage:
            piece._extra_damage = sat_add(piece._extra_damage, amount);
            break;
        case BUFF_TYPES::base_damage:
            if (kind) kind->_extra_damage = sat_add(kind->_extra_damage, amount);
            break;
        case BUFF_TYPES::base_power:
            if (kind) kind->_extra_power = sat_add(kind->_extra_power, amount);
            break;
        case BUFF_TYPES::targets:
            // amount plays no part here: the whole target list is replaced.
            if (kind) kind->_targets = {0, 1, 2, 3};
            break;
        case BUFF_TYPES::level_up:
        case BUFF_TYPES::level_up_9:
            break;
    }

    const Subject target = piece.as_subject();
    // Stands after the switch so that the card's description is rebuilt from the new values. For a
    // card-held piece the log needs a piece as source; elsewhere any source other than none will
    // do.
    if (piece.held_by(HolderKind::card)) {
        if (auto card = std::dynamic_pointer_cast<Card>(piece.source.lock()))
            card->refresh_description();
        if (source.is_piece())
            seam_.value_log(buff_verb(buff_type, false), amount, source, target, false, true);
    } else if (!source.is_none()) {
        seam_.value_log(buff_verb(buff_type, false), amount, source, target,
                        buff_type == BUFF_TYPES::base_damage, false);
    }
}

void Tokens::change_level(Token& piece, std::int64_t amount, BUFF_TYPES buff_type,
                          const Subject& source, bool lowering) {
    const bool to_nine = buff_type == BUFF_TYPES::level_up_9;
    // Raising stops at tier 8 unless the type is level_up_9, and a tier-9 piece cannot rise at
    // all. Lowering passes this test at every tier.
    if (!lowering && (piece._tier == 9 || (piece._tier == 8 && !to_nine))) return;

    std::int64_t tier = lowering ? std::max<std::int64_t>(sat_sub(piece._tier, amount), 1)
                                 : sat_add(piece._tier, amount);
    // From tier 6, an amount of 5 gives 11, which becomes 8 for level_up and 9 for level_up_9. An
    // amount of 2 gives 8 for both. Lowering tier 3 by 5 has already been held at 1.
    if (tier > 8) tier = to_nine ? 9 : 8;
    const std::shared_ptr<Token> kind = cards_->get_token_reference(static_cast<int>(tier), true);

    const Subject target = piece.as_subject();
    if (piece.held_by(HolderKind::card)) {
        if (auto card = std::dynamic_pointer_cast<Card>(piece.source.lock()))
            card->refresh_description();
        if (!source.is_none())
            seam_.value_log(buff_verb(buff_type, lowering), amount, source, target, false, true);
    } else if (!source.is_none()) {
        seam_.value_log(buff_verb(buff_type, lowering), amount, source, target, false, false);
    }
    // No tier-9 kind in the run: the piece keeps its kind.
    if (kind) transform_token(piece, kind);
}

// ---- Merge, consumption, combination
// --------------------------------------------------------------

void Tokens::merge_token(Token& moving, Token& onto, bool absorbed) {
    // moving leaves play while onto stays in its cell and may take the next tier. If either is
    // dead nothing happens, and no merge is counted.
    if (moving.dead || onto.dead) return;
    // Held while the moving piece is parked and its old holder lets go of it.
    const std::shared_ptr<Token> keep_moving = moving.weak_from_this().lock();
    const std::shared_ptr<Token> keep_onto = onto.weak_from_this().lock();
    seam_.add_statistic("Total Merges", 1);

    remove_token(moving);
    // The parked piece is still named by the events queued below, so it takes over the cell of the
    // merge.
    moving._index = onto._index;

    const bool supports = moving.has_tag(TAG_TYPES::support);
    // The bonuses are carried over before onto is transformed, since resetup works on the very
    // piece they are read from. With both pieces active, the larger value counts, not the sum:
    // temporary damage 3 and 5 gives 5.
    if (supports && !absorbed) {
        if (moving._active && onto._active) {
            moving.set_temporary_damage(
                std::max(moving.temporary_damage(), onto.temporary_damage()));
            moving._extra_multistrike =
                std::max(moving._extra_multistrike, onto._extra_multistrike);
            moving._extra_damage = std::max(moving._extra_damage, onto._extra_damage);
            moving._extra_base_damage =
                std::max(moving._extra_base_damage, onto._extra_base_damage);
            if (!moving._sub_token && onto._sub_token)
                moving.change_sub_token(onto._sub_token->clone());
            if (onto._extra_targets.size() > moving._extra_targets.size())
                moving._extra_targets = onto._extra_targets;
        } else if (onto._active) {
            // Here moving is exhausted and onto is not: onto's values replace moving's even where
            // they are lower, and moving wakes. If onto is exhausted instead, moving keeps its own
            // values.
            moving.set_temporary_damage(onto.temporary_damage());
            moving._extra_multistrike = onto._extra_multistrike;
            moving._extra_damage = onto._extra_damage;
            moving._extra_base_damage = onto._extra_base_damage;
            moving.activate(true);
        }
    }

    // The tier of moving decides: a tier-3 piece turns onto into the tier-4 kind. If the cards
    // have no reference for that tier, onto keeps its kind.
    if (moving._tier < 8 && !absorbed) {
        if (const std::shared_ptr<Token> next = cards_->get_token_reference(moving._tier + 1))
            transform_token(onto, next);
    } else {
        onto.morph();
    }

    if (absorbed) {
        // onto gets one absorb trigger, and each other piece found under its name gets a copy;
        // _tertiary is true for onto alone. With three such pieces on the board, three events are
        // queued. onto was not transformed on this path, so its name still finds its own kind.
        EventPtr absorb = trigger_event(SOURCE_TYPES::user, TRIGGER_TYPES::absorb, onto);
        absorb->_secondary = moving.as_subject();
        absorb->_tertiary = true;
        absorb->_animate = false;
        std::vector<EventPtr> absorbs{absorb};
        for (const auto& other : board_->scan_tokens(TokenScan::name(onto._token_name), {&onto})) {
            EventPtr copy = absorb->clone();
            copy->_primary = other->as_subject();
            copy->_tertiary = false;
            absorbs.push_back(std::move(copy));
        }
        queue(std::move(absorbs), InsertAt::front());
    }

    if (supports) {
        // Queued last, so this pair goes ahead of an appear event that transform_token has just
        // put at the front. The two events name the pieces in opposite roles.
        EventPtr trigger = trigger_event(SOURCE_TYPES::user, TRIGGER_TYPES::support, moving);
        trigger->_secondary = onto.as_subject();
        trigger->_animate = false;
        EventPtr support = piece_event(SOURCE_TYPES::user, TYPES::support, onto);
        support->_secondary = moving.as_subject();
        support->_animate = false;
        queue({std::move(trigger), std::move(support)}, InsertAt::front());
    }
}

void Tokens::consume_token(Token& consuming, Token& consumed, bool keep, bool animate) {
    // Parking can make the old holder let go of the piece, yet `name` refers into it and its
    // consume effect still has to run, so it is held until the end.
    const std::shared_ptr<Token> keep_consumed = consumed.weak_from_this().lock();
    GameHistory& history = seam_.game_history();
    const std::string& name = consumed._token_name;
    // The consumed list takes each name once, while the counter below rises with each matching
    // piece. Two Bananas in a row add one list entry but, if that name is in the set, two to the
    // counter.
    if (std::find(history.consumed.begin(), history.consumed.end(), name) == history.consumed.end())
        history.consumed.push_back(name);
    if (std::find(strawberries_and_bananas.begin(), strawberries_and_bananas.end(), name) !=
        strawberries_and_bananas.end())
        history.strawberries_and_bananas = sat_add(history.strawberries_and_bananas, 1);
    history.last_consumed = name;

    // With keep the piece stays where it is, but the history above and the consume effect below
    // still apply.
    if (!keep) {
        if (animate) consumed.consumed();
        remove_token(consumed);
    }
    consumed.consume(consuming);
    play_buff_sound();
    consuming.act_animation();
}

void Tokens::combine_token(Token& consuming, Token& consumed, bool keep, bool animate) {
    const std::shared_ptr<Token> keep_consumed = consumed.weak_from_this().lock();
    if (!(keep && animate)) consumed.consumed();
    if (!keep) remove_token(consumed);
    play_buff_sound();
    // One side's combine effect runs, not both: a combineable consumed piece comes first,
    // otherwise the consuming piece acts. The last argument is the consuming piece either way.
    if (consumed.has_tag(TAG_TYPES::combineable))
        consumed.combine(consuming, &consuming);
    else
        consuming.combine(consumed, &consuming);
}

// ---- Presentation
// --------------------------------------------------------------------------------

void Tokens::remove_highlights() {
    board_->highlight_tokens(std::nullopt);
}

void Tokens::play_pop_sound() {
    cue(FactorySoundCue{"pop", kPopPitchLow, kPopPitchHigh});
}

void Tokens::play_buff_sound() {
    cue(FactorySoundCue{"buff", 1.0, 1.0});
}

// ---- The helpful action
// --------------------------------------------------------------------------

void Tokens::do_something_helpful(const Subject& source) {
    // Draws one of five actions and queues its events instead of carrying them out. A draw that
    // finds no suitable piece or tier ends the call with nothing queued; an empty spawnable list
    // draws again.
    RandomGenerator& random = seam_.random();
    const auto keyword_event = [&](SOURCE_TYPES source_type, TYPES type, std::string_view key) {
        EventPtr event = make_event(source_type, type);
        event->_source_token = source;
        event->_text = run_.translate(key);
        return event;
    };
    while (true) {
        switch (random.randi_range(1, 5)) {
            case 1: {
                PieceList pieces;
                // Tiers 8 and 9 are left out because change_level turns a plain level_up away for
                // them.
                for (const auto& piece : board_->get_ordered_tokens(false))
                    if (piece->_tier >= 1 && piece->_tier <= 7) pieces.push_back(piece);
                random.shuffle(pieces);
                if (pieces.empty()) return;
                EventPtr level = keyword_event(SOURCE_TYPES::appear, TYPES::buff, "TEXT_LEVELUP");
                level->_payload = BUFF_TYPES::level_up;
                level->_damage = 1;
                level->_primary = pieces.front()->as_subject();
                queue({std::move(level)}, InsertAt::end());
                return;
            }
            case 2: {
                seam_.show_text(source, run_.translate("KEYWORD_CREATE"));
                const std::vector<std::string>& spawnables = cards_->pack_spawnables;
                // continue goes on with the while loop, not the switch, so another action is
                // drawn. The other four outcomes return, which ends the loop.
                if (spawnables.empty()) continue;
                EventPtr create =
                    keyword_event(SOURCE_TYPES::appear, TYPES::create, "KEYWORD_CREATE");
                create->_payload = spawnables[random.pick_index(spawnables.size())];
                queue({std::move(create)}, InsertAt::end());
                return;
            }
            case 3: {
                seam_.show_text(source, run_.translate("KEYWORD_BUFF"));
                std::vector<int> tiers;
                for (int tier = Cards::kLowestTier; tier <= Cards::kHighestTier; ++tier) {
                    const auto reference = cards_->get_token_reference(tier);
                    if (reference && reference->has_tag(TAG_TYPES::attack)) tiers.push_back(tier);
                }
                random.shuffle(tiers);
                if (tiers.empty()) return;
                const int tier = tiers.front();
                // The chosen tier is buffed wherever it is found: its reference, the spawner's
                // piece if the tier matches, and its pieces on the board. With a matching spawner
                // piece and two on the board, four events of 1 damage are queued.
                PieceList targets{cards_->get_token_reference(tier)};
                if (const auto waiting = spawner_token(); waiting && waiting->_tier == tier)
                    targets.push_back(waiting);
                for (const auto& piece : board_->scan_tokens(TokenScan::tier(tier)))
                    targets.push_back(piece);
                std::vector<EventPtr> buffs;
                for (const auto& piece : targets) {
                    EventPtr buff =
                        keyword_event(SOURCE_TYPES::appear, TYPES::buff, "KEYWORD_BUFF");
                    buff->_payload = BUFF_TYPES::damage;
                    buff->_damage = 1;
                    buff->_primary = piece->as_subject();
                    buffs.push_back(std::move(buff));
                }
                queue(std::move(buffs), InsertAt::end());
                return;
            }
            case 4: {
                seam_.show_text(source, run_.translate("KEYWORD_CREATE"));
                PieceList pieces = board_->get_ordered_tokens(true);
                random.shuffle(pieces);
                if (pieces.empty()) return;
                EventPtr copy = make_event(SOURCE_TYPES::appear, TYPES::create);
                // The payload is the piece itself, so resolve_creation clones it and its
                // countdowns are kept. The copied piece, not the caller's source, is named as the
                // source.
                copy->_payload = pieces.front()->as_subject();
                copy->_source_token = pieces.front()->as_subject();
                queue({std::move(copy)}, InsertAt::end());
                return;
            }
            default: {
                // The new order stays in sports_ for the next call. front() below needs the list
                // to be non-empty.
                random.shuffle(sports_);
                EventPtr practice =
                    keyword_event(SOURCE_TYPES::passive, TYPES::practice, "KEYWORD_PRACTICE");
                practice->_payload = sports_.front();
                practice->_damage = 1;
                queue({std::move(practice)}, InsertAt::end());
                return;
            }
        }
    }
}

// ---- The create performer
// ------------------------------------------------------------------------

void Tokens::perform_create(const EventPtr& event) {
    // Performs one create event. Each later exit except the one for an unusable payload queues a
    // post_create event, whose payload tells whether a piece was made.
    if (event->_payload.is_none()) return;

    EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_create);
    post->_payload = true;
    post->_source_token = event->_source_token;

    BoardIndex cell = event->_index;
    // The cell in the event is a wish: if it is taken, a random empty one is used, and the
    // creation fails only when none is left.
    if (!board_->get_token(cell).is_empty()) {
        const std::optional<BoardIndex> empty = board_->get_random_empty_index();
        if (!empty) {
            post->_payload = false;
            // The quantity has to be copied before it is cleared below. If 3 were asked for on a
            // full board, post_create reports false with 3 and the event is left with 0.
            post->_secondary = event->_quantity;
            post->_primary = event->_payload;
            event->_quantity = 0;
            queue({std::move(post)}, InsertAt::front());
            seam_.add_log(run_.translate("LOG_FULL"));
            return;
        }
        cell = *empty;
    }

    Subject what = event->_payload;
    // One Banana in twenty becomes a BananaBunch: of the numbers 0 to 19, just 0 matches. The draw
    // is the last part of the test, so other payloads leave the random sequence untouched.
    if (const std::string* name = what.name();
        name && *name == "Banana" && seam_.random().randi_range(0, 19) == 0)
        what = std::string("BananaBunch");

    if (const auto creator = event->_source_token.token().lock()) creator->act_animation();
    const std::shared_ptr<Token> piece =
        create_token(what, cell, false, false, event->_source_token);
    // Nothing could be made of the payload: nothing was created to report.
    if (!piece) return;
    piece->_index = cell;

    if (event->_tertiary.is_true()) {
        EventPtr exhaust = trigger_event(SOURCE_TYPES::appear, TRIGGER_TYPES::exhaust, *piece);
        exhaust->_animate = false;
        exhaust->_source_token = event->_source_token;
        queue({std::move(exhaust)}, InsertAt::front());
    }
    post->_primary = piece->as_subject();
    // Put at the front last, after the place event from create_token and the exhaust trigger, so
    // the order becomes post_create, exhaust if asked for, then place.
    queue({std::move(post)}, InsertAt::front());
    seam_.general_log("create", event->_source_token, piece->as_subject());
}

}  // namespace tierfall
