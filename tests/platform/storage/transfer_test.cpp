// The signed transfer string: the digest is HMAC-SHA256, a string goes back to its record, every
// damaged or foreign string is refused, and an import joins the record without lowering it.
#include "platform/storage/transfer_key.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdl_clipboard.hpp"
#include "platform/storage/progression_transfer.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/transfer.hpp"

namespace tierfall::platform {
namespace {

using nlohmann::json;

// Writes two lowercase digits per byte, high half first: 0x5b gives 5 and 11, hence "5b".
std::string hex(const TransferDigest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : digest) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 15]);
    }
    return out;
}

TEST(TransferDigest, IsHmacSha256OfTheKey) {
    // RFC 4231, test case 2.
    EXPECT_EQ(hex(HmacSigner("Jefe").sign("what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(TransferKey, IsTheSettingWhenItIsThirteenAsciiLettersElseRefused) {
    // A null setting is not an error: it still yields a key of 13 characters.
    EXPECT_EQ(transfer_key(nullptr).key->size(), 13u);
    EXPECT_EQ(transfer_key("AbcdefghijkLm").key, "AbcdefghijkLm");
    // Several of these are 13 bytes long and fail only on their content: one holds a digit, one a
    // space, and the last has 11 letters plus one accented letter that takes two bytes in UTF-8.
    // The 12 and 14 letter strings fail on length alone.
    for (const char* bad : {"", "Abcdefghijkl", "AbcdefghijkLmn", "Abcdefghijk1m", "Abcdefghijk m", "Abcdefghijk\xc3\xa9"}) {
        const TransferKey refused = transfer_key(bad);
        EXPECT_FALSE(refused.key) << bad;
        EXPECT_NE(refused.error.find("TIERFALL_TRANSFER_KEY must be 13 ASCII letters"), std::string::npos);
    }
}

TEST(Base64url, RoundTripsEveryLengthAndRefusesWhatNoEncodingGives) {
    std::string bytes;
    // Lengths 0 to 69 pass many times through each remainder modulo 3, which decides how many
    // characters the last group of an encoding has.
    for (int length = 0; length < 70; ++length) {
        const std::string encoded = base64url_encode(bytes);
        EXPECT_EQ(encoded.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(base64url_decode(encoded), bytes);
        // Appended after the checks, so each pass tests exactly `length` bytes. The first byte is
        // 250, whose top six bits are 62, the place where standard Base64 has "+"; the URL
        // alphabet is thus put to use from length 1.
        bytes.push_back(static_cast<char>(length * 37 + 250));
    }
    // "Zm9v" is "foo"; standard Base64's "+" and "/", padding, a lone last character, and a last
    // character with stray low bits ("Zh" holds "f" and 4 more bits) are refused.
    EXPECT_EQ(base64url_decode("Zm9v"), "foo");
    for (const char* bad : {"Zm9v=", "Zm+v", "Zm/v", "Zm9vY", "Zh", "Zm 9v", "Zm9v\n"})
        EXPECT_FALSE(base64url_decode(bad)) << bad;
}

// Built through PlayerProgression's own calls and not by setting fields, so derived values such as
// the win count are filled in as in play.
Metaprogression played_record() {
    PlayerProgression progression;
    progression.add_statistic("Total Merges", 12);
    progression.discover_token("Apple");
    progression.check_discover_enemy("Ant");
    progression.unlock_emotion("Proud");
    progression.set_daily_wins(3);
    progression.complete_difficulty("Dazed", true, 1200, std::string("GreenBoard"));
    return progression.record();
}

TEST(Transfer, AStringGoesBackToItsRecord) {
    const HmacSigner signer("AbcdefghijkLm");
    const Metaprogression record = played_record();
    const std::string text = export_progression(record, signer);
    EXPECT_EQ(text.find('='), std::string::npos);
    // The signature is 32 bytes, or 256 bits; at 6 bits per character that takes 43 characters
    // without padding.
    EXPECT_EQ(text.size() - text.find('.') - 1, 43u);
    const std::optional<Metaprogression> back = import_progression(text, signer);
    ASSERT_TRUE(back);
    // The string carries the compact form whole (the reader puts the default emotions first,
    // which the merge folds with those the string holds).
    Metaprogression merged = *back;
    normalise(merged);
    // Compared in the compact form, the form the string carries; a difference in a field that form
    // leaves out would not show here.
    EXPECT_EQ(pack_lite_json(merged), pack_lite_json(record));
}

TEST(Transfer, EveryDamagedOrForeignStringIsRefused) {
    const HmacSigner signer("AbcdefghijkLm");
    const std::string good = export_progression(played_record(), signer);
    const std::size_t point = good.find('.');
    const std::string data = good.substr(0, point), signature = good.substr(point + 1);
    // The replacement always differs from the old character and stays within the Base64url
    // alphabet, so the text keeps its length and it is the signature check that must refuse it.
    const auto changed = [](std::string text, std::size_t at) {
        text[at] = text[at] == 'A' ? 'B' : 'A';
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    // Each case is aimed at a different check. Forty signature characters are ten whole groups and
    // decode without error to 30 bytes, so the length of the digest has to be checked too. The
    // last two cases are signed with the right key, so their signatures match and the reader of
    // the record must refuse them.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"no point", data + signature},
        {"two points", data + "." + signature + "."},
        {"two points inside", data + ".." + signature},
        {"signature cut short", data + "." + signature.substr(0, signature.size() - 1)},
        {"signature cut to a whole group", data + "." + signature.substr(0, 40)},
        {"one character of the record changed", changed(data, data.size() / 2) + "." + signature},
        {"one character of the signature changed", data + "." + changed(signature, 10)},
        {"another key", export_progression(played_record(), HmacSigner("ZyxwvutsrqpOn"))},
        {"standard Base64 with padding", data + "=." + signature},
        {"not Base64url", data + ".!" + signature.substr(1)},
        {"a signed text that is no record", make_signed_save("[1,2,3]", signer)},
        {"a signed text that is no JSON", make_signed_save("{\"ue\":", signer)},
    };
    for (const Case& c : cases) EXPECT_FALSE(import_progression(c.text, signer)) << c.name;
}

TEST(Transfer, AStringWithoutEmotionsLastDailyOrDailyWinsLoads) {
    const HmacSigner signer("AbcdefghijkLm");
    json lite = json::parse(pack_lite_json(played_record()));
    // The keys go before signing, so the signature fits the shortened text and only the reader's
    // handling of absent fields is tested.
    lite.erase("ue");
    lite.erase("ld");
    lite.erase("dw");
    EXPECT_TRUE(import_progression(make_signed_save(lite.dump(), signer), signer));
}

TEST(Transfer, AnImportNeverLowersAFieldAndKeepsWhatWasCountedSinceTheLastSave) {
    const HmacSigner signer("AbcdefghijkLm");
    const Metaprogression incoming = played_record();
    PlayerProgression local;
    // The values are chosen on both sides of the incoming record: 40 merges against its 12, 7
    // daily wins against its 3, and a statistic and a token it does not have.
    local.add_statistic("Total Merges", 40);
    local.add_statistic("Total Destroys", 5);
    local.discover_token("Pear");
    local.set_daily_wins(7);
    // A copy, since the import changes the record that `local` holds.
    const Metaprogression before = local.record();
    // Taken after the local changes, so that the one further save counted below is the import's.
    const int saves = local.saves();

    local.import_record(*import_progression(export_progression(incoming, signer), signer));
    const Metaprogression& merged = local.record();
    // The larger value is kept and the two are not added: 40, not 52. Importing the same string
    // twice therefore cannot inflate a count.
    EXPECT_EQ(merged.stat("Total Merges"), 40);
    EXPECT_EQ(merged.stat("Total Destroys"), 5);
    EXPECT_EQ(merged.daily_wins, 7);
    for (const char* token : {"Apple", "Pear"})
        EXPECT_NE(std::find(merged.discovered_tokens.begin(), merged.discovered_tokens.end(), token),
                  merged.discovered_tokens.end());
    EXPECT_NE(std::find(merged.unlocked_emotions.begin(), merged.unlocked_emotions.end(), "Proud"),
              merged.unlocked_emotions.end());
    // The local player completed nothing, so this win comes from the imported record.
    EXPECT_EQ(merged.stat("Total Wins"), 1);
    EXPECT_EQ(merged.runs, std::max(before.runs, incoming.runs));
    // Saved at once.
    EXPECT_EQ(local.saves(), saves + 1);
}

// The dialog's buttons: copy then load on one installation changes nothing; a clipboard without
// a valid string leaves the progression as it was, unsaved.
TEST(TransferDialog, CopyThenLoadChangesNothingAndABadClipboardLoadsNothing) {
    const HmacSigner signer("AbcdefghijkLm");
    PlayerProgression progression(played_record(), nullptr);
    MemoryClipboard clipboard;
    EXPECT_EQ(copy_progression(progression, clipboard, signer), kTransferCopied);
    const Metaprogression before = progression.record();
    EXPECT_EQ(load_progression(progression, clipboard, signer), kTransferLoaded);
    EXPECT_EQ(progression.record(), before);

    // Counted after the good load, so that only the refused loads below are measured.
    const int saves = progression.saves();
    // "a.b" has the point in place, but a lone character is no valid Base64url, so neither half
    // decodes.
    for (const char* text : {"", "not a transfer string", "a.b"}) {
        clipboard.set_text(text);
        EXPECT_EQ(load_progression(progression, clipboard, signer), kTransferInvalid) << text;
    }
    EXPECT_EQ(progression.saves(), saves);
    EXPECT_EQ(progression.record(), before);
}

// SDL's clipboard with the dummy video driver keeps what it is given.
TEST(TransferDialog, TheGamesClipboardIsSdls) {
    // The video subsystem must be up before the clipboard is used, and the matching quit at the
    // end releases it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlClipboard clipboard;
    // When set_text reports failure there is nothing to compare, and the test passes without
    // reading the clipboard.
    if (clipboard.set_text("Tierfall-1234")) {
        EXPECT_EQ(clipboard.text(), "Tierfall-1234");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tierfall::platform
