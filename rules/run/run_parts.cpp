#include "rules/run/run_parts.hpp"

#include <algorithm>
#include <charconv>

#include "base/console.hpp"
#include "base/saturating.hpp"
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/challenge_catalogue.hpp"

namespace tierfall {

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void add_once(std::vector<std::string>& names, std::string_view name) {
    if (!contains(names, name)) names.emplace_back(name);
}

std::string fill(std::string text, const LogFields& fields) {
    for (const auto& [placeholder, value] : fields) text = replace_all(std::move(text), placeholder, value);
    return text;
}

}  // namespace

// ---- DefaultProgression --------------------------------------------------------------------------

const std::vector<std::string>& DefaultProgression::default_packs() {
    static const std::vector<std::string> kPacks = {"Home", "Halloween", "City", "Creativity"};
    return kPacks;
}

const std::vector<std::string>& DefaultProgression::default_difficulties() {
    static const std::vector<std::string> kDefaultDifficulties = {"Chill", "Blushing"};
    return kDefaultDifficulties;
}

const std::vector<std::string>& DefaultProgression::default_boards() {
    static const std::vector<std::string> kBoards = {"YellowBoard"};
    return kBoards;
}

const std::vector<std::string>& DefaultProgression::default_emotions() {
    static const std::vector<std::string> kEmotions = {
        "StarStruck", "Tired",  "Ecstatic", "Angry",     "Greedy", "Suspicious", "Flirty",
        "Emotional",  "Cheeky", "Huggy",    "Solemn",    "Horrified", "Sleepy",  "Overwhelmed"};
    return kEmotions;
}

bool DefaultProgression::is_unlocked(std::string_view name) const {
    return contains(default_packs(), name) || contains(default_difficulties(), name) ||
           contains(default_boards(), name) || contains(emotions_, name);
}

void DefaultProgression::discover_token(std::string_view name) {
    add_once(discovered_tokens_, name);
    save_progression();
}

void DefaultProgression::add_statistic(std::string_view name, std::int64_t amount) {
    const auto found = stats_.find(name);
    if (found == stats_.end())
        stats_.emplace(std::string(name), amount);
    else
        found->second += amount;
}

void DefaultProgression::raise_statistic(std::string_view name, std::int64_t value) {
    const auto found = stats_.find(name);
    if (found == stats_.end())
        stats_.emplace(std::string(name), value);
    else
        found->second = std::max(found->second, value);
}

std::int64_t DefaultProgression::statistic(std::string_view name) const {
    const auto found = stats_.find(name);
    return found == stats_.end() ? 0 : found->second;
}

void DefaultProgression::check_discover_enemy(std::string_view name) {
    if (contains(discovered_enemies_, name)) return;
    discovered_enemies_.emplace_back(name);
    save_progression();
}

void DefaultProgression::record_enemy_progress(std::string_view selection, std::int64_t wave) {
    const auto found = furthest_.find(selection);
    if (found == furthest_.end())
        furthest_.emplace(std::string(selection), wave);
    else
        found->second = std::max(found->second, wave);
}

std::int64_t DefaultProgression::furthest_progress(std::string_view selection) const {
    const auto found = furthest_.find(selection);
    return found == furthest_.end() ? 0 : found->second;
}

void DefaultProgression::unlock_emotion(std::string_view name) {
    if (contains(emotions_, name)) return;
    emotions_.emplace_back(name);
    save_progression();
}

std::optional<MarketSave> NoSaver::load_current_game() { return std::nullopt; }

// ---- Modes, helper, info panel -------------------------------------------------------------------

int daily_difficulty(std::int64_t daily_wins) {
    return saturate_to_int(std::max<std::int64_t>(daily_wins, 0) / 3 + 2);
}

void RunModes::setup_challenge(std::string_view name) {
    const ChallengeRow* challenge = find_challenge(name);
    if (!challenge) {
        console_line("run: \"" + std::string(name) + "\" is no challenge; no challenge is set up");
        return;
    }
    if (run_) run_->set_difficulty(challenge->difficulty);
    if (holder_) holder_->create_persistent(name);
}

void RunModes::setup_daily() {
    if (run_ && progression_) run_->set_difficulty(daily_difficulty(progression_->daily_wins()));
    console_line("run: the daily mode is not played here; the run has no modifiers");
}

bool RunHelper::check_first() {
    if (!hints_ || contains(progression_.used_guides(), kFirstGuide)) return false;
    progression_.use_guide(std::string(kFirstGuide));
    progression_.save_progression();
    return true;
}

void InfoPanel::open(const Subject& item) {
    if (is_open()) return;
    item_ = item;
    if (shown_) shown_->open(item);
    else open_ = true;
}

void InfoPanel::close(bool force) {
    if (shown_) shown_->close(force);
    open_ = false;
}

// ---- RunLog --------------------------------------------------------------------------------------

void RunLog::add_log(std::string line) {
    if (!lines_.empty() && lines_.back().text == line) {
        ++lines_.back().count;
        return;
    }
    lines_.push_back({std::move(line), 1});
    if (lines_.size() > kLines) lines_.erase(lines_.begin());
}

std::string RunLog::name_of(const Subject& subject) const {
    if (const std::string* text = subject.name()) return *text;
    if (const std::shared_ptr<Enemy> enemy = subject.enemy().lock()) return enemy->_local_name;
    if (run_)
        if (const std::shared_ptr<Token> piece = run_->subject_piece(subject)) return piece->get_local_name();
    return {};
}

std::string RunLog::verb(std::string_view name) const {
    return translations_.translate("LOG_VERB_" + to_capitals(name));
}

void RunLog::add_formatted(std::string_view key, const LogFields& fields) {
    add_log(fill(translations_.translate(key), fields));
}

void RunLog::log(std::string_view format, LogFields fields) { add_formatted(format, fields); }

void RunLog::general_log(std::string_view verb_name, const Subject& source, const Subject& target) {
    const std::string source_name = name_of(source);
    add_formatted("LOG_FORMAT_GENERAL", {{"{SRC}", source_name},
                                          {"{VERB}", verb(verb_name)},
                                          {"{DST}", target.is_none() ? source_name : name_of(target)}});
}

void RunLog::value_log(std::string_view verb_name, std::int64_t amount, const Subject& source,
                       const Subject& target, bool everywhere, bool future) {
    const std::string_view key = future ? "LOG_FORMAT_FUTURE" : everywhere ? "LOG_FORMAT_EVERYWHERE" : "LOG_FORMAT_VALUE";
    add_formatted(key, {{"{SRC}", name_of(source)},
                        {"{VERB}", verb(verb_name)},
                        {"{DST}", name_of(target)},
                        {"{PWR}", std::to_string(amount)}});
}

void RunLog::x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
                   std::int64_t amount) {
    add_formatted(key, {{"{SRC}", name_of(source)},
                        {"{X}", std::string(x)},
                        {"{DST}", name_of(target)},
                        {"{PWR}", std::to_string(amount)}});
}

void RunLog::attack_log(std::string_view verb_name, std::int64_t damage, const Subject& source,
                        const std::string& target_text) {
    add_formatted("LOG_FORMAT_ATTACKED", {{"{SRC}", name_of(source)},
                                           {"{VERB}", verb(verb_name)},
                                           {"{DMG}", std::to_string(damage)},
                                           {"{DST}", target_text}});
}

// ---- FixedClock ----------------------------------------------------------------------------------

std::int64_t FixedClock::local_day() {
    std::int64_t day = 0;
    const char* end = date_.data() + date_.size();
    const auto [last, error] = std::from_chars(date_.data(), end, day);
    if (error != std::errc() || last != end) return 0;
    return day;
}

}  // namespace tierfall
