// The game binary itself: one frame rendered without a display, and a clear exit when there is
// no display to open a window on.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/progression/options_config.hpp"
#include "view/board_preview.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/run_layout.hpp"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A frame's file in the temporary folder, named by this process so that test runs of two builds
// or checkouts at the same time never read each other's frames.
// A folder of this test program's own (a process number alone is not unique where test runs
// share /tmp across machines or containers).
std::filesystem::path shot_path(const std::string& name) {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tierfall-shots-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()) ? pattern : ::testing::TempDir());
    }();
    return folder / ("tierfall_" + name);
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return {r, g, b};
}

// Share of the pixels of `box` that are strongly coloured (far from grey).
double colourful_share(SDL_Surface* s, const SDL_Rect& box) {
    int colourful = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Rgb p = pixel(s, x, y);
            const int hi = std::max({p.r, p.g, p.b});
            const int lo = std::min({p.r, p.g, p.b});
            if (hi - lo > 80) ++colourful;
        }
    }
    return static_cast<double>(colourful) / (box.w * box.h);
}

// Runs a shell command line built only from paths this test controls; returns the exit code
// and what it wrote to standard error.
int run(const std::string& command, std::string& err) {
    // Tests of this file run in parallel processes, and other checkouts' runs of them share the
    // temporary folder: each gets its own file in this program's own folder.
    const std::string err_file =
        shot_path(std::string("stderr_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt")
            .string();
    const int status = std::system((command + " 2>" + err_file).c_str());
    err.clear();
    if (FILE* f = std::fopen(err_file.c_str(), "r")) {
        std::array<char, 512> buf{};
        while (std::fgets(buf.data(), buf.size(), f)) err += buf.data();
        std::fclose(f);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GameBinary, ScreenshotShowsTheBoardWithColourEmoji) {
    const std::filesystem::path png = shot_path("screenshot.png");
    std::filesystem::remove(png);
    std::string err;
    ASSERT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --screenshot '" + png.string() + "'", err), 0)
        << err;

    SurfacePtr shot(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(shot) << IMG_GetError();
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);

    using tierfall::view::BoardPreview;
    // The apple on the first cell is a colour picture, not a blank or a grey glyph.
    const SDL_Rect apple = BoardPreview::cell_rect(0, 0, 1920, 1080);
    EXPECT_GT(colourful_share(shot.get(), apple), 0.15);
    // An empty cell is plain.
    const SDL_Rect empty = BoardPreview::cell_rect(1, 0, 1920, 1080);
    EXPECT_LT(colourful_share(shot.get(), empty), 0.01);
    // All sixteen cells are drawn: the cell colour shows at each cell's corner.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const SDL_Rect cell = BoardPreview::cell_rect(column, row, 1920, 1080);
            const Rgb corner = pixel(shot.get(), cell.x + 2, cell.y + 2);
            EXPECT_GT(corner.r + corner.g + corner.b, 600) << column << "," << row;
        }
    }
    // The title above the board has light text pixels.
    const SDL_Rect title{apple.x - 20, apple.y - 150, 300, 100};
    int light = 0;
    for (int y = title.y; y < title.y + title.h; ++y)
        for (int x = title.x; x < title.x + title.w; ++x) {
            const Rgb p = pixel(shot.get(), x, y);
            if (p.r > 200 && p.g > 200) ++light;
        }
    EXPECT_GT(light, 500);
}

// The developer flag starts a run on the command line's board and seed: with every decision
// answered by default, the run screen with the board in the red board's colour and the
// spawner's first piece.
TEST(GameBinary, TheRunFlagStartsARunOnTheGivenBoard) {
    for (const bool phone : {false, true}) {
        const std::filesystem::path png = shot_path(phone ? "run_phone.png" : "run.png");
        std::filesystem::remove(png);
        std::string err;
        ASSERT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --run --auto --board RedBoard --seed FLAG" +
                          (phone ? " --phone" : "") + " --screenshot '" + png.string() + "'",
                      err),
                  0)
            << err;
        SurfacePtr shot(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
        ASSERT_TRUE(shot) << IMG_GetError();
        const auto l = tierfall::view::run::RunLayout::for_layout(phone ? tierfall::engine::Layout::Phone
                                                                         : tierfall::engine::Layout::Desktop);
        ASSERT_EQ(shot->w, static_cast<int>(l.design.x));
        const tierfall::engine::Rect frame = l.board_frame();
        const Rgb edge = pixel(shot.get(), static_cast<int>(frame.x + 6), static_cast<int>(frame.y + 6));
        EXPECT_NEAR(edge.r, 0xff, 8) << phone;
        EXPECT_NEAR(edge.g, 0x6d, 8) << phone;
        EXPECT_NEAR(edge.b, 0x79, 8) << phone;
        // The spawner's piece stands out of its strip.
        const Rgb strip = pixel(shot.get(), static_cast<int>(l.spawner_panel.x + 6), static_cast<int>(l.spawner_panel.y + 6));
        int drawn = 0;
        for (int y = static_cast<int>(l.spawner_slot.y) - 40; y < static_cast<int>(l.spawner_slot.y) + 40; ++y)
            for (int x = static_cast<int>(l.spawner_slot.x) - 40; x < static_cast<int>(l.spawner_slot.x) + 40; ++x) {
                const Rgb p = pixel(shot.get(), x, y);
                if (std::abs(p.r - strip.r) + std::abs(p.g - strip.g) + std::abs(p.b - strip.b) > 60) ++drawn;
            }
        EXPECT_GT(drawn, 2000) << phone;
    }
    std::string err;
    EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --run --mode wild", err), 2);
    EXPECT_NE(err.find("unknown mode"), std::string::npos) << err;
}

// Every challenge starts from the command line and draws its run screen, with no content name
// the game does not know on the console.
TEST(GameBinary, EveryChallengeStartsFromTheCommandLine) {
    for (const tierfall::ChallengeRow& row : tierfall::challenge_rows) {
        const std::string name(row.name);
        SCOPED_TRACE(name);
        const std::filesystem::path png = shot_path("challenge_" + name + ".png");
        std::filesystem::remove(png);
        std::string err;
        EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --run --auto --mode challenge --selection " + name +
                          " --seed FLAG --screenshot '" + png.string() + "'",
                      err),
                  0)
            << err;
        EXPECT_TRUE(std::filesystem::exists(png));
        EXPECT_EQ(err.find("Unknown"), std::string::npos) << err;
    }
}

// A screenshot that cannot be written is reported and the game exits 1; a write cut short (here
// by a file size limit, as a full disk cuts it) leaves the old file as it was and nothing beside it.
TEST(GameBinary, AScreenshotThatCannotBeWrittenFailsAndLeavesNoPartialFile) {
    const std::string game = std::string("'") + TIERFALL_GAME_BINARY + "'";
    std::string err;
    EXPECT_EQ(run(game + " --screenshot /dev/full", err), 1);
    EXPECT_NE(err.find("the screenshot failed"), std::string::npos) << err;
    EXPECT_EQ(run(game + " --screenshot '" + shot_path("no_such_folder/shot.png").string() + "'", err), 1);
    EXPECT_NE(err.find("the screenshot failed"), std::string::npos) << err;

    const std::filesystem::path folder = shot_path("cut_short");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path png = folder / "shot.png";
    {
        std::ofstream old(png);
        old << "the old picture";
    }
    // A write past 8 KiB fails (EFBIG) instead of ending the process.
    EXPECT_EQ(run("sh -c \"trap '' XFSZ; ulimit -f 16; exec " + game + " --screenshot '" + png.string() + "'\"", err), 1);
    EXPECT_NE(err.find("the screenshot failed"), std::string::npos) << err;
    std::ifstream kept(png);
    const std::string contents((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "the old picture");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

TEST(GameBinary, WithoutADisplayExitsWithAMessage) {
    std::string err;
    const int code = run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 '") +
                             TIERFALL_GAME_BINARY + "'",
                         err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("display"), std::string::npos) << err;
}

// A run's board or selection that the game does not have is refused with the names it has, as
// an unknown mode is; nothing starts.
TEST(GameBinary, AnUnknownBoardOrSelectionIsRefusedWithTheKnownNames) {
    struct Case {
        const char* arguments;
        const char* refusal;
        const char* a_known_name;
    };
    const Case cases[] = {
        {"--board NoSuchBoard", "unknown board 'NoSuchBoard'", "YellowBoard"},
        {"--run --board greenboard", "unknown board 'greenboard'", "Random"},
        {"--run --selection Nope", "unknown difficulty 'Nope'", "Existential"},
        {"--run --mode challenge --selection Dazed", "unknown challenge 'Dazed'", "PocketEight"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' " + c.arguments, err), 2) << c.arguments;
        EXPECT_NE(err.find(c.refusal), std::string::npos) << c.arguments << ": " << err;
        EXPECT_NE(err.find(c.a_known_name), std::string::npos) << c.arguments << ": " << err;
    }
}

// An assets folder whose emoji table is empty or whose English texts are garbled: the game says
// which file is wrong and what it uses instead, and still draws its frame.
TEST(GameBinary, ADamagedAssetFileIsNamedWithWhatIsUsedInstead) {
    const std::filesystem::path assets = shot_path("damaged_assets");
    std::filesystem::remove_all(assets);
    std::filesystem::copy(TIERFALL_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path emoji = assets / "art" / "emoji.tsv";
    const std::filesystem::path texts = assets / "i18n" / "en.txt";
    const std::string game = "TIERFALL_ASSETS='" + assets.string() + "' '" + TIERFALL_GAME_BINARY + "'";
    const std::string shot = " --screenshot '" + shot_path("damaged.png").string() + "'";
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    };
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string english = read(texts);
    const std::string pictures = read(emoji);
    std::string err;

    // The whole assets folder as it ships: nothing is said of either file.
    ASSERT_EQ(run(game + " --run --auto" + shot, err), 0) << err;
    EXPECT_EQ(err.find("emoji.tsv"), std::string::npos) << err;
    EXPECT_EQ(err.find("en.txt"), std::string::npos) << err;

    write(emoji, "");
    ASSERT_EQ(run(game + shot, err), 0) << err;
    EXPECT_NE(err.find(emoji.string() + " names no pictures; pieces, persistents and enemies are drawn without them"),
              std::string::npos)
        << err;
    write(emoji, pictures);

    write(texts, std::string("\x89PNG\r\n\x1a\n\x00\x00 garbage \xff\xfe\n", 22) + "more garbage\n");
    ASSERT_EQ(run(game + " --run --auto" + shot, err), 0) << err;
    EXPECT_NE(err.find(texts.string() + " holds no English texts; keys are shown instead"), std::string::npos) << err;

    write(texts, english + "a line that is no entry\n");
    ASSERT_EQ(run(game + " --run --auto" + shot, err), 0) << err;
    EXPECT_NE(err.find("en.txt:"), std::string::npos) << err;
    EXPECT_NE(err.find("expected KEY=text"), std::string::npos) << err;
    EXPECT_NE(err.find("texts missing from " + texts.string() + " show their keys instead"), std::string::npos) << err;
    std::filesystem::remove_all(assets);
}

// SDL's offscreen and dummy drivers start without a display: the windowed game says in one
// line that it needs one and stops, rather than running where nobody sees it.
TEST(GameBinary, RefusesVideoDriversThatShowNoWindow) {
    for (const std::string driver : {"offscreen", "dummy"}) {
        std::string err;
        const int code = run("SDL_VIDEODRIVER=" + driver + " SDL_AUDIODRIVER=dummy timeout 20 '" +
                                 TIERFALL_GAME_BINARY + "' --run",
                             err);
        EXPECT_EQ(code, 1) << driver;
        EXPECT_NE(err.find("display"), std::string::npos) << err;
        EXPECT_NE(err.find(driver), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(GameBinary, RejectsUnknownArguments) {
    std::string err;
    EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --no-such-flag", err), 2);
    EXPECT_NE(err.find("unknown argument"), std::string::npos) << err;
    EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --screenshot", err), 2);
}

// Without --auto the run waits on the first market's panel over the dimmed board: its title and
// its skip button are drawn, in either layout.
TEST(GameBinary, TheRunFlagWaitsOnTheFirstMarket) {
    for (const bool phone : {false, true}) {
        const std::filesystem::path png = shot_path(phone ? "market_phone.png" : "market.png");
        std::filesystem::remove(png);
        std::string err;
        ASSERT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --run --seed FLAG" + (phone ? " --phone" : "") +
                          " --screenshot '" + png.string() + "'",
                      err),
                  0)
            << err;
        SurfacePtr shot(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
        ASSERT_TRUE(shot) << IMG_GetError();
        const auto l = tierfall::view::market::MarketLayout::for_layout(phone ? tierfall::engine::Layout::Phone
                                                                               : tierfall::engine::Layout::Desktop);
        const auto light_in = [&](const tierfall::engine::Rect& r) {
            int light = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                    const Rgb p = pixel(shot.get(), x, y);
                    if (p.r > 200 && p.g > 200) ++light;
                }
            return light;
        };
        EXPECT_GT(light_in(l.title), 500) << phone;
        EXPECT_GT(light_in(l.skip), 500) << phone;
        // The run screen under the panel is dimmed: the spawner's green strip is dark.
        const auto run_layout = tierfall::view::run::RunLayout::for_layout(phone ? tierfall::engine::Layout::Phone
                                                                                 : tierfall::engine::Layout::Desktop);
        const tierfall::engine::Rect strip = run_layout.spawner_panel;
        const Rgb dimmed = pixel(shot.get(), static_cast<int>(strip.x + 6), static_cast<int>(strip.y + 6));
        EXPECT_LT(dimmed.g, 140) << phone;
    }
}

// The data folder's saved run and options: a first start writes the options with their
// defaults and the run's first market as the saved run, which --continue shows again; without a
// saved run --continue is refused, and it takes no run options of its own.
TEST(GameBinary, ContinueShowsTheSavedRunAndIsRefusedWithoutOne) {
    const std::filesystem::path data = shot_path("continue-data");
    std::filesystem::remove_all(data);
    const std::string game = std::string("'") + TIERFALL_GAME_BINARY + "' --data '" + data.string() + "'";
    std::string err;
    EXPECT_EQ(run(game + " --continue --screenshot '" + shot_path("none.png").string() + "'", err), 2);
    EXPECT_NE(err.find("there is no saved run to continue"), std::string::npos) << err;
    std::ifstream options_file(data / "options");
    std::stringstream options_text;
    options_text << options_file.rdbuf();
    EXPECT_EQ(tierfall::unpack_options(options_text.str()), tierfall::OptionsConfig{});

    const std::filesystem::path first = shot_path("first-market.png"), continued = shot_path("continued-market.png");
    ASSERT_EQ(run(game + " --run --seed KEPT --screenshot '" + first.string() + "'", err), 0) << err;
    ASSERT_EQ(run(game + " --continue --screenshot '" + continued.string() + "'", err), 0) << err;
    SurfacePtr a(IMG_Load(first.string().c_str()), &SDL_FreeSurface), b(IMG_Load(continued.string().c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(a && b);
    // The same three offers: the panel's cards are drawn alike.
    const auto l = tierfall::view::market::MarketLayout::for_layout(tierfall::engine::Layout::Desktop);
    int same = 0, total = 0;
    for (const tierfall::engine::Rect& card : l.cards)
        for (int y = static_cast<int>(card.y); y < static_cast<int>(card.y + card.h); y += 4)
            for (int x = static_cast<int>(card.x); x < static_cast<int>(card.x + card.w); x += 4) {
                const Rgb p = pixel(a.get(), x, y), q = pixel(b.get(), x, y);
                same += p.r == q.r && p.g == q.g && p.b == q.b;
                ++total;
            }
    EXPECT_GT(same, total * 95 / 100);

    EXPECT_EQ(run(game + " --continue --seed 3", err), 2);
    EXPECT_NE(err.find("--continue takes the saved run's"), std::string::npos) << err;
    std::filesystem::remove_all(data);
}

// The stat eye switched on in the options shows the figures from the run's first frame: the
// red attack figure under the spawner's piece, which a run with the eye off does not show.
TEST(GameBinary, TheStatEyeKeptOnInTheOptionsShowsTheFigures) {
    const auto l = tierfall::view::run::RunLayout::for_layout(tierfall::engine::Layout::Desktop);
    const auto red_under_spawner = [&](bool eye_on) {
        const std::filesystem::path data = shot_path(eye_on ? "eye-on-data" : "eye-off-data");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        tierfall::OptionsConfig options;
        options.eye_on = eye_on;
        std::ofstream(data / "options") << tierfall::pack_options(options);
        const std::filesystem::path png = shot_path(eye_on ? "eye_on.png" : "eye_off.png");
        std::string err;
        EXPECT_EQ(run(std::string("'") + TIERFALL_GAME_BINARY + "' --data '" + data.string() +
                          "' --run --auto --seed EYE --screenshot '" + png.string() + "'",
                      err),
                  0)
            << err;
        SurfacePtr shot(IMG_Load(png.string().c_str()), &SDL_FreeSurface);
        std::filesystem::remove_all(data);
        if (!shot) return -1;
        int red = 0;
        const int x0 = static_cast<int>(l.spawner_slot.x - 70), y0 = static_cast<int>(l.spawner_slot.y + 30);
        for (int y = y0; y < y0 + 50; ++y)
            for (int x = x0; x < x0 + 140; ++x) {
                const Rgb p = pixel(shot.get(), x, y);
                if (p.r > 200 && p.g < 90 && p.b < 90) ++red;
            }
        return red;
    };
    const int off = red_under_spawner(false);
    ASSERT_GE(off, 0);
    EXPECT_GT(red_under_spawner(true), off + 20);
}
