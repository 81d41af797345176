#include "view/run/decision_panels.hpp"

namespace tierfall::view::run {

namespace {

bool is_market(Decision decision) {
    return decision == Decision::token_market || decision == Decision::power_market || decision == Decision::emotion;
}

}  // namespace

DecisionPanels::DecisionPanels(engine::Media& media, engine::Layout layout, StandardRun& run, RunScreen& screen,
                               const Manifest* manifest)
    : Node("DecisionPanels"), run_(run), screen_(screen) {
    const market::MarketLayout places = market::MarketLayout::for_layout(layout);
    Main& main = run.main();
    market_ = &make_child<market::MarketScreen>(media, layout, run.market(), manifest);
    mulligan_ = &make_child<market::PackMulliganPanel>(
        media, places.mulligan, run.mulligan(), [&main](std::string_view key) { return main.translate(key); });
    swap_ = &make_child<market::SwapModal>(media, places.swap, run.swap(), main);
    const auto through_run = [this](const PromptChoice& choice) { return answer(choice); };
    market_->answer_through(through_run);
    // The screen's info panel is the run's: it introduces the start's persistents, and closing
    // it answers the run's question.
    run.info().show_on(&screen.info());
    market_->set_info_panel(&screen.info());
    market_->set_deck_open([&screen] { return screen.deck().is_open(); });
    screen.info().close_signal.connect(connections(), [this] {
        const std::optional<RunPrompt> prompt = run_.prompt();
        if (prompt && prompt->decision == Decision::info_panel) answer({Choice::close});
    });
    mulligan_->answer_through(through_run);
    swap_->answer_through(through_run);
    // The market's enemies button and the mulligan's open the wave information; the mulligan's
    // buttons stay blocked behind it until it closes.
    market_->enemies_pressed.connect(connections(), [this] { screen_.wave_bar().open_info(screen_.wave_bar_state()); });
    mulligan_->enemies_pressed.connect(connections(), [this] {
        if (screen_.wave_bar().open_info(screen_.wave_bar_state())) mulligan_->block(true);
    });
    screen_.wave_info().closed.connect(connections(), [this] { mulligan_->block(false); });
    market_->set_sounds(&screen.sounds());
    mulligan_->set_sounds(&screen.sounds());
    follow(true);
}

bool DecisionPanels::answer(const PromptChoice& choice) {
    const bool taken = run_.answer(choice);
    // What the answer played starts at once; the panels follow the run's next prompt.
    follow(true);
    return taken;
}

std::optional<Decision> DecisionPanels::wanted() const {
    const std::optional<RunPrompt> prompt = run_.prompt();
    if (!prompt) return std::nullopt;
    const bool playing = screen_.chain() && screen_.chain()->busy();
    switch (prompt->decision) {
        case Decision::swap:
            return prompt->decision;
        case Decision::token_market:
        case Decision::power_market:
        case Decision::emotion:
        case Decision::mulligan:
            if (playing) return std::nullopt;
            return prompt->decision;
        case Decision::info_panel:
        case Decision::run_over:
            return std::nullopt;
    }
    return std::nullopt;
}

void DecisionPanels::follow(bool force) {
    const std::optional<Decision> now = wanted();
    const std::optional<RunPrompt> prompt = run_.prompt();
    const bool changed = force || now != shown_ || prompt != seen_;
    shown_ = now;
    seen_ = prompt;
    // Only the wanted panel shows; one that goes keeps what it showed while it closes.
    market_->set_shown(shown_ && is_market(*shown_));
    mulligan_->set_shown(shown_ == Decision::mulligan);
    swap_->set_shown(shown_ == Decision::swap);
    // A panel reads its own decision's state again after its clicks.
    if (changed) {
        market_->refresh();
        mulligan_->refresh();
        swap_->refresh();
    }
    // An open overlay (the helper's message) keeps the panels' clicks.
    market_->set_overlay(run_.main().overlay);
}

void DecisionPanels::process(double /*dt*/) { follow(false); }

bool DecisionPanels::animating() const {
    return market_->player().playing() || market_->reroll_player().playing() ||
           market_->roulette().player().playing() || mulligan_->player().playing() || swap_->player().playing();
}

void DecisionPanels::pointer_event(const engine::InputEvent& event, double now) {
    follow(false);
    // The open wave information lies over every panel: the run screen's wave bar takes it all.
    if (screen_.wave_bar().is_open()) {
        screen_.pointer_event(event, now);
        return;
    }
    // The open info panel keeps every click until its release closes it.
    if (screen_.info().is_open()) {
        if (event.type != engine::InputEvent::Type::PointerMoved) screen_.pointer_event(event, now);
        return;
    }
    const engine::Vec2 p = event.pointer;
    const bool release = event.released(engine::Action::LeftClick);
    bool covered = false;
    if (shown_ && is_market(*shown_)) {
        if (market_->pointer_event(event, now)) return;
        covered = *shown_ == Decision::emotion || !run_.market().is_hiding();
    } else if (shown_ == Decision::mulligan) {
        if (release && mulligan_->click(p, run_.main().overlay)) return;
        covered = true;
    } else if (shown_ == Decision::swap) {
        if (release && swap_->click(p)) return;
        // The question holds the game until it is answered: hidden, it shows the board, no more.
        covered = true;
    }
    // An open panel keeps the clicks meant for the board, not the pointer's moves.
    if (covered && event.type != engine::InputEvent::Type::PointerMoved) return;
    screen_.pointer_event(event, now);
}

}  // namespace tierfall::view::run
