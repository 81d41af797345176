// The cost of formatting a card's description (every keyword of the English table is looked
// for) and of finding its definitions, as a card or the info panel does when a text changes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "rules/core/translations.hpp"
#include "rules/info/description.hpp"

namespace {

using namespace tierfall;

TranslationTable english() {
    TranslationTable table;
    std::ifstream in(std::string(TIERFALL_ASSETS_DIR) + "/i18n/en.txt");
    std::ostringstream text;
    text << in.rdbuf();
    table.parse(text.str());
    return table;
}

constexpr const char* kText =
    "Appear: Deal #12# damage to the first @2@ enemies. Destroyed: leaves a Bat behind. Buff every Fruit next to it.";

void BM_FormatDescription(benchmark::State& state) {
    const TranslationTable table = english();
    DescriptionLanguage language(table);
    language.set_locales();
    Description description(language, kText);
    for (auto _ : state) benchmark::DoNotOptimize(description.get_formatted_description());
}
BENCHMARK(BM_FormatDescription);

void BM_DescriptionDefinitions(benchmark::State& state) {
    const TranslationTable table = english();
    DescriptionLanguage language(table);
    language.set_locales();
    Description description(language, kText);
    for (auto _ : state) {
        benchmark::DoNotOptimize(description.get_definitions());
        benchmark::DoNotOptimize(description.get_spawnables());
    }
}
BENCHMARK(BM_DescriptionDefinitions);

}  // namespace
