// The emotions: the roulette before the market of wave 3, whose result becomes a persistent
// tagged `emotion`, and the payout after the market choice of wave 8, where every held emotion
// acts in the holder's order.
//
// The roulette spins nine steps, seeded by "emotion" and the number of spins so far; no step
// shows the previous step's emotion or one of the blacklist (the market's blacklist, the held
// emotions and the emotions it landed on). Taking the landed emotion creates it; a reroll
// spends one of the market's rerolls and spins again.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/market/prompt.hpp"

namespace tierfall {

class Market;
class Persistent;

// The roulette's pool: the unlocked emotions in the catalogue's order, less each pack emotion
// (pack, emotion) whose pack is not played.
std::vector<std::string> emotion_pool(
    const std::vector<std::string>& unlocked,
    const std::vector<std::pair<std::string, std::string>>& pack_emotions,
    const std::vector<std::string>& played_packs);

// Each pack's own emotion, (pack, emotion), in the catalogue's order.
const std::vector<std::pair<std::string, std::string>>& pack_emotions();

class Emotions final : public RunEmotionsSeam {
public:
    static constexpr int kSteps = 9;

    explicit Emotions(Market& market) : market_(market) {}

    // At the start of a run and after loading one; the blacklist starts as the market's.
    void setup(std::vector<std::string> pool) override;
    bool active() const override { return active_; }

    // The roulette opens (from the market of wave 3): held emotions join the blacklist and the
    // first spin runs.
    void open();
    bool is_open() const override { return shop_; }
    std::optional<Prompt> prompt() const;
    // Take or reroll. When the emotion has been taken the roulette closes (`is_open` false).
    bool answer(const PromptChoice& choice);

    // The payout: each held emotion, in the holder's order, acts with this screen as its
    // `misc`, and its events are performed before the next one is shown.
    void trigger_emotions();
    // A random emotion of the pool (held ones not excluded), created; null for an empty pool.
    std::shared_ptr<Persistent> add_random_emotion();
    std::shared_ptr<Token> create_random_emotion() override;
    // A translated text over the screen; the whiff ("TEXT_WHIFF") with its sound.
    void show_text(const std::string& text);

    const std::vector<std::string>& pool() const { return pool_; }
    const std::vector<std::string>& blacklist() const { return blacklist_; }
    // The names the last spin showed, step by step; the last is the landed emotion.
    const std::vector<std::string>& last_spin() const { return steps_; }
    const std::string& landed() const { return last_emotion_; }
    int rolled() const { return rolled_; }

private:
    void spin();
    void reset_blacklist();

    Market& market_;
    std::vector<std::string> pool_;
    std::vector<std::string> blacklist_;
    std::vector<std::string> steps_;
    std::string last_emotion_;
    int rolled_ = 0;
    bool active_ = false;
    bool shop_ = false;
};

}  // namespace tierfall
