#pragma once
// Writes a complete install tree under a root: the database with lessons in
// unsorted order in slots 1 to n, each lesson's picture and video, notes for
// a few lessons, the error sound and a short readme. Same input, same output.
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace kelvo::demo {

struct DemoLesson {
    int slot;                 // record number 1..999
    std::string code;         // bytes as stored
    std::string description;  // bytes as stored (Windows-1252)
    double seconds;           // video length
    std::string notes;        // empty: no notes file
};

struct DemoOptions {
    std::vector<DemoLesson> lessons;  // empty: the standard demo set
    bool videos = true;               // false: pictures and database only (fast fixtures)
    bool pictures = true;
    int listPos = 2;                  // saved list position
    std::string startFlag;            // state record's startFlag field ("" = blanks)
};

std::vector<DemoLesson> standardLessons();

// Writes every file; an existing tree under root is overwritten.
FileResult writeDemoLibrary(const std::string& root, const DemoOptions& options);

// One lesson's video: MPEG-1 video and MP2 audio in an MPEG program stream,
// 25 fps, 352 x 288, the code burned in, a frame counter in figures and as a
// row of eight black/white cells at the bottom holding the frame number's bits
// (least significant first), made with the ffmpeg command-line tool.
FileResult writeLessonVideo(const std::string& path, const std::string& code, double seconds);

// Geometry of the frame-number cells, so tests can read a frame's number back from its pixels.
struct FrameCells {
    static constexpr int width = 352, height = 288;
    static constexpr int count = 8, cellWidth = 44, cellHeight = 24, top = 264;
};

// The lesson's title card: a JPEG with its code and description.
FileResult writeLessonPicture(const std::string& path, const std::string& code, const std::string& description);

}  // namespace kelvo::demo
