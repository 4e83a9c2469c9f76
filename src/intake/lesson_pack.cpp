#include "intake/lesson_pack.h"

namespace kelvo {

IntakeResult exportLessons(const std::vector<QString>&, const QString&, const LibraryFiles&)
{
    return IntakeResult::refused("Lesson packs are not built yet");
}

bool ImportReport::allDone() const
{
    if (!pack.done())
        return false;
    for (const ImportedLesson& lesson : lessons)
        if (!lesson.result.done())
            return false;
    return true;
}

ImportReport importPack(const QString&, const LibraryFiles&)
{
    return {IntakeResult::refused("Lesson packs are not built yet"), {}};
}

}  // namespace kelvo
