#include "engine/text_layout.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace tierfall::engine {

namespace {

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t'; }

bool is_han_or_kana(char32_t cp) {
    return in(cp, 0x3040, 0x30FF) || in(cp, 0x31F0, 0x31FF) || in(cp, 0x3400, 0x4DBF) ||
           in(cp, 0x4E00, 0x9FFF) || in(cp, 0xF900, 0xFAFF) || in(cp, 0x20000, 0x3FFFF) ||
           in(cp, 0xFF66, 0xFF9F);
}

bool is_rtl_letter(char32_t cp) {
    return in(cp, 0x0590, 0x05FF) || in(cp, 0xFB1D, 0xFB4F) || in(cp, 0x0600, 0x06FF) ||
           in(cp, 0x0750, 0x077F) || in(cp, 0xFB50, 0xFDFF) || in(cp, 0xFE70, 0xFEFF);
}

bool is_digit(char32_t cp) { return in(cp, U'0', U'9') || in(cp, 0xFF10, 0xFF19); }

// Letters of left-to-right scripts, roughly: everything from Latin-1 letters on that is not
// punctuation, a symbol or an emoji.
bool is_ltr_letter(char32_t cp) {
    if (in(cp, U'A', U'Z') || in(cp, U'a', U'z')) return true;
    if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) return false;
    if (is_rtl_letter(cp)) return false;
    if (in(cp, 0x2000, 0x2BFF) || in(cp, 0x3000, 0x303F) || in(cp, 0xFE30, 0xFE4F) ||
        in(cp, 0xFF00, 0xFF0F) || in(cp, 0xFF1A, 0xFF20) || in(cp, 0xFF3B, 0xFF40) ||
        in(cp, 0xFF5B, 0xFF65) || in(cp, 0x1F000, 0x1FAFF) || in(cp, 0xE000, 0xF8FF) || cp == 0xFFFD) {
        return false;
    }
    return true;
}

// The script tag a character decides, or null for characters of any script (digits,
// punctuation, spaces, symbols, marks).
const char* script_of(char32_t cp) {
    if (is_combining(cp)) return nullptr;
    if (in(cp, U'A', U'Z') || in(cp, U'a', U'z') || (in(cp, 0xC0, 0x24F) && cp != 0xD7 && cp != 0xF7) ||
        in(cp, 0x1E00, 0x1EFF)) {
        return "Latn";
    }
    if (in(cp, 0x0370, 0x03FF)) return "Grek";
    if (in(cp, 0x0400, 0x052F)) return "Cyrl";
    if (in(cp, 0x0590, 0x05FF) || in(cp, 0xFB1D, 0xFB4F)) return "Hebr";
    if (in(cp, 0x0600, 0x06FF) || in(cp, 0x0750, 0x077F) || in(cp, 0xFB50, 0xFDFF) || in(cp, 0xFE70, 0xFEFF)) {
        return "Arab";
    }
    if (in(cp, 0x0E00, 0x0E7F)) return "Thai";
    if (is_han_or_kana(cp)) return "Hani";
    if (in(cp, 0xAC00, 0xD7AF) || in(cp, 0x1100, 0x11FF) || in(cp, 0x3130, 0x318F)) return "Hang";
    return nullptr;
}

enum class Bidi { L, R, EN, N, NSM };

Bidi bidi_class(char32_t cp) {
    if (is_combining(cp)) return Bidi::NSM;
    if (is_rtl_letter(cp)) return Bidi::R;
    if (is_digit(cp)) return Bidi::EN;
    if (is_ltr_letter(cp)) return Bidi::L;
    return Bidi::N;
}

bool may_break_before(const std::vector<CodePoint>& cps, std::size_t i) {
    const char32_t prev = cps[i - 1].value;
    const char32_t cur = cps[i].value;
    if (is_space(cur) || is_combining(cur) || prev == 0x200D) return false;
    if (is_space(prev) || prev == 0x200B) return true;
    if (no_break_before(cur) || no_break_after(prev)) return false;
    return breaks_per_character(prev) || breaks_per_character(cur);
}

std::string_view trim_end(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

void wrap_paragraph(std::string_view paragraph, int max_width, const MeasureText& measure,
                    std::vector<std::string>& lines) {
    if (max_width <= 0) {
        lines.emplace_back(trim_end(paragraph));
        return;
    }
    const auto cps = decode_utf8(paragraph);
    const auto fits = [&](std::string_view text) { return measure(trim_end(text)) <= max_width; };
    // Where a code point starts in the paragraph (its end for the one past the last).
    const auto offset = [&](std::size_t cp) { return cp < cps.size() ? cps[cp].offset : paragraph.size(); };

    std::string line;
    // A piece wider than a line: split it between characters (never before a mark), and keep
    // the rest as the start of the next line.
    const auto split_into_lines = [&](std::size_t first, std::size_t last) {
        std::string chunk;
        std::size_t i = first;
        while (i < last) {
            std::size_t j = i + 1;
            while (j < last && (is_combining(cps[j].value) || cps[j - 1].value == 0x200D)) ++j;
            const std::string_view cluster = paragraph.substr(offset(i), offset(j) - offset(i));
            if (!chunk.empty() && !fits(chunk + std::string(cluster))) {
                lines.emplace_back(trim_end(chunk));
                chunk.clear();
            }
            chunk += cluster;
            i = j;
        }
        line = std::move(chunk);
    };

    // The pieces between break opportunities: piece k runs from starts[k] to starts[k + 1].
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < cps.size(); ++i)
        if (may_break_before(cps, i)) starts.push_back(i);
    starts.push_back(cps.size());
    const std::size_t pieces = starts.size() - 1;
    const auto text_of = [&](std::size_t first, std::size_t end) {
        return paragraph.substr(offset(starts[first]), offset(starts[end]) - offset(starts[first]));
    };

    std::size_t next = 0;
    while (next < pieces) {
        if (!line.empty()) {
            // The rest of a split piece: the pieces after it join it one by one.
            std::string candidate = line + std::string(text_of(next, next + 1));
            if (fits(candidate)) {
                line = std::move(candidate);
                ++next;
                continue;
            }
            lines.emplace_back(trim_end(line));
            line.clear();
        }
        // A line takes as many pieces as fit. A line only grows wider with every piece: when the
        // rest fits, it is the line; else the last piece that fits is searched for between one that
        // fits (none at first) and one that does not: first where the line's share of the rest's
        // width ends, then beside that guess, then by halving.
        std::size_t fitting = next;
        const int rest = measure(trim_end(text_of(next, pieces)));
        if (rest <= max_width) {
            fitting = pieces;
        } else {
            std::size_t too_many = pieces;
            const std::size_t from = offset(starts[next]);
            const auto share = static_cast<std::size_t>(static_cast<double>(offset(starts[pieces]) - from) *
                                                        max_width / std::max(rest, 1));
            std::size_t guess = fitting + 1;
            while (guess < too_many && offset(starts[guess]) - from < share) ++guess;
            for (int guided = 0; too_many - fitting > 1; ++guided) {
                const bool beside = guided < 2 && guess > fitting && guess < too_many;
                const std::size_t middle = beside ? guess : fitting + (too_many - fitting) / 2;
                if (fits(text_of(next, middle))) {
                    fitting = middle;
                    guess = middle + 1;
                } else {
                    too_many = middle;
                    guess = middle - 1;
                }
            }
        }
        if (fitting == next) {
            // Not even its first piece fits.
            split_into_lines(starts[next], starts[next + 1]);
            ++next;
            continue;
        }
        if (fitting == pieces) {
            line = std::string(text_of(next, pieces));
        } else {
            lines.emplace_back(trim_end(text_of(next, fitting)));
        }
        next = fitting;
    }
    lines.emplace_back(trim_end(line));
}

}  // namespace

bool breaks_per_character(char32_t cp) {
    return is_han_or_kana(cp) || in(cp, 0x3000, 0x303F) || in(cp, 0xFF00, 0xFF65) || in(cp, 0x0E01, 0x0E5B);
}

bool is_combining(char32_t cp) {
    return in(cp, 0x0300, 0x036F) || in(cp, 0x0483, 0x0489) || in(cp, 0x0591, 0x05BD) || cp == 0x05BF ||
           in(cp, 0x05C1, 0x05C2) || in(cp, 0x05C4, 0x05C5) || cp == 0x05C7 || in(cp, 0x0610, 0x061A) ||
           in(cp, 0x064B, 0x065F) || cp == 0x0670 || cp == 0x0E31 || in(cp, 0x0E34, 0x0E3A) ||
           in(cp, 0x0E47, 0x0E4E) || in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) ||
           in(cp, 0x200C, 0x200D) || in(cp, 0x20D0, 0x20FF) || in(cp, 0x3099, 0x309A) ||
           in(cp, 0xFE00, 0xFE0F) || in(cp, 0xFE20, 0xFE2F) || in(cp, 0x1F3FB, 0x1F3FF) ||
           in(cp, 0xE0100, 0xE01EF);
}

bool no_break_before(char32_t cp) {
    static constexpr char32_t kClosing[] = {
        U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'%', 0x2019, 0x201D, 0x2026, 0x2025,
        0x2010, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019,
        0x301B, 0x301C, 0x3005, 0x309D, 0x309E, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0x3041, 0x3043,
        0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3, 0x30A5,
        0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0xFF01, 0xFF09,
        0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF05};
    return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

bool no_break_after(char32_t cp) {
    static constexpr char32_t kOpening[] = {U'(', U'[', U'{', 0x2018, 0x201C, 0x3008, 0x300A, 0x300C,
                                            0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0xFF08,
                                            0xFF3B, 0xFF5B};
    return std::find(std::begin(kOpening), std::end(kOpening), cp) != std::end(kOpening);
}

std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const auto newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrap_paragraph(paragraph, max_width, measure, lines);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

Direction paragraph_direction(std::string_view text) {
    for (const CodePoint& cp : decode_utf8(text)) {
        const Bidi type = bidi_class(cp.value);
        if (type == Bidi::L) return Direction::LeftToRight;
        if (type == Bidi::R) return Direction::RightToLeft;
    }
    return Direction::LeftToRight;
}

std::vector<TextRun> itemise_line(std::string_view line, int font_count, const FontProvides& provides) {
    std::vector<TextRun> runs;
    // The usual line, measured many times over while a text wraps: one font and plain ASCII is
    // one left-to-right run, of the Latin script when it has a letter.
    if (font_count == 1 && !line.empty() &&
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        TextRun run;
        run.end = line.size();
        const auto letter = std::find_if(line.begin(), line.end(), [](char c) { return script_of(static_cast<char32_t>(c)); });
        if (letter != line.end()) run.script = script_of(static_cast<char32_t>(*letter));
        runs.push_back(run);
        return runs;
    }
    const auto cps = decode_utf8(line);
    if (cps.empty()) return runs;
    const std::size_t n = cps.size();

    // Fonts: the first of the chain that has the character; marks, and neutral characters the
    // previous font has, stay with the character before them so that runs do not break.
    std::vector<int> fonts(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t cp = cps[i].value;
        const Bidi type = bidi_class(cp);
        if (i > 0 && (type == Bidi::NSM || ((type == Bidi::N || type == Bidi::EN) && provides(fonts[i - 1], cp)))) {
            fonts[i] = fonts[i - 1];
            continue;
        }
        fonts[i] = 0;
        for (int f = 0; f < font_count; ++f) {
            if (provides(f, cp)) {
                fonts[i] = f;
                break;
            }
        }
    }

    // Scripts: characters of any script take the script before them (or after, at the start).
    std::vector<const char*> scripts(n, nullptr);
    const char* last = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        scripts[i] = script_of(cps[i].value);
        if (scripts[i]) last = scripts[i];
        else scripts[i] = last;
    }
    const char* next = nullptr;
    for (std::size_t i = n; i-- > 0;) {
        if (scripts[i]) next = scripts[i];
        else scripts[i] = next ? next : "Zyyy";
    }

    // Directions and embedding levels.
    const Direction paragraph = paragraph_direction(line);
    const int base = paragraph == Direction::RightToLeft ? 1 : 0;
    std::vector<Bidi> types(n);
    for (std::size_t i = 0; i < n; ++i) {
        types[i] = bidi_class(cps[i].value);
        if (types[i] == Bidi::NSM) types[i] = i > 0 ? types[i - 1] : (base ? Bidi::R : Bidi::L);
    }
    // Numbers after left-to-right letters (or at the start of a left-to-right paragraph) are
    // simply left to right.
    Bidi strong = base ? Bidi::R : Bidi::L;
    for (std::size_t i = 0; i < n; ++i) {
        if (types[i] == Bidi::L || types[i] == Bidi::R) strong = types[i];
        else if (types[i] == Bidi::EN && strong == Bidi::L) types[i] = Bidi::L;
    }
    // Neutral stretches take the direction on both sides when it agrees (numbers count as
    // right to left here), else the paragraph's.
    for (std::size_t i = 0; i < n;) {
        if (types[i] != Bidi::N) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < n && types[j] == Bidi::N) ++j;
        const auto side = [&](std::size_t k, bool before) {
            if ((before && k == 0) || (!before && k >= n)) return base ? Bidi::R : Bidi::L;
            const Bidi t = types[before ? k - 1 : k];
            return t == Bidi::EN ? Bidi::R : t;
        };
        const Bidi a = side(i, true);
        const Bidi b = side(j, false);
        const Bidi resolved = a == b ? a : (base ? Bidi::R : Bidi::L);
        for (std::size_t k = i; k < j; ++k) types[k] = resolved;
        i = j;
    }
    std::vector<int> levels(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Right-to-left letters at level 1, numbers at 2, left-to-right letters at the
        // paragraph's even level (0, or 2 inside a right-to-left paragraph).
        if (types[i] == Bidi::R) levels[i] = 1;
        else if (types[i] == Bidi::EN) levels[i] = 2;
        else levels[i] = base == 0 ? 0 : 2;
    }
    // Spaces at the end of the line sit at the paragraph's level.
    for (std::size_t i = n; i-- > 0 && is_space(cps[i].value);) levels[i] = base;

    // Runs of one font, script and level, in logical order.
    std::vector<int> run_levels;
    for (std::size_t i = 0; i < n; ++i) {
        const bool same = !runs.empty() && fonts[i] == fonts[i - 1] && levels[i] == levels[i - 1] &&
                          std::string_view(scripts[i]) == std::string_view(scripts[i - 1]);
        if (same) {
            runs.back().end = cps[i].offset + cps[i].length;
            continue;
        }
        TextRun run;
        run.begin = cps[i].offset;
        run.end = cps[i].offset + cps[i].length;
        run.font = fonts[i];
        run.script = scripts[i];
        run.direction = levels[i] % 2 == 1 ? Direction::RightToLeft : Direction::LeftToRight;
        runs.push_back(run);
        run_levels.push_back(levels[i]);
    }

    // Visual order: from the highest level down to the lowest odd one, reverse every stretch
    // of runs at that level or above.
    const int highest = *std::max_element(run_levels.begin(), run_levels.end());
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (run_levels[i] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < runs.size() && run_levels[j] >= level) ++j;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
            std::reverse(run_levels.begin() + static_cast<std::ptrdiff_t>(i), run_levels.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
    return runs;
}

}  // namespace tierfall::engine
