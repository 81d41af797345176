// Fonts by role and locale.
//
// Text is set in one of three roles: the display font (titles, buttons, plain labels), the
// regular and the bold font (body text). Some locales need other fonts: Japanese, Chinese,
// Thai and Hebrew change all three, Russian only the display font. The fonts list
// (assets/fonts.tsv) says which file serves each role for each locale; the emoji font is listed
// there too. Files are looked up in the system's font folders (the Noto packages), mapped into
// memory once and opened once per size from the mapping.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tierfall::engine {

enum class FontRole { Display, Regular, Bold, Emoji };
std::optional<FontRole> font_role_from_name(std::string_view name);
const char* font_role_name(FontRole role);

struct FontSpec {
    std::string file;  // a file name in the font folders, or an absolute path
    int face = 0;      // the face inside a collection (.ttc), 0 for a plain font file
    bool operator==(const FontSpec&) const = default;
};

// Rows are "role<TAB>locale<TAB>file[<TAB>face]"; the locale "*" is the default of the role.
// Lines starting with '#' and empty lines are skipped.
class FontTable {
public:
    // Reads the list; false and `error` (with the line) on an unreadable file, a malformed row
    // or a role without a default row.
    bool load(const std::filesystem::path& file, std::string& error);
    bool parse(std::string_view text, const std::string& source_name, std::string& error);

    // The font of a role for a locale: the locale's own row, else the role's default.
    const FontSpec* find(FontRole role, std::string_view locale) const;

private:
    std::map<std::pair<FontRole, std::string>, FontSpec, std::less<>> rows_;
};

// Looks a font file up in the system font folders (Debian keeps Noto in
// /usr/share/fonts/truetype/noto and /usr/share/fonts/opentype/noto). An absolute path is
// taken as it is.
std::optional<std::filesystem::path> find_font_file(const std::string& file_name);

// A hold on the text library (SDL_ttf and the FreeType under it): the first hold starts it and
// the last one ends it. Holds are taken and let go on the thread that draws only; a worker may
// use the library between (with fonts of its own) without starting or ending it.
class TextLibrary {
public:
    // The hold there is, or a new one.
    static std::shared_ptr<const TextLibrary> hold();
    TextLibrary();
    ~TextLibrary();
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;
    // False (with TTF_GetError()) when the library could not start.
    bool started() const { return started_; }

private:
    bool started_ = false;
};

class Fonts {
public:
    explicit Fonts(FontTable table);
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    ~Fonts();

    // The locale whose fonts later texts use ("en", "ja", "zh_CN" ...).
    void set_locale(std::string locale);
    const std::string& locale() const { return locale_; }
    // Changes whenever set_locale changes a font, so caches of rendered text know to drop.
    std::uint32_t generation() const { return generation_; }

    // The role's font for the current locale at a size (pixels), falling back to the role's
    // default font when the locale's cannot be opened; null when neither can.
    TTF_Font* get(FontRole role, int size);
    // The fonts to try for each character, best first: the locale's font, then the role's
    // default when it differs (Thai and Hebrew fonts have no Latin letters or digits).
    std::vector<TTF_Font*> chain(FontRole role, int size);
    // Finds and maps the files of the current locale's fonts now rather than at their first use.
    void map_files();
    // Opens the current locale's text fonts and sets a line in each, so that the first texts
    // find their faces' tables read (the slow part of a font's first use). For the worker that
    // reads the fonts before the first frame; the fonts keep `library` as long as they do.
    void open_ahead(std::shared_ptr<const TextLibrary> library);
    // A listed font at a size, opened once; null (with one console line per file) on failure.
    TTF_Font* open(const FontSpec& spec, int size);
    // The chain for work done at once (measuring, drawing a text into an image): one font per
    // file, set to the size asked before it is returned, so that every size shares one face
    // (its tables read once) instead of opening a font for each. Valid until the next call; it
    // measures and draws as `chain` does.
    std::vector<TTF_Font*> resized_chain(FontRole role, int size);

    const FontTable& table() const { return table_; }

private:
    // A font file found and mapped into memory (or only found, when it cannot be mapped).
    struct Mapped;
    const Mapped& mapped(const std::string& file);
    static TTF_Font* open_mapped(const Mapped& file, const FontSpec& spec, int size);
    // The file's one resized font set to a size (the font opened at that size when it has none).
    TTF_Font* resized(const FontSpec& spec, int size);
    // The role's font for the locale, then its default when that differs, each as `open_font` gives it.
    template <typename Open>
    std::vector<TTF_Font*> chain_with(FontRole role, Open&& open_font);

    // Let go after the fonts are closed.
    std::shared_ptr<const TextLibrary> library_;
    FontTable table_;
    std::string locale_ = "en";
    std::uint32_t generation_ = 0;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open_;
    struct Resized {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    std::map<std::pair<std::string, int>, Resized> resized_;
    std::map<std::string, std::unique_ptr<Mapped>, std::less<>> mapped_;
};

}  // namespace tierfall::engine
