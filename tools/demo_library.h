#pragma once
// Writes a complete install tree under a root: the database with lessons in
// unsorted order in slots 1 to n, each lesson's picture and video, notes for
// a few lessons, the error sound and a short readme. Same input, same output.
#include <string>
#include <vector>

#include "lesson_video.h"
#include "platform/atomic_file.h"

namespace kelvo::demo {

// The kind of video a lesson ships with.
enum class LessonForm {
    mpeg1,  // av/<code>.mpg: the course's own MPEG-1 video (writeLessonVideo)
    hd,     // av/<code>.mp4: 1920 x 1080 H.264 and AAC, 25 fps, a key frame every 10 s
    phone,  // av/<code>.mov: an upright 1080 x 1920 clip at 30 fps, stored turned with rotation metadata
};

struct DemoLesson {
    int slot;                 // record number 1..999
    std::string code;         // bytes as stored
    std::string description;  // bytes as stored (Windows-1252)
    double seconds;           // video length
    std::string notes;        // empty: no notes file
    LessonForm form = LessonForm::mpeg1;
};

struct DemoOptions {
    std::vector<DemoLesson> lessons;  // empty: the standard demo set
    bool videos = true;               // false: pictures and database only (fast fixtures)
    bool pictures = true;
    int listPos = 2;                  // saved list position
    std::string startFlag;            // state record's startFlag field ("" = blanks)
    // With the standard set: also the lessons in today's form (todaysLessons()).
    bool todaysLessons = false;
};

std::vector<DemoLesson> standardLessons();

// Two lessons as students film them today, in the slots after the standard set:
// an HD lesson and a phone clip, each a few seconds long.
std::vector<DemoLesson> todaysLessons();

// Writes every file; an existing tree under root is overwritten.
FileResult writeDemoLibrary(const std::string& root, const DemoOptions& options);

// The lesson's title card: a JPEG with its code and description.
FileResult writeLessonPicture(const std::string& path, const std::string& code, const std::string& description);

}  // namespace kelvo::demo
