/*
 * Turns a table of roles and locales into font files, and hands out SDL_ttf fonts for them at the
 * sizes asked for. FontTable parses the rows and falls back to the "*" locale; Fonts looks up a
 * spec there, finds and maps its file once, and opens fonts from that mapping. It serves them in
 * two ways: open keeps a separate font per size, while resized keeps one per face and changes its
 * size on demand, falling back to open when that fails. Both caches remember failures, and the
 * fonts must be closed before their mappings go. SDL_ttf has to be started, which TextLibrary
 * does, before a font is opened.
 */
#include "engine/fonts.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/tsv.hpp"
#include "base/console.hpp"

namespace tierfall::engine {

namespace {
// A role added to the enum belongs here too: name lookup, the check for default rows and the loops
// over roles all run over this list.
constexpr std::array<FontRole, 4> kRoles = {FontRole::Display, FontRole::Regular, FontRole::Bold,
                                            FontRole::Emoji};
constexpr std::string_view kDefaultLocale = "*";

// Hinting snaps outlines to the pixel grid, which sharpens small text; from this size up it
// changes nothing a player can see and costs the most (the font's hinting program runs for
// every glyph of every size).
constexpr int kUnhintedFrom = 24;

// Accepts a null font, so callers can pass on a failed open. The current value is checked first
// because setting the hinting makes SDL_ttf drop its cached glyphs. Size 23 is hinted, size 24 is
// not.
void set_hinting(TTF_Font* font, int size) {
    const int wanted = size >= kUnhintedFrom ? TTF_HINTING_NONE : TTF_HINTING_NORMAL;
    if (font && TTF_GetFontHinting(font) != wanted) TTF_SetFontHinting(font, wanted);
}

}  // namespace

// Searches by way of font_role_name, so the names are spelled in one place.
std::optional<FontRole> font_role_from_name(std::string_view name) {
    for (FontRole role : kRoles) {
        if (name == font_role_name(role)) return role;
    }
    return std::nullopt;
}

const char* font_role_name(FontRole role) {
    switch (role) {
        case FontRole::Display: return "display";
        case FontRole::Regular: return "regular";
        case FontRole::Bold: return "bold";
        case FontRole::Emoji: return "emoji";
    }
    return "?";
}

bool FontTable::load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!read_text_file(file, text)) {
        error = "cannot read " + file.string();
        return false;
    }
    return parse(text, file.string(), error);
}

// All or nothing: the old rows go first, and a bad row or a missing default empties the table
// again, so after a failure neither old nor partial rows remain.
bool FontTable::parse(std::string_view text, const std::string& source_name, std::string& error) {
    rows_.clear();
    const bool rows_ok = for_each_row(text, [&](int number, const std::vector<std::string_view>& fields) {
        const auto where = source_name + ":" + std::to_string(number) + ": ";
        if (fields.size() < 3 || fields.size() > 4 || fields[1].empty() || fields[2].empty()) {
            error = where + "expected role<TAB>locale<TAB>file[<TAB>face]";
            return false;
        }
        const auto role = font_role_from_name(fields[0]);
        if (!role) {
            error = where + "unknown role '" + std::string(fields[0]) + "'";
            return false;
        }
        FontSpec spec{std::string(fields[2]), 0};
        if (fields.size() == 4) {
            const auto [ptr, ec] = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), spec.face);
            // The number must fill the whole field: "2x" stops early, an empty field gives an
            // error code, and "-1" parses but is refused as negative.
            if (ec != std::errc() || ptr != fields[3].data() + fields[3].size() || spec.face < 0) {
                error = where + "bad face number '" + std::string(fields[3]) + "'";
                return false;
            }
        }
        // emplace leaves an existing row alone, so a repeated role and locale is reported instead
        // of replacing the first.
        if (!rows_.emplace(std::make_pair(*role, std::string(fields[1])), spec).second) {
            error = where + "a second row for " + std::string(fields[0]) + " in " + std::string(fields[1]);
            return false;
        }
        return true;
    });
    if (!rows_ok) {
        rows_.clear();
        return false;
    }
    // After this check, find has a row for each listed role whatever the locale.
    for (FontRole role : kRoles) {
        if (!find(role, kDefaultLocale)) {
            error = source_name + ": no default (*) row for the role " + font_role_name(role);
            rows_.clear();
            return false;
        }
    }
    return true;
}

// The locale is matched whole: "de_AT" goes straight to "*" without trying "de". The result points
// into rows_, so it must not be kept across another parse.
const FontSpec* FontTable::find(FontRole role, std::string_view locale) const {
    if (auto it = rows_.find(std::make_pair(role, std::string(locale))); it != rows_.end()) return &it->second;
    if (auto it = rows_.find(std::make_pair(role, std::string(kDefaultLocale))); it != rows_.end()) {
        return &it->second;
    }
    return nullptr;
}

std::optional<std::filesystem::path> find_font_file(const std::string& file_name) {
    std::error_code ec;
    const std::filesystem::path given(file_name);
    // An absolute path is taken as it is, with no search in the folders.
    if (given.is_absolute()) {
        if (std::filesystem::is_regular_file(given, ec)) return given;
        return std::nullopt;
    }
    static const std::array<const char*, 5> kFolders = {
        "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto", "/usr/share/fonts/truetype",
        "/usr/share/fonts/opentype", "/usr/local/share/fonts"};
    for (const char* folder : kFolders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / file_name;
        // The first folder that has the file wins, and subfolders are not searched. The error_code
        // form makes a missing folder count as a miss instead of throwing.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// Three states: no path means the file was not found, a path without data means it could not be
// mapped and is opened by its path, and both mean it is ready. Copying is ruled out because two
// owners would unmap the same memory.
struct Fonts::Mapped {
    std::optional<std::filesystem::path> path;
    void* data = nullptr;
    std::size_t size = 0;
    Mapped() = default;
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped() {
        if (data) ::munmap(data, size);
    }
};

Fonts::Fonts(FontTable table) : table_(std::move(table)) {}

Fonts::~Fonts() {
    // The fonts read from the mappings, which go after them.
    for (auto& [key, font] : open_) {
        // A font that failed to open is stored as null.
        if (font) TTF_CloseFont(font);
    }
    for (auto& [key, resized] : resized_) {
        if (resized.font) TTF_CloseFont(resized.font);
    }
}

const Fonts::Mapped& Fonts::mapped(const std::string& file) {
    // A miss is remembered as well, so a file installed later is not noticed by this object.
    if (const auto it = mapped_.find(file); it != mapped_.end()) return *it->second;
    auto made = std::make_unique<Mapped>();
    made->path = find_font_file(file);
    // Every size opened from one mapping reads no file again: opening a size costs no reads and
    // seeks, and the pages are shared between sizes.
    if (made->path) {
        const int fd = ::open(made->path->c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        // An empty file cannot be mapped, and SDL_RWFromConstMem takes its size as an int, hence
        // both bounds. A file outside them keeps its path and is opened from there.
        if (fd >= 0 && ::fstat(fd, &status) == 0 && status.st_size > 0 && status.st_size <= INT_MAX) {
            const auto size = static_cast<std::size_t>(status.st_size);
            void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                made->data = data;
                made->size = size;
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
    }
    // The entry sits behind a unique_ptr, so the reference stays good when more files are added.
    return *mapped_.emplace(file, std::move(made)).first->second;
}

// Finds and maps the current locale's files early without opening a font, so it needs no started
// TextLibrary.
void Fonts::map_files() {
    for (FontRole role : kRoles)
        if (const FontSpec* spec = table_.find(role, locale_)) mapped(spec->file);
}

// The static reference is weak: holders share one library, SDL_ttf shuts down when the last lets
// go, and a later call starts it again.
std::shared_ptr<const TextLibrary> TextLibrary::hold() {
    static std::weak_ptr<const TextLibrary> held;
    if (auto current = held.lock()) return current;
    auto made = std::make_shared<const TextLibrary>();
    held = made;
    return made;
}

TextLibrary::TextLibrary() : started_(TTF_Init() == 0) {}

TextLibrary::~TextLibrary() {
    // Only a successful TTF_Init is paired with a TTF_Quit.
    if (started_) TTF_Quit();
}

void Fonts::open_ahead(std::shared_ptr<const TextLibrary> library) {
    if (!library || !library->started()) return;
    // Held by this object so that the library stays started for the fonts opened below.
    library_ = std::move(library);
    for (FontRole role : kRoles) {
        // The emoji font draws pictures, whose first use comes later.
        if (role == FontRole::Emoji) continue;
        const FontSpec* spec = table_.find(role, locale_);
        // Goes through resized, so later requests for this face find its font open and at most
        // change the size.
        TTF_Font* font = spec ? resized(*spec, kUnhintedFrom) : nullptr;
        int w = 0;
        int h = 0;
        // The measured size is thrown away; measuring makes SDL_ttf load these glyphs now instead
        // of at the first text.
        if (font) (void)TTF_SizeUTF8(font, "Tierfall 0123", &w, &h);
    }
}

void Fonts::set_locale(std::string locale) {
    if (locale == locale_) return;
    bool changes = false;
    for (FontRole role : kRoles) {
        const FontSpec* next = table_.find(role, locale);
        const FontSpec* now = table_.find(role, locale_);
        // Rows are compared by content, so moving between two locales that both fall back to "*"
        // leaves generation_ as it was. Both lookups must come before locale_ is replaced.
        if (next != now && (!next || !now || !(*next == *now))) changes = true;
    }
    locale_ = std::move(locale);
    if (changes) ++generation_;
}

TTF_Font* Fonts::open_mapped(const Mapped& file, const FontSpec& spec, int size) {
    // The stream only refers to the mapped bytes, so the mapping must outlive the font. The 1
    // passed below hands the stream to SDL_ttf, which closes it with the font or when opening
    // fails.
    SDL_RWops* bytes = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    return bytes ? TTF_OpenFontIndexRW(bytes, 1, size, spec.face) : nullptr;
}

TTF_Font* Fonts::open(const FontSpec& spec, int size) {
    // Clamped before the key is built, so sizes 0 and -5 share the entry for 1, and 5000 that for
    // 1024.
    size = std::clamp(size, 1, 1024);
    const auto key = std::make_tuple(spec.file, spec.face, size);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = nullptr;
    // One console line per file, not per size.
    const bool first_of_file = std::none_of(open_.begin(), open_.end(), [&](const auto& entry) {
        return std::get<0>(entry.first) == spec.file && std::get<1>(entry.first) == spec.face;
    });
    const Mapped& file = mapped(spec.file);
    if (file.path) {
        font = file.data ? open_mapped(file, spec, size) : TTF_OpenFontIndex(file.path->string().c_str(), size, spec.face);
        set_hinting(font, size);
        if (!font && first_of_file) {
            tierfall::console_line("The font " + spec.file + " could not be opened: " + TTF_GetError());
        }
    } else if (first_of_file) {
        tierfall::console_line("The font " + spec.file + " is not installed (the fonts-noto packages provide it)");
    }
    // Null is stored too, so a failed size is not tried again.
    open_.emplace(key, font);
    return font;
}

// Gives the locale's own font if it opens, else the default one, else null.
TTF_Font* Fonts::get(FontRole role, int size) {
    const auto fonts = chain(role, size);
    return fonts.empty() ? nullptr : fonts.front();
}

// One font serves all sizes of a face, so an earlier result changes size with the next call for
// that face: use it before asking for another size. Fonts from open keep theirs.
TTF_Font* Fonts::resized(const FontSpec& spec, int size) {
    size = std::clamp(size, 1, 1024);
    auto it = resized_.find(std::make_pair(spec.file, spec.face));
    if (it == resized_.end()) {
        // A file that cannot be mapped or opened is served by its fonts opened per size below
        // (which say why they cannot open).
        Resized made;
        if (const Mapped& file = mapped(spec.file); file.data) {
            made = Resized{open_mapped(file, spec, size), size};
            set_hinting(made.font, size);
        }
        it = resized_.emplace(std::make_pair(spec.file, spec.face), made).first;
    }
    Resized& resized = it->second;
    TTF_Font* font = resized.font;
    if (font && resized.size != size) {
        if (TTF_SetFontSize(font, size) == 0) {
            resized.size = size;
            set_hinting(font, size);
        } else {
            // Whatever size it was left at is tried again next time.
            resized.size = 0;
            font = nullptr;
        }
    }
    return font ? font : open(spec, size);
}

// Lists the locale's font, then the "*" font, leaving out those that did not open; the result
// holds two at most and may be empty. When both rows name the same file and face, the caches
// return the same pointer and it is listed once.
template <typename Open>
std::vector<TTF_Font*> Fonts::chain_with(FontRole role, Open&& open_font) {
    std::vector<TTF_Font*> fonts;
    for (const FontSpec* spec : {table_.find(role, locale_), table_.find(role, kDefaultLocale)}) {
        TTF_Font* font = spec ? open_font(*spec) : nullptr;
        if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
    }
    return fonts;
}

// These fonts are shared between sizes, so a chain is good until the next request for one of its
// faces at another size.
std::vector<TTF_Font*> Fonts::resized_chain(FontRole role, int size) {
    return chain_with(role, [&](const FontSpec& spec) { return resized(spec, size); });
}

std::vector<TTF_Font*> Fonts::chain(FontRole role, int size) {
    return chain_with(role, [&](const FontSpec& spec) { return open(spec, size); });
}

}  // namespace tierfall::engine
