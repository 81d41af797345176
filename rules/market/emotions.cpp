/*
 * Runs the emotion roulette and the payout of held emotions. Market calls open, which spins at
 * once; prompt then says what may be answered, and answer either pays for another spin or creates
 * the landed emotion and closes the roulette. Every spin draws from pool_ and keeps out of
 * blacklist_, which grows by the landed name each time and is rebuilt when it nears the size of
 * the pool. setup has to supply the pool before the first spin.
 */
#include "rules/market/emotions.hpp"

#include <algorithm>

#include "rules/core/run_context.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"

namespace tierfall {

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& pack_emotions() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::pair<std::string, std::string>> kPackEmotions = {
        {"Home", "Solemn"},      {"Halloween", "Horrified"}, {"City", "Sleepy"},
        {"Creativity", "Overwhelmed"}, {"Fruit", "Infatuated"}, {"Drinks", "PartyReady"},
        {"Nature", "InAwe"},     {"Sports", "Sweaty"},       {"Food", "Hungry"},
        {"Science", "Smart"},    {"Hobbies", "Mischievous"},
    };
    return kPackEmotions;
}

std::vector<std::string> emotion_pool(
    const std::vector<std::string>& unlocked,
    const std::vector<std::pair<std::string, std::string>>& pack_emotions,
    const std::vector<std::string>& played_packs) {
    std::vector<std::string> pool;
    for (const std::string& emotion : unlocked) {
        // The list is searched by emotion, not by pack. "Hungry" is dropped unless "Food" is
        // played, while an emotion that belongs to no pack is not found here and stays in the
        // pool.
        const auto of_pack = std::find_if(pack_emotions.begin(), pack_emotions.end(),
                                          [&](const auto& entry) { return entry.second == emotion; });
        if (of_pack != pack_emotions.end() && !contains(played_packs, of_pack->first)) continue;
        pool.push_back(emotion);
    }
    return pool;
}

void Emotions::setup(std::vector<std::string> pool) {
    active_ = true;
    pool_ = std::move(pool);
    blacklist_ = market_.market_blacklist;
}

void Emotions::reset_blacklist() {
    // Starting again from the market's list forgets the emotions landed on so far, which makes
    // them available again unless they are held.
    blacklist_ = market_.market_blacklist;
    // Held emotions stay out of the roulette while they are held.
    for (const auto& emotion : market_.holder().get_persistents(TAG_TYPES::emotion))
        blacklist_.push_back(emotion->_token_name);
}

void Emotions::open() {
    shop_ = true;
    for (const auto& emotion : market_.holder().get_persistents(TAG_TYPES::emotion))
        blacklist_.push_back(emotion->_token_name);
    spin();
}

void Emotions::spin() {
    // Counted before the seed is made, so the first spin uses "emotion1" and each reroll gets a
    // seed of its own.
    ++rolled_;
    MarketRunSeam& seam = market_.seam();
    seam.generate_seed("emotion" + std::to_string(rolled_));
    // Must be emptied before the loop, because the repeat rule looks at the last step and would
    // otherwise compare with the previous spin.
    steps_.clear();
    // No step repeats the previous one or lands on the blacklist; when the pool leaves no such
    // name, the blacklist and then the repeat rule give way, so that the spin always ends.
    const auto allowed = [&](const std::string& name, bool avoid_repeat) {
        return !contains(blacklist_, name) &&
               !(avoid_repeat && !steps_.empty() && steps_.back() == name);
    };
    for (int step = 0; step < kSteps; ++step) {
        // Worked out anew for each step, since the previous step changes what is allowed. With a
        // pool of A and B and A blacklisted, step 0 gives B; at step 1 no name passes both rules,
        // so only the blacklist is kept and B shows again.
        const bool can_avoid_repeat = std::any_of(pool_.begin(), pool_.end(), [&](const auto& n) {
            return allowed(n, true);
        });
        const bool can_avoid_blacklist = std::any_of(
            pool_.begin(), pool_.end(), [&](const auto& n) { return allowed(n, false); });
        std::string name;
        // Draws again until a name passes the rules still in force. The two flags guarantee that
        // such a name exists, and the pool must not be empty.
        do {
            name = pool_[seam.random().pick_index(pool_.size())];
        } while ((can_avoid_repeat && !allowed(name, true)) ||
                 (!can_avoid_repeat && can_avoid_blacklist && !allowed(name, false)));
        steps_.push_back(name);
    }
    last_emotion_ = steps_.back();
    blacklist_.push_back(last_emotion_);
    // Runs after the landed name has been added, so with a pool of 11 the blacklist is rebuilt
    // once it has 10 entries.
    if (blacklist_.size() + 1 >= pool_.size()) reset_blacklist();
}

std::optional<Prompt> Emotions::prompt() const {
    if (!shop_) return std::nullopt;
    Prompt prompt{Decision::emotion, {{Choice::take}}};
    if (market_.seam().rerolls() > 0) prompt.choices.push_back({Choice::reroll});
    return prompt;
}

bool Emotions::answer(const PromptChoice& choice) {
    const std::optional<Prompt> pending = prompt();
    // A choice that the current prompt does not offer is refused before anything changes, so a
    // reroll cannot be spent when none is left.
    if (!pending || !pending->allows(choice)) return false;
    if (choice.choice == Choice::reroll) {
        market_.change_rerolls(market_.seam().rerolls() - 1);
        spin();
        return true;
    }
    // Market::answer reads is_open afterwards to learn that the roulette is done. The emotion is
    // created before the take_emotion check that names it, and the events are performed last.
    shop_ = false;
    market_.holder().create_persistent(last_emotion_);
    market_.holder().persistent_check(last_emotion_, TAG_TYPES::take_emotion);
    market_.seam().run_event_list_out();
    return true;
}

void Emotions::trigger_emotions() {
    // The two hooks bracket each emotion's turn with begin_payout and end_payout.
    PersistentsHolder::EachPersistent around;
    around.before = [](Persistent& emotion) { emotion.begin_payout(); };
    around.after = [](Persistent& emotion) { emotion.end_payout(); };
    market_.holder().persistent_check(this, TAG_TYPES::emotion, around);
}

std::shared_ptr<Persistent> Emotions::add_random_emotion() {
    if (pool_.empty()) return nullptr;
    return market_.holder().create_persistent(
        pool_[market_.seam().random().pick_index(pool_.size())]);
}

std::shared_ptr<Token> Emotions::create_random_emotion() { return add_random_emotion(); }

void Emotions::show_text(const std::string& text) {
    RunContext& run = market_.holder().run();
    // The whiff is recognised by its translated wording, so the text passed in must come from the
    // same translation.
    const bool whiff = text == run.translate("TEXT_WHIFF");
    run.stage().play(Cue{ScreenTextCue{"Emotions", text, whiff ? "whiff" : ""}, true});
}

}  // namespace tierfall
