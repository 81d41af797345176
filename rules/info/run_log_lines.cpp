/*
 * Writes the run log's lines from translated formats, keeps the latest of them and lists them for
 * the panel. LogFormats fills a format's placeholders, LogEntries stores the finished line and
 * merges it with an equal one before it, and log_listing makes the stored entries readable.
 * Entries keep their raw text and are capitalised only when listed, so equality is judged on the
 * raw text. LogFormats holds a reference to its translation table, which must outlive it.
 */
#include "rules/info/run_log_lines.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "rules/core/token.hpp"
#include "rules/info/info_definitions.hpp"

namespace tierfall {

void LogEntries::append(std::string line) {
    // Only the newest entry is compared: A, A, B, A is kept as A twice, B once and A once.
    if (!entries_.empty() && entries_.back().text == line) {
        ++entries_.back().count;
        return;
    }
    entries_.push_back({std::move(line), 1});
    // A call adds at most one entry, so removing one is enough to stay within the limit.
    if (entries_.size() > kMost) entries_.erase(entries_.begin());
}

void LogEntries::add(std::string line) {
    append(std::move(line));
    // Held lines go through append, so they too are counted or trimmed. Holding back B and then
    // adding A logs A before B.
    std::vector<std::string> held = std::move(held_back_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; otherwise old
    // lines might be logged again.
    held_back_.clear();
    for (std::string& late : held) append(std::move(late));
}

std::string listed_entry(const LogEntry& entry) {
    std::string shown = info::word_capitalised(entry.text);
    if (entry.count > 1) shown += " (x" + std::to_string(entry.count) + ")";
    return shown;
}

std::string log_listing(const std::vector<LogEntry>& entries) {
    std::string listing;
    for (const LogEntry& entry : entries) {
        if (!listing.empty()) listing += '\n';
        listing += listed_entry(entry);
    }
    return listing;
}

namespace {

// Each placeholder of `fields` replaced in turn, in their order. Placeholders are written in
// braces: a text without a brace names none of them, so nothing of it can change.
template <typename Fields>
std::string filled(std::string text, const Fields& fields) {
    // The shortcut holds only if each placeholder starts with a brace, which the caller's own
    // fields need not do, so this is checked before the text is skipped.
    const bool braced = std::all_of(std::begin(fields), std::end(fields), [](const auto& field) {
        return !std::string_view(field.first).empty() && std::string_view(field.first).front() == '{';
    });
    if (braced && text.find('{') == std::string::npos) return text;
    // The replacements run one after another, so a value that itself contains a later placeholder
    // has that filled as well.
    for (const auto& [placeholder, value] : fields) text = replace_all(std::move(text), placeholder, value);
    return text;
}

// The lines' own placeholders, named without copies: the log writes a line for every attack.
using Placeholders = std::initializer_list<std::pair<std::string_view, std::string_view>>;

}  // namespace

std::string LogFormats::line(std::string_view format, const LogFields& fields) const {
    return filled(texts_.translate(format), fields);
}

std::string LogFormats::verb(std::string_view name) const { return texts_.translate("LOG_VERB_" + to_capitals(name)); }

std::string LogFormats::general(std::string_view verb_name, const std::string& source, const std::string& target) const {
    // The placeholders are views, and verb gives a temporary string that lives only until this
    // statement ends. Keep the list inside the call; stored in a variable first, it would point at
    // freed text.
    return filled(texts_.translate("LOG_FORMAT_GENERAL"),
                  Placeholders{{"{SRC}", source}, {"{VERB}", verb(verb_name)}, {"{DST}", target.empty() ? source : target}});
}

std::string LogFormats::value(std::string_view verb_name, std::int64_t amount, const std::string& source,
                              const std::string& target, bool everywhere, bool future) const {
    // `future` wins when both flags are set.
    const std::string_view format = future       ? "LOG_FORMAT_FUTURE"
                                    : everywhere ? "LOG_FORMAT_EVERYWHERE"
                                                 : "LOG_FORMAT_VALUE";
    return filled(texts_.translate(format), Placeholders{{"{SRC}", source},
                                                         {"{VERB}", verb(verb_name)},
                                                         {"{DST}", target.empty() ? source : target},
                                                         {"{PWR}", std::to_string(amount)}});
}

std::string LogFormats::attack(std::string_view verb_name, std::int64_t damage, const std::string& source,
                               const std::string& target_text) const {
    std::string text = filled(texts_.translate("LOG_FORMAT_ATTACKED"), Placeholders{{"{SRC}", source},
                                                                                    {"{VERB}", verb(verb_name)},
                                                                                    {"{DMG}", std::to_string(damage)},
                                                                                    {"{DST}", target_text}});
    // An empty target leaves its blanks on both sides. One blank is erased and the search resumes
    // at the same spot, so three in a row also shrink to one, and at most one is left at either
    // end for the steps below.
    for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) text.erase(at, 1);
    // Nor a blank at an end, which the listing's " (xN)" would double.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    // Emptiness is tested again because a text of a single blank was just emptied by the step
    // before.
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

std::string LogFormats::x(std::string_view key, std::string_view x, const std::string& source,
                          const std::string& target, std::int64_t amount) const {
    // A format that does not mention {PWR} simply ignores the amount.
    return filled(texts_.translate(key), Placeholders{{"{SRC}", source},
                                                      {"{X}", x},
                                                      {"{DST}", target.empty() ? source : target},
                                                      {"{PWR}", std::to_string(amount)}});
}

}  // namespace tierfall
