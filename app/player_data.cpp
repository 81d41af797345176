/*
 * Reads the player's texts and data from disk, and goes on with keys, with English or with a
 * player held in memory when a file or the folder is missing. The data is built in one pass whose
 * steps depend on each other. Options changed later come back through a callback that updates the
 * progression first and then the file. Without a folder the members backed by files stay null.
 */
#include "app/player_data.hpp"

#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

#include "engine/tsv.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/achievements.hpp"

namespace tierfall::app {

std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::string text;
    if (!engine::read_text_file(path, text)) return std::nullopt;
    return text;
}

std::string local_day() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is added before the division, so the day turns at local midnight: 84600 s (23:30
    // UTC on day 0) with an offset of 3600 gives 88200 / 86400 = day 1.
    return std::to_string((static_cast<long long>(now) + local.tm_gmtoff) / 86400);
}

namespace {

// The table read from `file`; what cannot be read of it is said, with what is shown
// instead.
TranslationTable parsed(const std::filesystem::path& file, const std::optional<std::string>& text) {
    TranslationTable table;
    if (!text) {
        std::fprintf(stderr, "tierfall: the English texts were not found (%s); keys are shown instead\n",
                     file.c_str());
        return table;
    }
    std::vector<TranslationTable::ParseError> errors;
    table.parse(*text, &errors);
    if (table.size() == 0) {
        std::fprintf(stderr, "tierfall: %s holds no English texts; keys are shown instead\n", file.c_str());
        return table;
    }
    // Five bad lines print three reasons and then "2 more"; the entries that did parse stay in the
    // table.
    constexpr std::size_t kShown = 3;
    for (std::size_t i = 0; i < errors.size() && i < kShown; ++i)
        std::fprintf(stderr, "tierfall: %s:%d: %s\n", file.c_str(), errors[i].line, errors[i].reason.c_str());
    if (errors.size() > kShown)
        std::fprintf(stderr, "tierfall: %s: %zu more lines could not be read\n", file.c_str(), errors.size() - kShown);
    if (!errors.empty())
        std::fprintf(stderr, "tierfall: texts missing from %s show their keys instead\n", file.c_str());
    return table;
}

}  // namespace

FlowTexts run_texts(const std::filesystem::path& i18n, const std::string& language) {
    const std::filesystem::path english = i18n / "en.txt";
    FlowTexts texts{parsed(english, read_text(english))};
    const auto locale = language_locale(language);
    // A language without a known locale and English itself both end here with the English table.
    if (!locale || *locale == "en") return texts;
    const std::filesystem::path file = i18n / (std::string(*locale) + ".txt");
    const std::optional<std::string> text = read_text(file);
    if (!text) {
        std::fprintf(stderr, "tierfall: there are no %s texts yet (%s); English is shown\n", language.c_str(),
                     file.c_str());
        return texts;
    }
    TranslationTable local;
    local.parse(*text);
    local.fill_from(texts.table);
    return {std::move(local), std::string(*locale)};
}

void PlayerData::save_options() {
    progression->set_options(options);
    if (options_file) options_file->save(options);
}

void PlayerData::reload_saved_run() {
    // Without a file, `saved` keeps what it holds in memory.
    if (saved_run) saved = saved_run->load(Manifest{});
}

FlowPlayer PlayerData::flow_player() {
    // The callback holds `this`, so this PlayerData must stay at its address, neither moved nor
    // destroyed, for as long as the callback may run.
    return FlowPlayer{*progression, service.get(), saved_run.get(), saved, options,
                      [this](const OptionsConfig& changed) {
                          options = changed;
                          save_options();
                      }};
}

PlayerData player_data(const std::optional<std::filesystem::path>& folder) {
    PlayerData data;
    if (!folder) {
        data.progression = std::make_unique<PlayerProgression>();
        return data;
    }
    std::error_code ec;
    std::filesystem::create_directories(*folder, ec);
    // The service comes before the store and the store before the progression, as each later one
    // takes a raw pointer to the one before. The pointees live on the heap, so the pointers stay
    // valid when `data` is returned.
    data.service = platform::make_platform_service(platform::PlatformFeatures::this_machine(), folder);
    data.store = std::make_unique<platform::StoredProgression>(*folder, data.service.get());
    data.progression = std::make_unique<PlayerProgression>(data.store->load_data(), data.store.get());
    // What the menu does when it first opens.
    data.progression->check_unlockables();
    AchievementHunter(*data.progression, data.service.get()).check_unlock_achievement();
    data.saved_run = std::make_unique<platform::SavedRunFile>(*folder);
    data.saved = data.saved_run->load(Manifest{});
    data.saved_run->store(data.saved);
    data.options_file = std::make_unique<platform::OptionsFile>(*folder);
    data.options = data.options_file->load();
    // Hands the loaded options to the progression too, besides writing the file.
    data.save_options();
    return data;
}

}  // namespace tierfall::app
