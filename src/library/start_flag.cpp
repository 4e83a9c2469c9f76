/*
 * Reads startFlag from the head of the state record alone; a database that cannot be opened gives
 * ok = false with the reason.
 */
#include "library/start_flag.h"

#include "library/lesson_record.h"
#include "library/record_file.h"

namespace kelvo {

StartFlagRead readStartFlag(const std::string& databasePath)
{
    RecordFile file;
    if (const FileResult opened = file.open(databasePath); !opened)
        return {false, 0, opened.error};
    const std::string head = file.readHead(stateRecordNumber, LessonRecord::headLength);
    file.close();
    return {true, readNumber(LessonRecord::fromBytes(head).startFlag()), {}};
}

}  // namespace kelvo
