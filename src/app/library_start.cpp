/*
 * Stops the start-up with a report when the user's lesson library cannot be prepared.
 */
#include "app/library_start.h"

#include "library/sample_lessons.h"
#include "platform/fatal_report.h"

namespace kelvo {

void prepareLessonLibrary()
{
    if (const FileResult prepared = prepareUserLibrary(); !prepared)
        endAfterReport(prepared.error);
}

}  // namespace kelvo
