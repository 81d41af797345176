// The persistents beside the board: the holder owns them in the order they were created, lays
// them out, finds and removes them, draws the random nightmare, saves and restores them, and
// calls their hooks at the moments their tags name (persistent_hooks.hpp).
//
// Every list the holder hands out, and every hook dispatch, puts the day's two modifiers (good,
// then bad) after the held persistents while the daily mode is active; finding by name searches
// the held persistents only.
//
// The holder is shared-owned (the persistents refer to it as their source by handle); make it
// with `create`.
#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_save.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_run_seam.hpp"

namespace tierfall {

class RunContext;

// Where the row stands its items, relative to the holder.
enum class RowLayout : std::uint8_t {
    // Columns of five, growing to the left.
    desktop,
    // One row, squeezed so that it never grows beyond 600.
    phone,
};
struct RowOffset {
    double x = 0;
    double y = 0;
    bool operator==(const RowOffset&) const = default;
};
// The places of the counted items of the row (dead persistents take none), in order. `in_all`
// is the number of items, dead ones included, which squeezes a long phone row.
std::vector<RowOffset> row_offsets(std::size_t counted, std::size_t in_all, RowLayout layout);
// The place the next persistent will take: `index` is the number of held persistents, plus 1
// while the daily mode is active.
RowOffset next_row_offset(std::size_t index, RowLayout layout);

class PersistentsHolder final : public TokenHolder,
                                public RunPersistentsSeam,
                                public std::enable_shared_from_this<PersistentsHolder> {
public:
    // The ten nightmares in the order the random draw starts from.
    static constexpr std::array<std::string_view, 10> kNightmares = {
        "Swarm",      "Gentlemen'sClub", "SuperSerum",       "OneShot",  "BigBadBear",
        "CandyLand",  "Abacus",          "ConstructionSite", "Pandemic", "BlackDeath",
    };

    // Both outlive the holder and every persistent it makes.
    static std::shared_ptr<PersistentsHolder> create(RunContext& run, PersistentsRunSeam& seam);
    PersistentsHolder(RunContext& run, PersistentsRunSeam& seam) : run_(run), seam_(seam) {}
    PersistentsHolder(const PersistentsHolder&) = delete;
    PersistentsHolder& operator=(const PersistentsHolder&) = delete;

    RunContext& run() const { return run_; }
    PersistentsRunSeam& run_seam() const { return seam_; }

    // ---- The held persistents ----------------------------------------------------------------

    // A new persistent of that name (inert for a name no persistent ability has), added to the
    // row and then set up.
    std::shared_ptr<Persistent> create_persistent(std::string_view name, bool upgraded = false) override;
    // Appends it, plays its spawn animation and lays the row out again.
    void add_persistent(std::shared_ptr<Persistent> persistent);
    // The first held persistent of that name, or null. Daily modifiers are not searched.
    std::shared_ptr<Persistent> find_persistent(std::string_view name) const override;
    // Takes it out of the row, plays its death (the holder waits for it), lays the rest out and
    // lets it go: handles to it report it gone once nothing else holds it. Nothing for one the
    // holder does not hold.
    void remove_persistent(const std::shared_ptr<Persistent>& persistent);
    // The held persistents in creation order, then the daily's good and bad modifier while the
    // daily mode is active; with a tag, only those whose ability carries it.
    std::vector<std::shared_ptr<Persistent>> get_persistents(
        std::optional<TAG_TYPES> tag = std::nullopt) const override;
    // The same, each handed to `take` in that order, without a list made for them.
    template <typename Take>
    void each_persistent(std::optional<TAG_TYPES> tag, Take&& take) const {
        const auto offer = [&](const std::shared_ptr<Persistent>& persistent) {
            if (persistent && (!tag || persistent->has_tag(*tag))) take(persistent);
        };
        for (const auto& persistent : persistents_) offer(persistent);
        for (const auto& modifier : seam_.daily_modifiers()) offer(modifier);
    }
    const std::vector<std::shared_ptr<Persistent>>& persistents() const { return persistents_; }
    // Held by the row, or one of the day's modifiers.
    bool holds(const Persistent& persistent) const;

    // At the end of a wave: while "Sports" has its third discovery it shows "TEXT_RETAIN" and
    // every sport keeps half its points, rounded up; otherwise every sport is removed.
    void remove_sports() override;
    // Seeds the generator with "NIGHTMARE", shuffles the nightmare list (in place, so that a
    // second draw starts from the first one's order) and creates the last of it that is not
    // held. Null, with a console line, when all ten are held.
    std::shared_ptr<Persistent> choose_random_nightmare() override;
    const std::vector<std::string_view>& nightmare_order() const { return nightmares_; }

    // The place of the next persistent, relative to the holder.
    RowOffset get_next_location(RowLayout layout) const;

    // ---- Hooks by tag ------------------------------------------------------------------------

    // Calls `take_action` (misc) on every persistent (then daily modifier) tagged so, over the
    // list as it stood at the call: one that an earlier hook created waits for the next moment,
    // one that an earlier hook removed is skipped. At the emotion payout the queued events are
    // performed after each emotion before the next one acts, and the payout stops when the run
    // stood still. A tag without a moment for the whole row (`attain`, see `attain`) or with no
    // moment at all calls nothing.
    void persistent_check(const std::any& misc, TAG_TYPES tag) override;
    // The same, with work around each persistent's action: `before` it acts, and `after` it (and,
    // at the emotion payout, its events) are done.
    struct EachPersistent {
        std::function<void(Persistent&)> before;
        std::function<void(Persistent&)> after;
    };
    void persistent_check(const std::any& misc, TAG_TYPES tag, const EachPersistent& around);
    // The power's own attain action, when it carries the tag.
    void attain(Persistent& power);
    // The start of a new run: `start_game` of each persistent (then daily modifier) tagged
    // start_game, one after another.
    void start_game() override;
    // The persistent's own hooks, for a piece the run knows only as a token (nothing for one
    // that is no persistent).
    void presetup(Token& persistent) override;
    void take_action(Token& persistent, const std::any& misc) override;
    void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) override;
    // Appends the persistents (then daily modifiers) of a persistent group: start_passive,
    // end_passive, after_passive. The board and set-card groups are not the holder's.
    void collect_listeners(ListenerGroup group, ListenerList& out) override;

    // ---- Saving ------------------------------------------------------------------------------

    // Each held persistent as a parent piece, in order.
    std::vector<TokenSave> save_persistents() const {
        std::vector<TokenSave> saves;
        save_persistents(saves);
        return saves;
    }
    // The two day's modifiers [good, bad] while the daily mode is active; else none.
    std::vector<TokenSave> save_daily() const {
        std::vector<TokenSave> saves;
        save_daily(saves);
        return saves;
    }
    // The same records written over `saves`: a record already there keeps its storage.
    void save_persistents(std::vector<TokenSave>& saves) const;
    void save_daily(std::vector<TokenSave>& saves) const;
    // Creates each saved persistent by name, in order, and restores it over the new one.
    void load_persistents(const std::vector<TokenSave>& saves);

    // ---- TokenHolder -------------------------------------------------------------------------

    HolderKind holder_kind() const override { return HolderKind::persistents; }
    // Lays the row out again.
    void return_home(Token& piece) override;
    // Takes the persistent out of the row without its death animation.
    void remove_token(Token& piece) override;

private:
    // Reports the row to the stage: the daily marker while it shows, then the living
    // persistents.
    void position_anomolies();
    std::vector<std::shared_ptr<Persistent>> snapshot(TAG_TYPES tag) const;

    RunContext& run_;
    PersistentsRunSeam& seam_;
    std::vector<std::shared_ptr<Persistent>> persistents_;
    std::vector<std::string_view> nightmares_{kNightmares.begin(), kNightmares.end()};
};

}  // namespace tierfall
