#include "intake/lesson_intake.h"

namespace kelvo {

IntakeResult addLesson(const LessonToAdd&, const CopyProgress&, const LibraryFiles&)
{
    return IntakeResult::refused("Adding lessons is not built yet");
}

std::vector<std::string> existingLessonCodes(const LibraryFiles&) { return {}; }

LessonListing listLessons(const LibraryFiles&) { return {FileResult::failure("Listing lessons is not built yet"), {}}; }

IntakeResult removeLesson(const QString&, const LibraryFiles&)
{
    return IntakeResult::refused("Removing lessons is not built yet");
}

}  // namespace kelvo
