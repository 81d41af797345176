/*
 * Holds the card catalogue as compile-time tables and answers which names a set of packs offers,
 * at which tier, and which pack a name belongs to. The constructor copies the tables into owned
 * packs and points the object at a shared index from name to pack position. A call to
 * prepare(true) folds the expansion lists into the base lists and switches to the index that knows
 * the expansion trinkets, so queries made before and after it can differ. Most queries turn pack
 * names into packs with resolve and then walk them in the order asked for.
 */
#include "rules/core/manifest.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/console.hpp"

namespace tierfall {

namespace {

// One table line. The view points at a string literal, which lives as long as the program, so the
// tables can be constexpr and cost no allocation.
struct Row {
    std::string_view name;
    int tier;
};

using Names = std::span<const std::string_view>;

// The pack tables, each in ascending tier; inside a tier the order is the offer order.
// clang-format off
constexpr Row kHomePack[] = {
    {"Glove", 1}, {"Jigsaw", 1}, {"Pickaxe", 1},
    {"Telephone", 2}, {"Broomstick", 2}, {"Hammer", 2},
    {"Headphones", 3}, {"Bell", 3},
    {"Luggage", 4}, {"LightBulb", 4},
    {"Newspaper", 5}, {"Basket", 5}, {"Key", 5}, {"Toolbox", 5},
    {"Couch", 6}, {"FireExtinguisher", 6},
    {"TV", 7}, {"Painting", 7},
    {"Diamond", 8}, {"Cottage", 8},
    {"Terra", 9},
};
// Kept apart from the base table so that a manifest can leave it out. After prepare(true), Home's
// 21 base rows are followed by these two, giving 23; "ShowerHead" of tier 6 then stands behind
// "Terra" of tier 9, so code must not count on a prepared list being sorted by tier.
constexpr Row kHomeExpansionPack[] = {{"ShowerHead", 6}, {"Hut", 8}};
// Extras carry no tier, so they don't appear in the tier groups; get_extras and the name index are
// the ways to reach them.
constexpr std::string_view kHomeExtras[] = {"OldKey"};
constexpr std::string_view kHomeTrinkets[] = {
    "Handyman", "Mailbox", "Umbrella", "LaundryDay", "HandSoap",
};
// Unlike expansion rows, these are appended by prepare without a test for repeats, so a name here
// must not also stand in the base trinkets. Home goes from five trinkets to seven.
constexpr std::string_view kHomeExpansionTrinkets[] = {"BathTub", "DiamondThief"};

constexpr Row kCityPack[] = {
    {"Bike", 1}, {"Hole", 1},
    {"MobilePhone", 2}, {"Wrench", 2},
    {"School", 3}, {"BusStop", 3},
    {"MiniMart", 4}, {"Factory", 4}, {"Hospital", 4},
    {"Taxi", 5}, {"Roadworks", 5}, {"Slots", 5},
    {"Crane", 6}, {"Motorcycle", 6}, {"Tower", 6},
    {"Hotel", 7}, {"Statue", 7},
    {"Bus", 8}, {"SatelliteDish", 8}, {"Plane", 8},
    {"Satellite", 9},
};
constexpr Row kCityExpansionPack[] = {{"Investment", 4}, {"Office", 8}};
constexpr std::string_view kCityExtras[] = {"Helicopter"};
constexpr std::string_view kCityTrinkets[] = {
    "Landmark", "SmartPhone", "Truck", "Contractor", "FuelPump",
};
constexpr std::string_view kCityExpansionTrinkets[] = {"Nightlife", "Liberty"};

constexpr Row kHalloweenPack[] = {
    {"Candle", 1}, {"Demon", 1},
    {"Tooth", 2}, {"PoisonVial", 2}, {"Skull", 2},
    {"Clown", 3}, {"Ghost", 3}, {"Alien", 3},
    {"JackLantern", 4}, {"Bomb", 4}, {"Coffin", 4},
    {"Invader", 5}, {"Dolls", 5},
    {"Zombie", 6}, {"Mindblown", 6}, {"Dynamite", 6},
    {"Crypt", 7}, {"Vampire", 7},
    {"CrystalBall", 8}, {"UFO", 8},
    {"FullMoon", 9},
};
constexpr Row kHalloweenExpansionPack[] = {{"Urn", 5}, {"Brain", 7}};
// Spawnables are listed without a tier and stay out of get_manifest, so adding a name here doesn't
// put it among the tiered cards.
constexpr std::string_view kHalloweenSpawnables[] = {"Bat"};
constexpr std::string_view kHalloweenExtras[] = {"Grave", "Skeleton", "HalfMoon", "QuarterMoon"};
constexpr std::string_view kHalloweenTrinkets[] = {
    "Supervillain", "Graveyard", "Garlic", "BombSquad", "CursedVase",
};
constexpr std::string_view kHalloweenExpansionTrinkets[] = {"Superhero", "Cremation"};

constexpr Row kCreativityPack[] = {
    {"Quavers", 1}, {"Coffee", 1},
    {"Trumpet", 2}, {"ClapperBoard", 2}, {"Brush", 2},
    {"Notepad", 3}, {"Teapot", 3}, {"Paddle", 3}, {"Sword", 3},
    {"Horn", 4}, {"Violin", 4},
    {"Camera", 5}, {"Record", 5},
    {"Printer", 6}, {"SoundBoard", 6}, {"Kites", 6},
    {"FilmCamera", 7}, {"Circus", 7},
    {"Drums", 8}, {"Masquerade", 8},
    {"Projector", 9},
};
constexpr Row kCreativityExpansionPack[] = {{"Crayon", 1}, {"Scrapbook", 5}};
constexpr std::string_view kCreativitySpawnables[] = {"Tea", "Tape"};
constexpr std::string_view kCreativityExtras[] = {"Carousel"};
// The one unlockables list among the packs; the other packs pass an empty list in this place.
constexpr std::string_view kCreativityUnlockables[] = {"Microphone"};
constexpr std::string_view kCreativityTrinkets[] = {
    "Artist", "TrebleClef", "Accordion", "TeaCeremony", "Juggler",
};
constexpr std::string_view kCreativityExpansionTrinkets[] = {"FairyCostume", "LongDrum"};

constexpr Row kFruitPack[] = {
    {"Squirrel", 1}, {"Owl", 1},
    {"Rabbit", 2}, {"Swan", 2},
    {"Goat", 3}, {"Horse", 3}, {"Monkey", 3},
    {"Badger", 4}, {"Sloth", 4}, {"Parrot", 4},
    {"Deer", 5}, {"Camel", 5},
    {"Hedgehog", 6}, {"Gorilla", 6}, {"Tiger", 6},
    {"Orangutan", 7}, {"Flamingo", 7}, {"Peacock", 7},
    {"Kangaroo", 8}, {"Elephant", 8},
    {"FallingStar", 9},
};
constexpr Row kFruitExpansionPack[] = {{"Llama", 2}, {"PandaBear", 6}};
constexpr std::string_view kFruitSpawnables[] = {
    "Strawberry", "Banana", "Pineapple", "Kiwifruit", "Grapes", "BananaBunch",
};
constexpr std::string_view kFruitExtras[] = {"FruitTree"};
constexpr std::string_view kFruitTrinkets[] = {
    "StrawberryIdol", "MonkeyBusiness", "StrawberryPie", "KoalaBadge", "Tanghulu",
};
constexpr std::string_view kFruitExpansionTrinkets[] = {"GoldenHorse", "FunkyMonkey"};

constexpr Row kDrinksPack[] = {
    {"Shell", 1}, {"Fish", 1},
    {"Duck", 2}, {"Prawn", 2},
    {"Turtle", 3}, {"Penguin", 3}, {"Trident", 3},
    {"Coral", 4}, {"Oyster", 4}, {"Seal", 4},
    {"TropicalFish", 5}, {"Lobster", 5}, {"JellyFish", 5},
    {"Anchor", 6}, {"Crab", 6}, {"SailBoat", 6},
    {"Dolphin", 7}, {"Whale", 7},
    {"Octopus", 8}, {"Ship", 8},
    {"Mermaid", 9},
};
constexpr Row kDrinksExpansionPack[] = {{"BeerBattered", 1}, {"BoardShorts", 3}};
constexpr std::string_view kDrinksSpawnables[] = {
    "Beer", "Whiskey", "JuiceBox", "Wine", "Cocktail",
};
constexpr std::string_view kDrinksExtras[] = {"SeaOtter"};
constexpr std::string_view kDrinksTrinkets[] = {
    "Worms", "Ribbet", "HappyHour", "Hook", "Mixologist",
};
constexpr std::string_view kDrinksExpansionTrinkets[] = {"FishingBoat", "Moby"};

constexpr Row kNaturePack[] = {
    {"Clover", 1}, {"MapleLeaf", 1},
    {"Sunflower", 2}, {"Sapling", 2}, {"Rose", 2},
    {"Oregano", 3}, {"Hibiscus", 3}, {"Cactus", 3},
    {"Bouquet", 4}, {"Rain", 4}, {"Storm", 4},
    {"Twister", 5}, {"Mirage", 5}, {"Camp", 5},
    {"BambooBox", 6}, {"Sun", 6},
    {"Rainbow", 7}, {"Volcano", 7},
    {"Mountain", 8}, {"Comet", 8},
    {"MotherNature", 9},
};
constexpr Row kNatureExpansionPack[] = {{"Reeds", 3}, {"TidalWave", 8}};
constexpr std::string_view kNatureExtras[] = {"Rosette"};
constexpr std::string_view kNatureTrinkets[] = {
    "Rainstorm", "Desert", "MeteorShower", "GreatOak", "Lakeside",
};
constexpr std::string_view kNatureExpansionTrinkets[] = {"Floristry", "SolarFarm"};

constexpr Row kSportsPack[] = {
    {"BoxingGlove", 1}, {"Baseball", 1},
    {"WaterCup", 2}, {"Jersey", 2},
    {"Bow", 3}, {"Volleyball", 3}, {"Puck", 3},
    {"Basketball", 4}, {"FishingPole", 4},
    {"Fountain", 5}, {"Golfer", 5}, {"Goal", 5},
    {"RacingPlane", 6}, {"Trophy", 6}, {"Weightlifter", 6},
    {"Dartboard", 7}, {"Jockey", 7}, {"Skiier", 7},
    {"Stadium", 8}, {"RockClimber", 8},
    {"YogaTeacher", 9},
};
constexpr Row kSportsExpansionPack[] = {{"Megaphone", 2}, {"Football", 4}};
constexpr std::string_view kSportsExtras[] = {"BronzeMedal", "SilverMedal", "GoldMedal", "Fencer"};
constexpr std::string_view kSportsTrinkets[] = {
    "Swimmer", "Wrestler", "UltimateFrisbee", "Championship", "Surfer",
};
constexpr std::string_view kSportsExpansionTrinkets[] = {"Dodgeballer", "InfinityPool"};

constexpr Row kHobbiesPack[] = {
    {"Piece", 1}, {"Balloon", 1}, {"Cards", 1},
    {"Dice", 2}, {"Rollerskates", 2},
    {"Toboggan", 3}, {"Laptop", 3}, {"SafetyGoggles", 3},
    {"Yoyo", 4}, {"MovieTicket", 4},
    {"Slide", 5}, {"SkyDiver", 5}, {"SnorkelMask", 5},
    {"MiniGolf", 6}, {"Present", 6},
    {"Joystick", 7}, {"Yarn", 7}, {"Backpack", 7},
    {"RollerCoaster", 8}, {"FerrisWheel", 8}, {"BuildABear", 8},
    {"DiscoBall", 9},
};
// "RollerCoaster" is in the base table too; the merge keeps its base entry.
constexpr Row kHobbiesExpansionPack[] = {{"WaterGun", 4}, {"RollerCoaster", 8}};
constexpr std::string_view kHobbiesExtras[] = {"FloppyDisk"};
constexpr std::string_view kHobbiesTrinkets[] = {
    "RetroGaming", "KiteFlying", "PuttPutt", "WindChimes", "LanternMaking",
};
constexpr std::string_view kHobbiesExpansionTrinkets[] = {"ConnectedSystems", "Bowling"};

constexpr Row kFoodPack[] = {
    {"Mouse", 1}, {"Pig", 1},
    {"Robin", 2}, {"Dog", 2},
    {"Hatchling", 3}, {"Dodo", 3},
    {"Cat", 4}, {"Beaver", 4}, {"Eagle", 4},
    {"Poodle", 5}, {"Rooster", 5}, {"Turkey", 5},
    {"Cow", 6}, {"Zebra", 6}, {"Rhino", 6},
    {"Leopard", 7}, {"Bison", 7}, {"Butterfly", 7},
    {"Giraffe", 8}, {"Mammoth", 8},
    {"Unicorn", 9},
};
constexpr Row kFoodExpansionPack[] = {{"GuideDog", 2}, {"Skunk", 3}};
// The three ingredients first, then the 39 dishes they make. The dishes keep this catalogue order
// here ("Apple", "Pear", "GoldenStrawberry"), which differs from the order of the dish table.
constexpr std::string_view kFoodSpawnables[] = {
    "Potato", "Broccoli", "Steak", "Chips", "PitaWrap", "Hotdog", "Salad", "Bento", "Bacon",
    "Cookie", "Cake", "BubbleTea", "Apple", "Pear", "GoldenStrawberry", "BananaBread",
    "GreenBanana", "Chili", "Apricot", "Melon", "Watermelon", "RedGrapes", "Blueberry", "Cherry",
    "Mango", "Avocado", "Coconut", "Stout", "Pickle", "Cheers", "Olive", "Derby", "Spritz", "Honey",
    "Gin", "Rum", "Milk", "Chocolate", "SoftServe", "Sake", "Prosecco", "Champagne",
};
constexpr std::string_view kFoodExtras[] = {"Pinata", "Hippopotamus"};
constexpr std::string_view kFoodTrinkets[] = {
    "Buffalo", "GiantRat", "TacoTuesday", "BlackCat", "PinataParty",
};
constexpr std::string_view kFoodExpansionTrinkets[] = {"RecyclingPlant", "Chef"};

constexpr Row kSciencePack[] = {
    {"Blood", 1}, {"CryptoCoin", 1},
    {"RoboticArm", 2}, {"LabCoat", 2},
    {"Crutches", 3}, {"MagnifyingGlass", 3}, {"PetriDish", 3},
    {"Syringe", 4}, {"Compass", 4},
    {"Stethoscope", 5}, {"X-Ray", 5}, {"Thermometer", 5},
    {"Scales", 6}, {"Microscope", 6}, {"Alembic", 6},
    {"DNA", 7}, {"Mosquito", 7},
    {"Abacus", 8}, {"Telescope", 8}, {"Biowaste", 8},
    {"Rocket", 9},
};
constexpr Row kScienceExpansionPack[] = {{"PoisonPellet", 2}, {"MotorChair", 7}};
constexpr std::string_view kScienceExtras[] = {"Fungus"};
constexpr std::string_view kScienceTrinkets[] = {
    "Investigator", "Doctor", "Robot", "Scientist", "TheInternet",
};
constexpr std::string_view kScienceExpansionTrinkets[] = {"Degree", "Epidemic"};

// Converted enemies: enemy kinds that can become tokens of the player.
constexpr Row kEnemiesPack[] = {
    {"Ant", 1}, {"Caterpillar", 1}, {"Ladybug", 1},
    {"Lizard", 2}, {"Snail", 2}, {"Piranha", 2},
    {"Spider", 3}, {"DeathCap", 3}, {"Beetle", 3}, {"Bee", 3}, {"Wraith", 3},
    {"Scorpion", 4}, {"PufferFish", 4}, {"Locusts", 4}, {"Cockroach", 4},
    {"Snake", 5}, {"NestingDoll", 5}, {"Snowman", 5},
    {"Crocodile", 6}, {"Alienoid", 6}, {"Blob", 6},
    {"Shark", 7}, {"Troll", 7}, {"EvilMonkey", 7},
    {"T-Rex", 8}, {"Inferno", 8}, {"OgreMask", 8},
    {"Djinn", 9},
};
// Belongs to the Enemies pack, which has no expansion, extras or trinkets.
constexpr std::string_view kEnemiesSpawnables[] = {"Fly"};

// clang-format on

struct PackSource {
    // Must equal the entry of pack_names at the same position, which is checked at compile time
    // below.
    std::string_view name;
    std::span<const Row> tokens;
    // Indexed under the pack's name from the start, even while the manifest is unexpanded.
    std::span<const Row> expansion_tokens;
    // An empty brace in the table below gives an empty span, so a pack without such a list needs
    // no special case in the loops.
    Names spawnables;
    Names extras;
    Names unlockables;
    Names trinkets;
    // Enters the name index only in its merged form, unlike the expansion tokens.
    Names expansion_trinkets;
};

// clang-format off
constexpr PackSource kPackSources[] = {
    {"Home", kHomePack, kHomeExpansionPack, {}, kHomeExtras, {},
     kHomeTrinkets, kHomeExpansionTrinkets},
    {"City", kCityPack, kCityExpansionPack, {}, kCityExtras, {},
     kCityTrinkets, kCityExpansionTrinkets},
    {"Halloween", kHalloweenPack, kHalloweenExpansionPack, kHalloweenSpawnables, kHalloweenExtras,
     {}, kHalloweenTrinkets, kHalloweenExpansionTrinkets},
    {"Creativity", kCreativityPack, kCreativityExpansionPack, kCreativitySpawnables,
     kCreativityExtras, kCreativityUnlockables, kCreativityTrinkets, kCreativityExpansionTrinkets},
    {"Fruit", kFruitPack, kFruitExpansionPack, kFruitSpawnables, kFruitExtras, {},
     kFruitTrinkets, kFruitExpansionTrinkets},
    {"Drinks", kDrinksPack, kDrinksExpansionPack, kDrinksSpawnables, kDrinksExtras, {},
     kDrinksTrinkets, kDrinksExpansionTrinkets},
    {"Nature", kNaturePack, kNatureExpansionPack, {}, kNatureExtras, {},
     kNatureTrinkets, kNatureExpansionTrinkets},
    {"Sports", kSportsPack, kSportsExpansionPack, {}, kSportsExtras, {},
     kSportsTrinkets, kSportsExpansionTrinkets},
    {"Hobbies", kHobbiesPack, kHobbiesExpansionPack, {}, kHobbiesExtras, {},
     kHobbiesTrinkets, kHobbiesExpansionTrinkets},
    {"Food", kFoodPack, kFoodExpansionPack, kFoodSpawnables, kFoodExtras, {},
     kFoodTrinkets, kFoodExpansionTrinkets},
    {"Science", kSciencePack, kScienceExpansionPack, {}, kScienceExtras, {},
     kScienceTrinkets, kScienceExpansionTrinkets},
    {"Enemies", kEnemiesPack, {}, kEnemiesSpawnables, {}, {}, {}, {}},
};
// clang-format on

constexpr bool sources_follow_pack_names() {
    // Compares the lengths first, so the loop can index both lists with the same i.
    if (std::size(kPackSources) != Manifest::pack_names.size()) return false;
    for (std::size_t i = 0; i < Manifest::pack_names.size(); ++i) {
        if (kPackSources[i].name != Manifest::pack_names[i]) return false;
    }
    return true;
}
// Positions are used as pack identities: pack_index looks up "Enemies" in pack_names and uses that
// position, 11, for packs_. Reordering one list alone would assign names to the wrong pack, so it
// stops the build instead.
static_assert(sources_follow_pack_names(), "the packs are built in the order of pack_names");

// Copies the views into owning strings and keeps the row order, on which the order inside a tier
// depends.
std::vector<TokenEntry> to_entries(std::span<const Row> rows) {
    std::vector<TokenEntry> entries;
    entries.reserve(rows.size());
    for (const Row& row : rows) entries.push_back({std::string(row.name), row.tier});
    return entries;
}

// The range constructor builds an owning string from each view.
std::vector<std::string> to_names(Names names) { return {names.begin(), names.end()}; }

// Works for lists of strings and of string views alike, since insert constructs each new element
// from the source. The source must not be out itself, because insert may move the storage it is
// reading from.
template <typename List>
void append(std::vector<std::string>& out, const List& names) {
    out.insert(out.end(), names.begin(), names.end());
}

// A linear scan with exact, case-sensitive comparison, which is enough for tables of a few dozen
// rows.
bool holds_entry(const std::vector<TokenEntry>& entries, std::string_view name) {
    return std::ranges::any_of(entries, [&](const TokenEntry& e) { return e.name == name; });
}

// Gives TierGroups::tier something to refer to when a tier is out of range, as it returns a
// reference and can't return a temporary.
const std::vector<TokenEntry> kNoEntries;

}  // namespace

// An unknown tier reads as an empty list and not as an error. The reference is into this object,
// so it must not be kept beyond it or across a later add.
const std::vector<TokenEntry>& TierGroups::tier(int tier) const {
    if (tier < kLowestTier || tier > kHighestTier) return kNoEntries;
    // Tiers start at 1 and slots at 0, so tier 3 is read from slot 2.
    return tiers_[static_cast<std::size_t>(tier - kLowestTier)];
}

// Appends at the end of the entry's tier, so entries keep the order in which they were added.
// Repeated names are accepted; removing them is the work of the merge before it.
bool TierGroups::add(TokenEntry entry) {
    // Must come before the subtraction and the cast, or tier 0 would turn into a huge index.
    if (entry.tier < kLowestTier || entry.tier > kHighestTier) return false;
    tiers_[static_cast<std::size_t>(entry.tier - kLowestTier)].push_back(std::move(entry));
    return true;
}

// Builds the packs in the order of kPackSources. The index stores positions in that table, so
// nothing may be skipped or sorted here.
Manifest::Manifest() {
    packs_.reserve(std::size(kPackSources));
    for (const PackSource& source : kPackSources) {
        packs_.push_back(Pack{
            .name = std::string(source.name),
            .tokens = to_entries(source.tokens),
            .expansion_tokens = to_entries(source.expansion_tokens),
            .spawnables = to_names(source.spawnables),
            .extras = to_names(source.extras),
            .unlockables = to_names(source.unlockables),
            .trinkets = to_names(source.trinkets),
            .expansion_trinkets = to_names(source.expansion_trinkets),
        });
    }
    // Starts with the index that leaves out expansion trinkets, matching the unmerged lists just
    // built.
    pack_of_ = &pack_index(false);
}

// Returns one of two indexes that all manifests share. They are function statics, so both are
// built once, on the first call, and the address kept in pack_of_ stays good afterwards.
const Manifest::PackIndex& Manifest::pack_index(bool expanded) {
    // The order of insertion decides ownership: emplace leaves an existing key alone, so a name
    // listed in two places belongs to the one visited first.
    const auto build = [](bool merged) {
        PackIndex index;
        const auto enemies_at = static_cast<std::size_t>(
            std::ranges::find(pack_names, std::string_view("Enemies")) - pack_names.begin());
        // Goes in first so that a name in enemies maps to the Enemies pack even if an earlier pack
        // lists it as well. Moving this after the loop would hand such names to the other pack.
        for (const std::string_view enemy : enemies) index.emplace(enemy, enemies_at);
        for (std::size_t at = 0; at < std::size(kPackSources); ++at) {
            const PackSource& source = kPackSources[at];
            // Expansion tokens are entered for both indexes. "Hut" is therefore found under Home
            // without prepare, whereas "BathTub" is added only in the merged index.
            for (const auto rows : {source.tokens, source.expansion_tokens})
                for (const Row& row : rows) index.emplace(row.name, at);
            // Merged powers follow the pack's own, as `prepare` appends them.
            for (const Names names : {source.extras, source.unlockables, source.spawnables, source.trinkets,
                                      merged ? source.expansion_trinkets : Names{}})
                for (const std::string_view name : names) index.emplace(name, at);
        }
        return index;
    };
    static const PackIndex plain = build(false);
    static const PackIndex merged = build(true);
    return expanded ? merged : plain;
}

// Folds the expansions in once. Passing false does nothing and doesn't undo an earlier merge.
// Because the lists grow, references to entries or strings inside them must not be held across
// this call.
void Manifest::prepare(bool expand) {
    // Without the expanded_ test a second call would append every expansion trinket again, since
    // that step doesn't look for repeats.
    if (!expand || expanded_) return;
    expanded_ = true;
    for (Pack& pack : packs_) {
        if (!pack.has_expansion()) continue;
        for (const TokenEntry& entry : pack.expansion_tokens) {
            // Keeps the base row when both tables name a token. Hobbies gains "WaterGun" but not a
            // second "RollerCoaster", so its 22 rows become 23.
            if (!holds_entry(pack.tokens, entry.name)) pack.tokens.push_back(entry);
        }
        append(pack.trinkets, pack.expansion_trinkets);
    }
    // Has to go with the merge: with the plain index still in place, an expansion trinket now
    // listed by its pack could have no pack of its own when looked up.
    pack_of_ = &pack_index(true);
}

// Returns a pointer into packs_, or null for an unknown name. The match is exact, so "home"
// doesn't find "Home".
const Manifest::Pack* Manifest::find_pack(std::string_view name) const {
    const auto it = std::ranges::find(packs_, name, &Pack::name);
    return it == packs_.end() ? nullptr : &*it;
}

const std::vector<TokenEntry>& Manifest::enemies_pack() const {
    // The catalogue always holds the "Enemies" pack: it is built from the constant tables.
    return find_pack("Enemies")->tokens;
}

// Turns names into packs in the order given. A repeated name yields the same pack twice, and an
// unknown one is reported and skipped, so the result may be shorter than the request and even
// empty.
std::vector<const Manifest::Pack*> Manifest::resolve(const PackList& packs,
                                                     std::string_view operation) const {
    std::vector<const Pack*> found;
    found.reserve(packs.size());
    for (const std::string& name : packs) {
        if (const Pack* pack = find_pack(name)) {
            found.push_back(pack);
        } else {
            // operation names the query in the message, so the log tells which caller passed the
            // bad name.
            console_line("Manifest::" + std::string(operation) + ": no pack named \"" + name +
                         "\", left out");
        }
    }
    return found;
}

// No list at all means every pack, while an empty list means none. The expansion lists are read
// directly, so the answer is the same before and after prepare.
std::vector<std::string> Manifest::get_expanded_tokens(const std::optional<PackList>& packs,
                                                       bool just_tokens) const {
    std::vector<const Pack*> chosen;
    if (packs) {
        chosen = resolve(*packs, "get_expanded_tokens");
    } else {
        for (const Pack& pack : packs_) chosen.push_back(&pack);
    }
    std::vector<std::string> names;
    for (const Pack* pack : chosen) {
        if (!pack->has_expansion()) continue;
        for (const TokenEntry& entry : pack->expansion_tokens) names.push_back(entry.name);
        // With just_tokens false, each pack's trinkets follow its own tokens, not the tokens of
        // all packs. Home contributes "ShowerHead", "Hut", "BathTub", "DiamondThief".
        if (!just_tokens) append(names, pack->expansion_trinkets);
    }
    return names;
}

// Joins the lists pack by pack without removing repeats, so asking for a pack twice lists its
// names twice.
std::vector<std::string> Manifest::get_spawnables(const PackList& packs) const {
    std::vector<std::string> names;
    for (const Pack* pack : resolve(packs, "get_spawnables")) append(names, pack->spawnables);
    return names;
}

std::vector<std::string> Manifest::get_extras(const PackList& packs) const {
    std::vector<std::string> names;
    for (const Pack* pack : resolve(packs, "get_extras")) append(names, pack->extras);
    return names;
}

std::vector<std::string> Manifest::get_unlockables_by_packs(const PackList& packs) const {
    std::vector<std::string> names;
    for (const Pack* pack : resolve(packs, "get_unlockables_by_packs")) {
        append(names, pack->unlockables);
    }
    return names;
}

// The general trinkets come first whatever packs are asked for, so even an empty list of packs
// gives a result. Expansion trinkets appear only once prepare has merged them into the packs' own
// lists.
std::vector<std::string> Manifest::get_trinkets(const PackList& packs, bool include_locked) const {
    std::vector<std::string> names(normal_trinkets.begin(), normal_trinkets.end());
    // Locked names go between the general ones and those of the packs; callers that show the list
    // in order will see them there.
    if (include_locked) append(names, locked_normal_trinkets);
    for (const Pack* pack : resolve(packs, "get_trinkets")) append(names, pack->trinkets);
    return names;
}

std::vector<std::string> Manifest::get_trinkets_by_pack(const PackList& packs,
                                                        bool with_expansion) const {
    std::vector<std::string> names;
    for (const Pack* pack : resolve(packs, "get_trinkets_by_pack")) {
        append(names, pack->trinkets);
        // After prepare the expansion trinkets are already part of pack->trinkets, and appending
        // them again would list each one twice. So with_expansion only matters before the merge,
        // and false doesn't hide them after it.
        if (with_expansion && !expanded_) append(names, pack->expansion_trinkets);
    }
    return names;
}

// Sorts entries into tiers while keeping their order inside each tier. This restores the grouping
// after prepare: "ShowerHead", which follows "Terra" in Home's list, ends up in tier 6 behind
// "Couch" and "FireExtinguisher". The list is taken by value so its strings can be moved out.
TierGroups Manifest::group_tiers(std::vector<TokenEntry> entries) {
    TierGroups groups;
    for (TokenEntry& entry : entries) {
        if (!groups.add(std::move(entry))) {
            console_line("Manifest::group_tiers: \"" + entry.name + "\" has tier " +
                         std::to_string(entry.tier) + ", outside 1 to 9; left out");
        }
    }
    return groups;
}

namespace {

// Calls `take` with each entry of the packs' token tables in order, but only with the first
// entry of a name met again.
template <typename Take>
void each_first_entry(const std::vector<const Manifest::Pack*>& packs, std::size_t entries, Take&& take) {
    // Membership only (the names stay in the packs): a few hundred names, asked for at every
    // run's set-up.
    std::unordered_set<std::string_view> seen;
    // The count may include repeats, so it is an upper bound. It only saves rehashing; a wrong
    // count wouldn't change the result.
    seen.reserve(entries);
    for (const Manifest::Pack* pack : packs)
        for (const TokenEntry& entry : pack->tokens)
            if (seen.insert(entry.name).second) take(entry);
}

// Counts rows, not distinct names: Home and Hobbies before prepare give 21 + 22 = 43.
std::size_t entry_count(const std::vector<const Manifest::Pack*>& packs) {
    std::size_t entries = 0;
    for (const Manifest::Pack* pack : packs) entries += pack->tokens.size();
    return entries;
}

// The token tables of the packs merged in order; a name met again keeps its first entry.
std::vector<TokenEntry> merge_tokens(const std::vector<const Manifest::Pack*>& packs) {
    const std::size_t entries = entry_count(packs);
    std::vector<TokenEntry> merged;
    merged.reserve(entries);
    each_first_entry(packs, entries, [&merged](const TokenEntry& entry) { merged.push_back(entry); });
    return merged;
}

}  // namespace

// Repeats are removed before grouping, so a name met at two tiers stays in the tier of its first
// entry. The order of packs can therefore change the outcome.
TierGroups Manifest::get_manifest(const PackList& packs) const {
    return group_tiers(merge_tokens(resolve(packs, "get_manifest")));
}

// Gives the names that tier 9 of get_manifest would hold, in the same order. For Home then City
// these are "Terra" and "Satellite"; asking for Home twice still gives "Terra" once, since the
// second finds the first.
std::vector<std::string> Manifest::get_highest_tier(const PackList& packs) const {
    // Named straight from the packs' tables: nothing else of the merge is needed here.
    // A name's first entry decides its tier: a tier-9 entry counts unless its name came earlier.
    // Only the few tier-9 entries look back, so no set of every name is built.
    std::vector<std::string> names;
    const std::vector<const Pack*> chosen = resolve(packs, "get_manifest");
    // Looks through the whole of the earlier packs, then the part of the current pack before
    // position at. Entries of any tier count, because an earlier lower-tier entry also claims the
    // name.
    const auto met_before = [&chosen](std::size_t pack, std::size_t at, std::string_view name) {
        for (std::size_t earlier = 0; earlier <= pack; ++earlier) {
            const std::vector<TokenEntry>& tokens = chosen[earlier]->tokens;
            // Stops short of the entry itself in its own pack; scanning to the end would make each
            // entry match itself and leave the result empty.
            const std::size_t end = earlier == pack ? at : tokens.size();
            for (std::size_t i = 0; i < end; ++i)
                if (tokens[i].name == name) return true;
        }
        return false;
    };
    for (std::size_t pack = 0; pack < chosen.size(); ++pack) {
        const std::vector<TokenEntry>& tokens = chosen[pack]->tokens;
        for (std::size_t at = 0; at < tokens.size(); ++at)
            if (tokens[at].tier == TierGroups::kHighestTier && !met_before(pack, at, tokens[at].name))
                names.push_back(tokens[at].name);
    }
    return names;
}

std::vector<std::string> Manifest::get_tokens_by_packs(const PackList& packs) const {
    std::vector<std::string> names;
    // The merge returns copies, so moving the names out of it leaves the packs untouched.
    for (TokenEntry& entry : merge_tokens(resolve(packs, "get_tokens_by_packs"))) {
        names.push_back(std::move(entry.name));
    }
    return names;
}

// Keeps repeats, unlike get_tokens_by_packs. For Hobbies before prepare, with_expansion true lists
// "RollerCoaster" twice, once from each table.
std::vector<TokenEntry> Manifest::get_token_info_by_packs(const PackList& packs,
                                                          bool with_expansion) const {
    std::vector<TokenEntry> entries;
    for (const Pack* pack : resolve(packs, "get_token_info_by_packs")) {
        entries.insert(entries.end(), pack->tokens.begin(), pack->tokens.end());
        // Once merged, pack->tokens already holds the expansion rows, so they are added here only
        // for an unexpanded manifest.
        if (with_expansion && !expanded_) {
            entries.insert(entries.end(), pack->expansion_tokens.begin(),
                           pack->expansion_tokens.end());
        }
    }
    return entries;
}

// Reads the expansion tables alone, which prepare leaves in place, so the result doesn't depend on
// the merge.
std::vector<TokenEntry> Manifest::get_expanded_info_by_packs(const PackList& packs) const {
    std::vector<TokenEntry> entries;
    for (const Pack* pack : resolve(packs, "get_expanded_info_by_packs")) {
        entries.insert(entries.end(), pack->expansion_tokens.begin(), pack->expansion_tokens.end());
    }
    return entries;
}

// Returns a copy of the pack's name, which the caller can keep after the manifest is gone.
std::optional<std::string> Manifest::get_pack_for_token(std::string_view name) const {
    if (const std::string* pack = find_pack_for_token(name)) return *pack;
    return std::nullopt;
}

// Avoids the copy: the pointer leads to the name inside packs_ and is good only while this
// manifest lives. Null means that no pack in the current index lists the name, which is also the
// answer for a general trinket that no pack names.
const std::string* Manifest::find_pack_for_token(std::string_view name) const {
    const auto found = pack_of_->find(name);
    // The stored number is a position in kPackSources, which fits packs_ because the constructor
    // filled it in the same order.
    return found == pack_of_->end() ? nullptr : &packs_[found->second].name;
}

// Starts from the names that can be discovered and takes away those already found. Names in the
// input that aren't on that list have no effect.
std::vector<std::string> Manifest::get_undiscovered_tokens(
    const std::vector<std::string>& discovered_tokens) const {
    const PackList discoverable_packs(all_packs.begin(), all_packs.end());
    // Of the tiered tokens only the tier-9 ones are listed here, so an undiscovered token such as
    // "Glove" isn't reported.
    std::vector<std::string> names = get_highest_tier(discoverable_packs);
    append(names, get_extras(discoverable_packs));
    append(names, locked_normal_trinkets);
    // Enemy tokens are added at every tier. A name that an earlier step already listed is then
    // there twice, which is why the removal below works with counts.
    for (const TokenEntry& entry : enemies_pack()) names.push_back(entry.name);

    // Each discovery takes away the first of its name still listed: the first as many of a
    // name as it was discovered go, the rest keep their order. Counted once, not searched each.
    std::unordered_map<std::string_view, std::size_t> discoveries;
    // The keys are views into discovered_tokens, which outlives the map, so no name is copied.
    for (const std::string& found : discovered_tokens) ++discoveries[found];
    std::vector<std::string> undiscovered;
    undiscovered.reserve(names.size());
    for (std::string& name : names) {
        // The lookup has to come before the move below, which may leave name empty.
        const auto found = discoveries.find(name);
        // Uses up one discovery for each name dropped. A name listed twice but discovered once
        // loses its first place and keeps its second; discovered twice, it goes altogether.
        if (found != discoveries.end() && found->second > 0)
            --found->second;
        else
            undiscovered.push_back(std::move(name));
    }
    return undiscovered;
}

}  // namespace tierfall
