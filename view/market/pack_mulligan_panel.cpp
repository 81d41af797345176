/*
 * Shows the packs on offer before play and lets the player pick, swap or start. refresh() reads
 * PackMulligan and fills pictures, locks and texts, and raise() moves the chosen pack up. click()
 * answers the prompt and then refreshes, so the panel changes by reading the rules again and not
 * by guessing the result. Each pack button sits in a holder node, which is what moves and pulses.
 */
#include "view/market/pack_mulligan_panel.hpp"

#include "engine/tween.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"

namespace tierfall::view::market {

namespace {
const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
}

PackMulliganPanel::PackMulliganPanel(engine::Media& media, const MarketLayout::Mulligan& layout,
                                     PackMulligan& mulligan, Translate translate,
                                     PackDescription describe)
    : Node("PackMulligan"),
      mulligan_(mulligan),
      layout_(layout),
      translate_(std::move(translate)),
      describe_(std::move(describe)) {
    make_child<PanelNode>("Panel", media, layout.panel, "Panel");
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        const engine::Rect& r = layout.packs[i];
        auto& holder = make_child<engine::Node>("Pack" + std::to_string(i));
        // Local to the holder, so that rising and pulsing move the button and its lock.
        holder.set_position(r.position());
        holder.set_pivot(r.size() * 0.5f);
        // The holder carries the position, so the button starts at 0, 0 and the picture and lock
        // are placed relative to it. For a 200 by 300 pack the lock is 60 by 90 and centred at
        // 164, 54, near the top right corner.
        packs_[i] = &holder.make_child<ButtonNode>("Button", media, engine::Rect{0, 0, r.w, r.h});
        pictures_[i] = &holder.make_child<PictureNode>("PackPicture", media, r.size() * 0.7f);
        pictures_[i]->set_position(r.size() * 0.5f);
        locks_[i] = &holder.make_child<PictureNode>("Lock", media, r.size() * 0.3f);
        locks_[i]->set_position({r.w * 0.82f, r.h * 0.18f});
        locks_[i]->set_picture(kLock);
    }
    description_ = &make_child<LabelNode>(
        "Description", media, layout.description,
        engine::TextStyle{engine::FontRole::Regular, 30, static_cast<int>(layout.description.w),
                          engine::TextAlign::Centre},
        kInk);
    swap_ = &make_child<ButtonNode>("Swap", media, layout.swap);
    enemies_ = &make_child<ButtonNode>("Enemies", media, layout.enemies);
    play_ = &make_child<ButtonNode>("Play", media, layout.play);
    // Fully transparent: its visibility is the blocked state itself, which blocked() reads and
    // click() obeys. No separate flag has to be kept in step.
    blocker_ = &make_child<engine::ColorRect>("Blocker", layout.panel.size(), engine::Color{0, 0, 0, 0});
    blocker_->set_position(layout.panel.position());
    blocker_->set_visible(false);
    set_visible(false);
    set_pivot(layout.panel.center());
    player_ = &make_child<PanelPlayer>();
    add_panel_clips(*player_, "", {0, 40}, 0.95f, kShowSeconds, kCloseSeconds);
    // Needs the nodes and the player above to exist.
    refresh();
}

void PackMulliganPanel::set_shown(bool wanted) {
    if (wanted == wanted_) return;
    wanted_ = wanted;
    refresh();
}

void PackMulliganPanel::block(bool on) { blocker_->set_visible(on); }

bool PackMulliganPanel::blocked() const { return blocker_->visible(); }

// Without a translator the key itself goes through the same steps, so a name still comes out.
std::string PackMulliganPanel::pack_name(std::string_view pack) const {
    const std::string key = "PACK_" + to_capitals(pack);
    return to_capitals(Utils::get_base_name(translate_ ? translate_(key) : key));
}

void PackMulliganPanel::refresh() {
    // The player is told first, so that closing() below already knows of a close begun by this
    // call.
    player_->set_open(wanted_ && mulligan_.is_open());
    // Closing, the panel keeps what it showed.
    if (!mulligan_.is_open() || player_->closing()) return;
    const std::vector<std::string>& packs = mulligan_.packs();
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        engine::Node& holder = *packs_[i]->parent();
        // There may be fewer packs than slots; the holders left over are hidden and not filled.
        holder.set_visible(i < packs.size());
        if (i >= packs.size()) continue;
        pictures_[i]->set_picture(packs[i]);
        locks_[i]->set_visible(mulligan_.is_frozen(packs[i]));
    }
    const std::optional<int> chosen = mulligan_.chosen_pack();
    // Tweens start only when the choice changes. Otherwise each refresh would begin the movement
    // anew.
    if (chosen != raised_) raise(chosen.value_or(-1));
    description_->set_visible(chosen.has_value());
    const std::optional<Prompt> prompt = mulligan_.prompt();
    // The prompt decides whether a swap is possible, so the button hides both without a prompt and
    // when the prompt does not allow swapping.
    const bool swappable = prompt && prompt->allows({Choice::swap_pack});
    swap_->set_visible(swappable);
    // With no choice the description is invisible, so its old text can stay.
    if (chosen) {
        const std::string& pack = packs[static_cast<std::size_t>(*chosen)];
        const std::string name = pack_name(pack);
        description_->set_text(name + " " + (translate_ ? translate_("LABEL_PACK") : "LABEL_PACK") +
                               "\n\n" + (describe_ ? describe_(pack) : std::string()));
        swap_->set_text((translate_ ? translate_("BUTTON_SWAP") : "BUTTON_SWAP") + " " + name);
    }
    play_->set_text(translate_ ? translate_("BUTTON_PLAY") : "BUTTON_PLAY");
    enemies_->set_text(translate_ ? translate_("BUTTON_ENEMIES") : "BUTTON_ENEMIES");
}

// A negative index matches no slot and so lowers all packs. Targets come from the layout and not
// from the current position, so a movement cut short leaves no lasting offset: choosing pack 1
// sends it to its layout y less kRise and the others to their plain layout y.
void PackMulliganPanel::raise(int chosen) {
    raised_ = chosen < 0 ? std::nullopt : std::optional<int>(chosen);
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        engine::Node& holder = *packs_[i]->parent();
        const float y = layout_.packs[i].y - (static_cast<int>(i) == chosen ? kRise : 0);
        holder.create_tween().property(holder, "position:y", y, kRiseSeconds);
    }
}

bool PackMulliganPanel::click(engine::Vec2 point, bool overlay) {
    if (!is_open() || overlay || blocked()) return false;
    // A pack button's own rect starts at 0, 0, so the holder's position has to be added. The other
    // buttons are direct children of the panel and use their own hit().
    const auto hit = [&](const ButtonNode& button) {
        // The pack buttons sit in moving holders: test against where they are drawn now.
        const engine::Vec2 at = button.parent()->position();
        return button.visible_in_tree() &&
               engine::Rect{at.x, at.y, button.rect().w, button.rect().h}.contains(point);
    };
    for (std::size_t i = 0; i < packs_.size(); ++i) {
        if (!hit(*packs_[i])) continue;
        // The result is not looked at: a click on a pack counts as taken even if the pick is
        // refused, and the refresh shows whatever now holds.
        answer_({Choice::pick_pack, static_cast<int>(i)});
        refresh();
        return true;
    }
    if (swap_->hit(point)) {
        // Read before the answer, as the swap may change the choice and the pulse belongs to the
        // slot that was pressed for.
        const int chosen = mulligan_.chosen_pack().value_or(0);
        // A refused swap still takes the click, but shows no pulse and makes no sound.
        if (!answer_({Choice::swap_pack})) return true;
        engine::Node& holder = *packs_[static_cast<std::size_t>(chosen)]->parent();
        // Grows the holder to 1.3 times its size and brings it back to 1, around the pivot at its
        // middle, so the button, picture and lock swell together.
        holder.create_tween()
            .property(holder, "scale", engine::Vec2{1.3f, 1.3f}, kPulseSeconds)
            .property(holder, "scale", engine::Vec2{1, 1}, kPulseSeconds);
        if (sounds_) sounds_->play(sfx::kPop);
        refresh();
        return true;
    }
    if (enemies_->hit(point)) {
        enemies_pressed.emit();
        return true;
    }
    if (play_->hit(point)) {
        answer_({Choice::play});
        refresh();
        return true;
    }
    return false;
}

// Packs are given at their layout places, so a raised pack is reported where it rests. The swap
// button is listed only while it shows.
std::vector<engine::Rect> PackMulliganPanel::get_all_positions() const {
    std::vector<engine::Rect> positions(layout_.packs.begin(), layout_.packs.end());
    positions.push_back(play_->rect());
    positions.push_back(enemies_->rect());
    if (swap_->visible_in_tree()) positions.push_back(swap_->rect());
    return positions;
}

}  // namespace tierfall::view::market
