/*
 * Turns the rules' cues into what the row shows. play_cues() takes a list in order and passes the
 * cues that handles() accepts to play(), which finds or makes the enemy's figure through
 * figure_for() and acts on it, or turns to the hit numbers, the animator, the camera or the shared
 * presentation. `entries_` ties an enemy to its figure and to its latest move, so a new move can
 * stop the old one. A freed cue drops the entry, though a dying figure stays until its death has
 * played.
 */
#include "view/enemies/enemy_row_view.hpp"

#include <algorithm>
#include <type_traits>

#include "engine/tween.hpp"
#include "base/console.hpp"

namespace tierfall::view {

using engine::Ease;
using engine::Rect;
using engine::Transition;
using engine::Vec2;

// Places stand 160 apart: x = 120, 280, 440 and 600 on the phone, 720, 880, 1040 and 1200
// otherwise. Any layout but Phone takes the second branch.
EnemyRowLayout EnemyRowLayout::for_layout(engine::Layout layout) {
    EnemyRowLayout row;
    if (layout == engine::Layout::Phone) {
        for (int i = 0; i < 4; ++i) row.places[static_cast<std::size_t>(i)] = Vec2{120.0f + 160.0f * static_cast<float>(i), 260};
        row.spawn_point = Vec2{900, 260};
        row.runaway_x = -300;
        row.hearts = Vec2{360, 90};
    } else {
        for (int i = 0; i < 4; ++i) row.places[static_cast<std::size_t>(i)] = Vec2{720.0f + 160.0f * static_cast<float>(i), 150};
        row.spawn_point = Vec2{2100, 150};
        row.runaway_x = 0;
        row.hearts = Vec2{200, 80};
    }
    return row;
}

EnemyRowView::EnemyRowView(engine::Media& media, EnemyRowLayout layout, PresentationPtr presentation,
                           Animator& animator, Camera& camera, std::uint64_t seed)
    : Node("EnemyRow"),
      media_(media),
      layout_(layout),
      presentation_(std::move(presentation)),
      animator_(animator.handle<Animator>()),
      camera_(camera.handle<Camera>()),
      random_(seed) {
    figures_ = &make_child<engine::Node>("Figures");
    hit_numbers_ = &make_child<HitNumbers>(media_, presentation_, seed + 1);
}

// Must list the same types as the branches of play(): play_cues() drops a cue that is missing
// here, and play() does nothing with one it has no branch for.
bool EnemyRowView::handles(const CueBody& body) {
    return std::visit(
        [](const auto& cue) {
            using T = std::decay_t<decltype(cue)>;
            return std::is_same_v<T, EnemyKindCue> || std::is_same_v<T, EnemyArriveCue> ||
                   std::is_same_v<T, EnemyMoveCue> || std::is_same_v<T, EnemyRunAwayCue> ||
                   std::is_same_v<T, EnemyFreedCue> || std::is_same_v<T, EnemyAnimationCue> ||
                   std::is_same_v<T, EnemySoundCue> || std::is_same_v<T, EnemyHealthCue> ||
                   std::is_same_v<T, EnemyAbilitiesCue> || std::is_same_v<T, HitNumberCue> ||
                   std::is_same_v<T, HeartBulletCue> || std::is_same_v<T, CameraShakeCue> ||
                   std::is_same_v<T, CameraFlashCue> || std::is_same_v<T, AnimationSpeedCue>;
        },
        body);
}

// The pointer goes into `entries_` and is good only until an entry is added or erased, so do not
// keep it across a co_await or a call to figure_for().
EnemyRowView::Entry* EnemyRowView::entry(const Handle<Enemy>& enemy) {
    for (Entry& e : entries_)
        if (e.enemy == enemy) return &e;
    return nullptr;
}

EnemyFigure* EnemyRowView::figure(const Handle<Enemy>& enemy) const {
    for (const Entry& e : entries_)
        if (e.enemy == enemy) return e.figure.get();
    return nullptr;
}

std::size_t EnemyRowView::figure_count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.figure.alive(); }));
}

EnemyFigure& EnemyRowView::figure_for(const Handle<Enemy>& enemy) {
    if (Entry* found = entry(enemy)) {
        if (EnemyFigure* figure = found->figure.get()) return *figure;
    }
    auto& figure = figures_->make_child<EnemyFigure>(media_, presentation_);
    figure.set_position(layout_.spawn_point);
    listen(figure.area().hover_changed, [this, enemy](bool on) { hovered.emit(enemy, on); });
    // An entry whose figure has gone is given the new one, so an enemy never has two entries.
    if (Entry* found = entry(enemy)) {
        found->figure = figure.handle<EnemyFigure>();
    } else {
        entries_.push_back(Entry{enemy, figure.handle<EnemyFigure>(), {}});
    }
    return figure;
}

// Places out of range are pulled to the nearest end: -1 gives the front, 7 gives place 3.
Vec2 EnemyRowView::place_position(int place) const {
    return layout_.places[static_cast<std::size_t>(std::clamp(place, 0, 3))];
}

Vec2 EnemyRowView::screen_position(const EnemyFigure& figure) const {
    return figure.global_transform().apply(Vec2{});
}

engine::Task<> EnemyRowView::move_to(Handle<Enemy> enemy, Vec2 target, float alpha) {
    Entry* moving = entry(enemy);
    EnemyFigure* figure = moving ? moving->figure.get() : nullptr;
    if (!figure) co_return;
    // Two tweens on one figure would both write its position, so the old one is stopped first.
    if (engine::Tween* running = moving->move.get()) running->kill();
    engine::Tween& move = figure->create_tween();
    move.set_parallel(true);
    move.property(*figure, "position", target, kMoveSeconds, Transition::Quart, Ease::InOut);
    // A figure already at its target takes its opacity at once instead of fading; the position
    // tween still runs, so the task lasts as long as a real move.
    if (figure->position() != target) {
        move.property(*figure, "modulate:a", alpha, kFadeSeconds);
    } else {
        engine::Color shade = figure->modulate();
        shade.a = alpha;
        figure->set_modulate(shade);
    }
    // Stored before the wait, because `moving` may no longer be valid after it.
    moving->move = move.handle();
    co_await move.finished;
}

// The coroutine holds the cue by value, so the pointers taken from its body stay valid across each
// wait.
engine::Task<> EnemyRowView::play(Cue cue) {
    if (const auto* kind = std::get_if<EnemyKindCue>(&cue.body)) {
        figure_for(kind->enemy).set_kind(kind->kind);
    } else if (const auto* arrive = std::get_if<EnemyArriveCue>(&cue.body)) {
        EnemyFigure& figure = figure_for(arrive->enemy);
        figure.set_visible(true);
        const Vec2 place = place_position(arrive->place);
        if (arrive->pop_in) {
            figure.set_position(place);
            figure.set_modulate(engine::Color{});
            co_await figure.play("Spawn");
            co_return;
        }
        // A negative `from_place` brings the figure in from the spawn point and fades it in from
        // clear; otherwise it slides from that place at full opacity.
        const Vec2 from = arrive->from_place < 0 ? layout_.spawn_point : place_position(arrive->from_place);
        figure.set_position(from);
        figure.set_modulate(engine::Color{1, 1, 1, arrive->from_place < 0 ? 0.0f : 1.0f});
        // Only long ways sound: from the spawn point at x = 2100 to place 0 at 720 is 1380, but
        // from place 3 to place 0 is 480 and stays silent. The random part keeps the second
        // argument between 1.2 and 1.4.
        if ((place - from).length() >= kMoveSoundDistance)
            presentation_->sound(sfx::kEnemyMove, 1.3 + (random_.randf() * 0.2 - 0.1));
        co_await move_to(arrive->enemy, place, 1.0f);
    } else if (const auto* move = std::get_if<EnemyMoveCue>(&cue.body)) {
        EnemyFigure& figure = figure_for(move->enemy);
        figure.set_visible(true);
        if (move->instant) {
            // A move still running would carry the figure away from the place set below.
            if (Entry* moving = entry(move->enemy))
                if (engine::Tween* running = moving->move.get()) running->kill();
            figure.set_position(place_position(move->place));
            figure.set_modulate(engine::Color{});
            co_return;
        }
        co_await move_to(move->enemy, place_position(move->place), 1.0f);
    } else if (const auto* away = std::get_if<EnemyRunAwayCue>(&cue.body)) {
        EnemyFigure& figure = figure_for(away->enemy);
        co_await move_to(away->enemy, Vec2{layout_.runaway_x, figure.position().y}, 0.0f);
    } else if (const auto* freed = std::get_if<EnemyFreedCue>(&cue.body)) {
        const auto it = std::find_if(entries_.begin(), entries_.end(),
                                     [&](const Entry& e) { return e.enemy == freed->enemy; });
        if (it != entries_.end()) {
            if (EnemyFigure* figure = it->figure.get()) {
                // Freed while it still dies: the figure goes once its death has played.
                engine::AnimationPlayer& player = figure->player();
                if (player.playing() && player.current().starts_with("Die"))
                    player.animation_ended.connect(figure->connections(),
                                                   [figure](const std::string&, bool) { figure->queue_free(); });
                else
                    figure->queue_free();
            }
            // From here the enemy has no entry, so a later cue that names it would make a new
            // hidden figure at the spawn point.
            entries_.erase(it);
        }
    } else if (const auto* animation = std::get_if<EnemyAnimationCue>(&cue.body)) {
        co_await figure_for(animation->enemy).play(animation->name);
    } else if (const auto* sound = std::get_if<EnemySoundCue>(&cue.body)) {
        presentation_->sound(sound->sound == EnemySoundCue::Sound::hit ? sfx::kEnemyHit : sfx::kEnemyAct, 1.0,
                             sound->volume_db);
    } else if (const auto* health = std::get_if<EnemyHealthCue>(&cue.body)) {
        figure_for(health->enemy).set_health(health->health);
    } else if (const auto* icons = std::get_if<EnemyAbilitiesCue>(&cue.body)) {
        figure_for(icons->enemy).set_abilities(icons->icons);
    } else if (const auto* number = std::get_if<HitNumberCue>(&cue.body)) {
        const EnemyFigure& figure = figure_for(number->enemy);
        hit_numbers_->display_number(number->amount, figure.position(), number->reduced);
    } else if (const auto* bullet = std::get_if<HeartBulletCue>(&cue.body)) {
        Animator* animator = animator_.get();
        if (!animator) co_return;
        const Vec2 from = screen_position(figure_for(bullet->enemy));
        co_await animator->attack_animation(from, layout_.hearts);
    } else if (const auto* shake = std::get_if<CameraShakeCue>(&cue.body)) {
        if (Camera* camera = camera_.get()) camera->shake(shake->seconds, shake->strength);
    } else if (const auto* flash = std::get_if<CameraFlashCue>(&cue.body)) {
        if (Camera* camera = camera_.get()) co_await camera->flash(flash->long_flash);
    } else if (const auto* speed = std::get_if<AnimationSpeedCue>(&cue.body)) {
        // The camera's shake and the figures' death read this shared speed when they start.
        presentation_->speed.set(speed->speed);
    }
}

engine::Task<> EnemyRowView::play_cues(std::vector<Cue> cues) {
    for (Cue& cue : cues) {
        if (!handles(cue.body)) continue;
        if (cue.wait) {
            co_await play(std::move(cue));
        } else {
            // Not awaited, so the next cue begins at once: with cues A, B and C where only B
            // waits, A and B run together and C begins when B is over.
            start(play(std::move(cue)));
        }
    }
}

// Where figures overlap, the one whose entry was made first wins; hidden figures are passed over.
Handle<Enemy> EnemyRowView::enemy_at(Vec2 screen_point) const {
    for (const Entry& e : entries_) {
        const EnemyFigure* figure = e.figure.get();
        if (figure && figure->visible_in_tree() && const_cast<EnemyFigure*>(figure)->area().contains(screen_point))
            return e.enemy;
    }
    return {};
}

std::array<Rect, 4> EnemyRowView::get_all_positions() const {
    std::array<Rect, 4> rects{};
    const engine::Transform2D to_screen = global_transform();
    for (std::size_t i = 0; i < 4; ++i) {
        // Only the centre goes through the transform; the size stays 150 by 150. A centre at (720,
        // 150) on the screen gives a rectangle from (645, 75).
        const Vec2 centre = to_screen.apply(layout_.places[i]);
        const float half = EnemyFigure::kIconSize / 2;
        rects[i] = Rect{centre.x - half, centre.y - half, EnemyFigure::kIconSize, EnemyFigure::kIconSize};
    }
    return rects;
}

}  // namespace tierfall::view
