// Stat reads and saved records of pieces.
//
// A stat is read many times per action (attacks, descriptions, the stat eye), each read walking
// the board's check pieces and the persistents. Measured: a damage read on a full board whose
// pieces are half auras, with two persistents that check too; and a piece with a sub-token and
// extra data written to JSON text and read back.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::token_testing;

constexpr KindDef kRows[] = {kTestBasic, kTestFood};
REGISTER_TOKEN_ROWS(kRows)
REGISTER_TOKEN("TestAura", TestAura)

void BM_DamageReadOnAFullBoard(benchmark::State& state) {
    FakeRun run;
    for (int cell = 0; cell < 16; ++cell)
        run.place(BoardIndex::from_reading_position(cell), cell % 2 ? "TestAura" : "TestBasic");
    for (int i = 0; i < 2; ++i) run.hold("Shifter", false, std::make_shared<TestShift>());
    auto piece = run.make("TestBasic");
    for (auto _ : state) benchmark::DoNotOptimize(piece->get_damage());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DamageReadOnAFullBoard);

void BM_PieceSaveAndLoadThroughJson(benchmark::State& state) {
    FakeRun run;
    auto piece = run.make("TestBasic", 0);
    piece->_extra_data = {
        {"History", Value::List{Value(BoardIndex{1, 2}), Value(BoardIndex{0, 0})}},
        {"beer_count", 3},
        {4, true}};
    piece->change_sub_token(run.make("TestFood", 0));
    for (auto _ : state) {
        const std::string text = token_save_to_json(piece->save_token()).dump();
        const auto read = token_save_from_json(nlohmann::json::parse(text));
        auto loaded = Token::create(&run);
        loaded->load_token(*read);
        benchmark::DoNotOptimize(loaded);
        run.recorded.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PieceSaveAndLoadThroughJson);

}  // namespace
