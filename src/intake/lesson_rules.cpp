#include "intake/lesson_rules.h"

namespace kelvo {

std::string codeRefusal(const QString&, const std::vector<std::string>&)
{
    return "The code check is not built yet";
}

std::string descriptionRefusal(const QString&) { return "The description check is not built yet"; }

SuggestedLesson suggestLesson(const QString&, const std::vector<std::string>&) { return {}; }

std::string storedVideoExtension(const QString&) { return {}; }

}  // namespace kelvo
