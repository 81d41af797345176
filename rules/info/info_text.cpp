#include "rules/info/info_text.hpp"

#include "rules/info/description.hpp"

namespace tierfall::info {

DescribedText describe_text(const DescriptionLanguage& language, const std::string& text, Token& dummy,
                            const std::vector<std::string>& others) {
    const Description description(language, text);
    DescribedText described;
    described.formatted = description.get_formatted_description();
    described.persistents = description.get_persistents_descriptions(dummy, others);
    described.spawnables = description.get_spawnables();
    described.definitions = description.get_definitions();
    return described;
}

}  // namespace tierfall::info
