// The colours of what the rules' texts mean: a description's marked stretches and the buff
// keyword reach the engine as the colours of damage, power and extra strikes, and each definition
// box takes the tint of what it explains, greyed or dark.
#include "view/info/info_colours.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "rules/core/translations.hpp"
#include "rules/info/description.hpp"

namespace tierfall::view::info {
namespace {

// Each text is read by a Description built on the table's keywords, and coloured_marks turns its
// marks into the colour tags compared here. A # pair gives #FF4400 and an @ pair #b65dff, while a
// stretch opened by ^ and ended by # gives #c4508a.
TEST(InfoColours, MarkedStretchesAndTheBuffKeywordTakeTheirColours) {
    TranslationTable table;
    // Only Appear and Buff are keywords here, and Appear alone has a definition.
    ASSERT_TRUE(table.parse("KEYWORD_APPEAR=Appear\nDEFINITION_APPEAR=Acts when placed.\nKEYWORD_BUFF=Buff\n"));
    const DescriptionLanguage language(table);
    struct Case {
        const char* text;
        const char* drawn;
    };
    // The unmarked 12 becomes bold without a colour, and Appear: stands in two nested bold tags
    // because keyword and trigger both embolden it.
    const Case cases[] = {
        {"Appear: Deal #3# damage.",
         "[center][b][b]Appear:[/b][/b] Deal [color=#FF4400][b]3[/b][/color] damage."},
        {"3@x@ ^y#", "[center][b]3[/b][color=#b65dff][b]x[/b][/color] [color=#c4508a][b]y[/b][/color]"},
        {"Buff all", "[center][b][color=#b65dff]Buff[/color] [/b]all"},
        {"Gain 12 power", "[center]Gain [b]12[/b] power"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coloured_marks(Description(language, c.text).get_formatted_description()), c.drawn) << c.text;
}

TEST(InfoColours, ADefinitionBoxIsTintedByWhatItExplainsGreyedAndDark) {
    // Only these three keys have a phrase; another key comes back as itself.
    const tierfall::info::Translate translate = [](std::string_view key) -> std::string {
        if (key == "INFO_PERMANENT_ATTACK") return "permanent attack";
        if (key == "INFO_TEMPORARY_ATTACK") return "temporary attack";
        if (key == "INFO_TEMPORARY_MULTISTRIKE") return "temporary multistrike";
        return std::string(key);
    };
    struct Case {
        std::string_view definition;
        bool dark;
        const char* tint;
    };
    // The words "temporary attack" alone do not decide the tint: after "+2 " they give #d74940,
    // but behind the bold title "Dog:" the box keeps #ffefc5. The ending UNDISCOVERED greys a box,
    // and dark turns that grey from #a6a6a6 to #1c1c1c.
    const Case cases[] = {
        {"[b]Third:[/b] more$ pointsUNDISCOVERED", false, "#a6a6a6"},
        {"[b]Third:[/b] pointsUNDISCOVERED", true, "#1c1c1c"},
        {"+2 temporary attack", true, "#3f3f3f"},
        {"+2 permanent attack", false, "#ffefc5"},
        {"+2 temporary attack", false, "#d74940"},
        {"[b]Dog:[/b] a temporary attack", false, "#ffefc5"},
        {"+1 temporary multistrike", false, "#dc6ea5"},
        {"[b]Appear[/b] : when placed", false, "#ffefc5"},
    };
    // The result of from_hex is dereferenced unchecked, so each tint in the table must be a valid
    // hex colour.
    for (const Case& c : cases)
        EXPECT_EQ(definition_tint(tierfall::info::definition_box(c.definition, translate), c.dark),
                  *engine::Color::from_hex(c.tint))
            << c.definition << (c.dark ? " (dark)" : "");
}

}  // namespace
}  // namespace tierfall::view::info
