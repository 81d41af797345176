/*
 * Rewrites the marks of a rich text as colour tags and picks the tint of a definition box. Both
 * functions work from their arguments alone and keep no state, so they can be called again
 * whenever a text, a box or dark mode changes.
 */
#include "view/info/info_colours.hpp"

#include "rules/core/token.hpp"
#include "rules/info/description.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::info {

namespace {

std::string_view mark_colour(Mark mark) {
    switch (mark) {
        case Mark::damage: return "#FF4400";
        case Mark::power: return "#b65dff";
        case Mark::strikes: break;
    }
    return "#c4508a";
}

}  // namespace

std::string coloured_marks(std::string_view rich) {
    std::string text(rich);
    // A text without an opening mark comes back unchanged, end marks included.
    if (text.find("[mark=") == std::string::npos) return text;
    for (const Mark mark : kMarks)
        text = replace_all(std::move(text), mark_tag(mark), "[color=" + std::string(mark_colour(mark)) + "]");
    return replace_all(std::move(text), kMarkEnd, "[/color]");
}

engine::Color definition_tint(const tierfall::info::DefinitionBox& box, bool dark_mode) {
    using Kind = tierfall::info::DefinitionBox::Kind;
    // Greyed is tested first, so it wins over dark mode and over the kind.
    if (box.greyed) return run::hex_colour(dark_mode ? "#1c1c1c" : "#a6a6a6");
    if (dark_mode) return run::hex_colour("#3f3f3f");
    switch (box.kind) {
        case Kind::temporary_attack: return run::hex_colour("#d74940");
        case Kind::temporary_multistrike: return run::hex_colour("#dc6ea5");
        case Kind::plain: break;
    }
    return run::hex_colour("#ffefc5");
}

}  // namespace tierfall::view::info
