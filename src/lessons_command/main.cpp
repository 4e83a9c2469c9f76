// kelvo-lessons: adds, lists, removes, exports and imports the lessons of a
// lesson library, prints or sets a lesson's beat grid, and keeps a student's
// takes of a lesson lined up with it, from the command line, through the same code the lesson window uses. Exit status: 0 done, 1 refused (one line on standard error
// saying why; nothing changed), 2 wrong usage.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "intake/added_lesson_beats.h"
#include "intake/lesson_intake.h"
#include "intake/lesson_pack.h"
#include "intake/lesson_takes.h"
#include "library/beat_grid_file.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/library_files.h"
#include "library/sample_lessons.h"
#include "platform/code_page.h"
#include "platform/library_location.h"
#include "music/lesson_beats.h"

namespace {

using namespace kelvo;

constexpr int exitDone = 0, exitRefused = 1, exitUsage = 2;

// Goes to standard output for --help, with status 0, and to standard error after a usage problem,
// with status 2.
constexpr const char* usageText =
    "Usage: kelvo-lessons [--root DIR] COMMAND ...\n"
    "\n"
    "  add VIDEO --code CODE --description TEXT [--picture IMAGE]\n"
    "                      copy a video into the library as a new lesson\n"
    "  list                one line per lesson: slot, TAB, code, TAB, description\n"
    "  remove CODE         delete a lesson with its files, as the lesson window does\n"
    "  export CODE... --output FILE.kelvo\n"
    "                      write the lessons and their files into a lesson pack\n"
    "  import FILE.kelvo   add every lesson of a lesson pack\n"
    "  beats CODE [--find | --tempo BPM --first SECONDS [--counts N]]\n"
    "                      one line per beat of the lesson: its time in seconds,\n"
    "                      TAB, its count; --find analyses the sound again first,\n"
    "                      --tempo and --first set a steady beat by hand\n"
    "  take CODE VIDEO     copy a video of a student dancing the lesson into the\n"
    "                      library as the lesson's next take and line it up with\n"
    "                      the lesson by the music; prints its number and offset\n"
    "  take CODE --remove N\n"
    "                      delete the lesson's take N\n"
    "  takes CODE          one line per take of the lesson: its number, TAB, its\n"
    "                      offset in seconds (the take shows the lesson's moment t\n"
    "                      at its own t + offset), TAB, its file name in av/\n"
    "\n"
    "The library is DIR when --root is given, else the folder QORVAST_ROOT names,\n"
    "else the one the program uses. Exit status: 0 done, 1 refused (the reason on\n"
    "standard error, nothing changed), 2 wrong usage.\n";

// Returns the exit status, so a command can print the problem and leave in one statement.
int usage(const std::string& problem)
{
    std::fprintf(stderr, "kelvo-lessons: %s\n%s", problem.c_str(), usageText);
    return exitUsage;
}

// Leaves out the usage text, so a script reading standard error gets just the reason.
int refused(const std::string& reason)
{
    std::fprintf(stderr, "kelvo-lessons: %s\n", reason.c_str());
    return exitRefused;
}

// Codes, descriptions and take file names are held in 8-bit bytes; this gives them as UTF-8 for
// output.
std::string printable(const std::string& ansiBytes) { return fromAnsi(ansiBytes).toStdString(); }

// The arguments after the command: options with their values, and the rest in order.
struct Arguments {
    std::vector<QString> words;
    // Optional, so that an option left out differs from one given an empty value: --description ""
    // counts as given.
    std::optional<QString> code, description, picture, output;
    // The beats command's own options.
    bool find = false;
    std::optional<QString> tempo, first, counts;
    // The take command's own option.
    std::optional<QString> remove;
    // Empty when parsing succeeded. Otherwise the other fields may be half filled, so main tests
    // this before it runs a command.
    std::string problem;
};

// Stops at the first problem. Words and options may be mixed in any order, and the words keep
// theirs. The four options of the basic table are accepted for each command, so the commands
// themselves refuse those they have no use for.
Arguments parse(const QStringList& list, bool takesOptions, bool beatOptions, bool takeOptions)
{
    Arguments parsed;
    // Each name is paired with the field it fills, so one loop handles all options that take a
    // value; a new one needs a field and a row here.
    std::vector<std::pair<const char*, std::optional<QString> Arguments::*>> options = {
        {"--code", &Arguments::code},
        {"--description", &Arguments::description},
        {"--picture", &Arguments::picture},
        {"--output", &Arguments::output},
    };
    // Added only for their own command; elsewhere --tempo is reported as an unknown option, and
    // the other commands need not check for it.
    if (beatOptions)
        options.insert(options.end(), {{"--tempo", &Arguments::tempo},
                                       {"--first", &Arguments::first},
                                       {"--counts", &Arguments::counts}});
    if (takeOptions)
        options.push_back({"--remove", &Arguments::remove});
    bool onlyWords = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString& word = list[i];
        // Only two dashes make an option, so "-5" is a plain word. After a lone "--" everything is
        // a word, which lets a file name begin with dashes.
        if (onlyWords || !word.startsWith(u"--")) {
            parsed.words.push_back(word);
            continue;
        }
        if (word == u"--") {
            onlyWords = true;
            continue;
        }
        // Handled apart from the table because it takes no value.
        if (beatOptions && word == u"--find") {
            if (parsed.find) {
                parsed.problem = "--find is given twice";
                return parsed;
            }
            parsed.find = true;
            continue;
        }
        bool known = false;
        for (const auto& [name, member] : options) {
            if (word != QLatin1String(name))
                continue;
            known = true;
            if (!takesOptions || i + 1 >= list.size()) {
                parsed.problem = std::string(name) + (takesOptions ? " needs a value" : " is not an option here");
                return parsed;
            }
            // Tests whether the field was set, not what it holds, so a second --code is refused
            // even when the first value was empty.
            if (parsed.*member) {
                parsed.problem = std::string(name) + " is given twice";
                return parsed;
            }
            // Moves past the value as well, so the loop does not see it as a word. The value is
            // taken whatever it looks like: "--tempo --first" stores "--first" as the tempo, and
            // numberIn refuses it later.
            parsed.*member = list[++i];
        }
        if (!known) {
            parsed.problem = "unknown option " + word.toStdString();
            return parsed;
        }
    }
    return parsed;
}

// The library folder --root names, ending in a separator.
std::string folderOf(const QString& root) { return QFile::encodeName(QDir(root).absolutePath()).toStdString() + "/"; }

// After an add or import: the new lessons' beat is found. Nothing of it
// changes the command's outcome; a lesson whose analysis fails has no grid
// until counts are first wanted, which the note on standard error says.
void findBeatsOf(const std::vector<QString>& codes, const LibraryFiles& files)
{
    // Standard output may be buffered when redirected; flushing shows the lines about the added
    // lessons before the analysis starts and before any note on standard error.
    std::fflush(stdout);
    for (const AddedLessonBeats& lesson : findBeatsOfAddedLessons(codes, files))
        if (!lesson.problem.empty())
            std::fprintf(stderr, "kelvo-lessons: no beat kept for %s: %s\n", lesson.code.toStdString().c_str(),
                         lesson.problem.c_str());
}

int add(const Arguments& args, const LibraryFiles& files)
{
    if (args.words.size() != 1)
        return usage("add takes one video file");
    if (!args.code || !args.description)
        return usage("add needs --code and --description");
    if (args.output)
        return usage("--output is not an option of add");
    // Without --picture the lesson gets an empty picture path.
    const LessonToAdd lesson{args.words.front(), *args.code, *args.description, args.picture.value_or(QString())};
    const IntakeResult result = addLesson(lesson, {}, files);
    if (!result.done())
        return refused(result.reason);
    std::printf("added %s in slot %d\n", args.code->toStdString().c_str(), result.slot);
    // Reached only once the lesson is in the library, so a failed analysis cannot undo the add or
    // change the exit status.
    findBeatsOf({*args.code}, files);
    return exitDone;
}

int list(const Arguments& args, const LibraryFiles& files)
{
    if (!args.words.empty() || args.code || args.description || args.picture || args.output)
        return usage("list takes no arguments");
    const LessonListing listing = listLessons(files);
    if (!listing.result)
        return refused(listing.result.error);
    std::string out;
    for (const ListedLesson& lesson : listing.lessons)
        out += std::to_string(lesson.slot) + '\t' + printable(lesson.code) + '\t' + printable(lesson.description) + '\n';
    // Written by length in a single call, after the whole listing was read without error; a
    // refusal therefore prints no partial list.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return exitDone;
}

int remove(const Arguments& args, const LibraryFiles& files)
{
    if (args.words.size() != 1 || args.code || args.description || args.picture || args.output)
        return usage("remove takes one lesson code");
    const IntakeResult result = removeLesson(args.words.front(), files);
    if (!result.done())
        return refused(result.reason);
    // A removal that is done can still carry a reason. It is printed as a note, and the status
    // stays 0.
    if (!result.reason.empty())
        std::fprintf(stderr, "kelvo-lessons: %s\n", result.reason.c_str());
    std::printf("removed %s\n", args.words.front().toStdString().c_str());
    return exitDone;
}

int exportPack(const Arguments& args, const LibraryFiles& files)
{
    // Each plain word counts as a code. In "export B-1 out.kelvo" the file name is taken for a
    // second code, and the missing --output is what gets reported.
    if (args.words.empty())
        return usage("export takes one or more lesson codes");
    if (!args.output)
        return usage("export needs --output FILE.kelvo");
    if (args.code || args.description || args.picture)
        return usage("export takes only codes and --output");
    const IntakeResult result = exportLessons(args.words, *args.output, files);
    if (!result.done())
        return refused(result.reason);
    std::printf("exported %zu lessons to %s\n", args.words.size(), args.output->toStdString().c_str());
    return exitDone;
}

int importPackFile(const Arguments& args, const LibraryFiles& files)
{
    if (args.words.size() != 1 || args.code || args.description || args.picture || args.output)
        return usage("import takes one lesson pack");
    // The report has two levels: pack is the outcome for the file as a whole, and each lesson has
    // a result of its own.
    const ImportReport report = importPack(args.words.front(), files);
    std::vector<QString> added;
    for (const ImportedLesson& lesson : report.lessons) {
        // Lessons that went in are reported even when the pack as a whole failed. Single refusals
        // are printed only when the pack itself is done; otherwise the pack's reason below stands
        // for them.
        if (lesson.result.done()) {
            std::printf("added %s in slot %d\n", lesson.code.toStdString().c_str(), lesson.result.slot);
            added.push_back(lesson.code);
        } else if (report.pack.done()) {
            std::fprintf(stderr, "kelvo-lessons: refused %s: %s\n", lesson.code.toStdString().c_str(),
                         lesson.result.reason.c_str());
        }
    }
    // Runs before the status is decided, so the lessons that were added get their beats even when
    // others were refused.
    findBeatsOf(added, files);
    if (!report.pack.done())
        return refused(report.pack.reason);
    return report.allDone() ? exitDone : exitRefused;
}

// A number given on the command line, within [lowest, highest].
std::optional<double> numberIn(const QString& text, double lowest, double highest)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Both ends of the range are allowed. The finite test is needed because "nan" can be parsed,
    // and NaN compares false with both bounds, so it would pass them.
    if (!ok || !std::isfinite(value) || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The count is worked out from the beat's index by countOfBeat. A beat at 1.5 s on count 3 prints
// as 1.500, TAB, 3; a grid without beats prints nothing and still ends with status 0.
int printGrid(const BeatGrid& grid)
{
    std::string out;
    char line[64];
    for (std::size_t i = 0; i < grid.beats.size(); ++i) {
        std::snprintf(line, sizeof line, "%.3f\t%d\n", grid.beats[i], countOfBeat(grid, static_cast<int>(i)));
        out += line;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return exitDone;
}

int beats(const Arguments& args, const LibraryFiles& files)
{
    if (args.words.size() != 1 || args.code || args.description || args.picture || args.output)
        return usage("beats takes one lesson code and its own options");
    // True when either option is given, so that the next test can catch one without the other.
    const bool byHand = args.tempo || args.first;
    if (byHand && (!args.tempo || !args.first))
        return usage("--tempo and --first are given together");
    if (args.counts && !byHand)
        return usage("--counts goes with --tempo and --first");
    if (byHand && args.find)
        return usage("--find and --tempo cannot be given together");
    // After the checks below, all three hold values whenever byHand is true, and setLessonBeats
    // further down relies on that.
    std::optional<double> bpm, first, counts;
    if (byHand) {
        bpm = numberIn(*args.tempo, 20, 400);
        first = numberIn(*args.first, 0, 360000);
        counts = args.counts ? numberIn(*args.counts, fewestCountsPerCycle, mostCountsPerCycle) : defaultCountsPerCycle;
        if (!bpm)
            return usage("--tempo takes beats a minute from 20 to 400");
        if (!first)
            return usage("--first takes the seconds of a count 1 from the start of the video");
        // "8" and "8.0" pass, 7.5 does not. The cast to int later on therefore loses nothing.
        if (!counts || *counts != std::floor(*counts))
            return usage("--counts takes a whole number from 2 to 16");
    }

    // Converted to the library's 8-bit form and trimmed before the search, so blanks around the
    // typed code do not matter.
    const std::string code(trimCode(toAnsi(args.words.front())));
    const SlotSearch lesson = findLessonSlot(code, files);
    if (!lesson.result)
        return refused(lesson.result.error);
    if (!lesson.found())
        return refused("No lesson has the code \"" + args.words.front().toStdString() + "\"");

    // What is stored decides how much work follows. A grid set by hand goes ahead whatever is
    // kept; --find or a missing grid starts an analysis; a lesson known to have no sound is not
    // analysed again unless --find asks for it; a kept grid is printed as it is.
    const StoredBeats kept = readBeatGridFile(code, files);
    BeatFinding finding;
    if (byHand) {
        finding = setLessonBeats(code, files, *bpm, *first, static_cast<int>(*counts));
    } else if (args.find || kept.state == StoredBeats::State::noGrid) {
        // A kept grid's tempo and counts (corrected by hand, perhaps) steer the new analysis.
        finding = findLessonBeats(code, files, hintsFrom(kept));
    } else if (kept.state == StoredBeats::State::noSound) {
        finding.outcome = BeatFinding::Outcome::noSound;
    } else {
        return printGrid(kept.grid);
    }
    switch (finding.outcome) {
    case BeatFinding::Outcome::found:
        return printGrid(finding.grid);
    case BeatFinding::Outcome::noSound:
        return refused("The lesson \"" + args.words.front().toStdString() + "\" has no sound");
    // Both leave the switch for the common refusal below, which passes on finding.error.
    case BeatFinding::Outcome::noBeat:
    case BeatFinding::Outcome::failed:
        break;
    }
    return refused(finding.error);
}

std::string secondsText(long ms)
{
    char text[32];
    // The sign is printed apart from the digits, because whole-number division would lose it for
    // offsets under a second: -250 / 1000 is 0. So -250 gives "-0.250", -1234 gives "-1.234" and 5
    // gives "0.005".
    std::snprintf(text, sizeof text, "%s%ld.%03ld", ms < 0 ? "-" : "", std::labs(ms) / 1000, std::labs(ms) % 1000);
    return text;
}

// Two forms share this command: with --remove it expects the code alone, without it a code and a
// video.
int take(const Arguments& args, const LibraryFiles& files)
{
    if (args.code || args.description || args.picture || args.output)
        return usage("take takes a lesson code and a video, or --remove N");
    if (args.remove) {
        if (args.words.size() != 1)
            return usage("take CODE --remove N takes one lesson code");
        bool ok = false;
        const int number = args.remove->toInt(&ok);
        // QString::toInt accepts "+3" as 3, so the plus sign is refused by a test of its own. Text
        // that is no whole number fails through ok.
        if (!ok || number < 1 || number > mostTakeNumber || args.remove->startsWith(u'+'))
            return usage("--remove takes a take's number from 1 to " + std::to_string(mostTakeNumber));
        const IntakeResult result = removeTake(args.words.front(), number, files);
        if (!result.done())
            return refused(result.reason);
        std::printf("removed take %d of %s\n", number, args.words.front().toStdString().c_str());
        return exitDone;
    }
    if (args.words.size() != 2)
        return usage("take takes one lesson code and one video file");
    const TakeAdding adding = addTake(args.words[0], args.words[1], files);
    if (!adding.result.done())
        return refused(adding.result.reason);
    // A take that is not lined up is still added, so this is a note and the status stays 0.
    // Standard output keeps its single line of number and offset, here with 0.000.
    if (!adding.notLinedUp.empty())
        std::fprintf(stderr, "kelvo-lessons: take %d is not lined up (offset 0): %s\n", adding.take.number,
                     adding.notLinedUp.c_str());
    std::printf("%d\t%s\n", adding.take.number, secondsText(adding.take.offsetMs).c_str());
    return exitDone;
}

int takes(const Arguments& args, const LibraryFiles& files)
{
    if (args.words.size() != 1 || args.code || args.description || args.picture || args.output)
        return usage("takes takes one lesson code");
    const TakeListing listing = listTakes(args.words.front(), files);
    if (!listing.result.done())
        return refused(listing.result.reason);
    std::string out;
    // Offsets have the same form as the one printed when a take is added, so the two outputs can
    // be compared as text.
    for (const LessonTake& lessonTake : listing.takes)
        out += std::to_string(lessonTake.number) + '\t' + secondsText(lessonTake.offsetMs) + '\t' +
               printable(lessonTake.fileName) + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    return exitDone;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must exist before the arguments are asked for. The first of them is the program's own name,
    // which is dropped below.
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    std::optional<QString> root;
    QStringList rest;
    // Takes --root out wherever it stands, before or after the command, so parse never meets it.
    // --help ends the program here, before a library is touched.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == u"--help" || word == u"-h") {
            std::fputs(usageText, stdout);
            return exitDone;
        }
        if (word == u"--root") {
            // Covers both a missing folder and a second --root; when both apply, the repetition is
            // reported.
            if (i + 1 >= arguments.size() || root)
                return usage(root ? "--root is given twice" : "--root needs a folder");
            root = arguments[++i];
            continue;
        }
        rest.push_back(word);
    }
    if (rest.isEmpty())
        return usage("no command given");
    // The first word left is the command, so its options have to follow it: "--code B-1 add" is
    // refused as the unknown command --code.
    const QString command = rest.takeFirst();

    using Run = int (*)(const Arguments&, const LibraryFiles&);
    // The function found here also identifies the command below, where it decides which options
    // parse accepts and whether the library is prepared first.
    const std::pair<const char*, Run> commands[] = {
        {"add", add}, {"list", list}, {"remove", remove}, {"export", exportPack}, {"import", importPackFile},
        {"beats", beats}, {"take", take}, {"takes", takes},
    };
    Run run = nullptr;
    for (const auto& [name, function] : commands)
        if (command == QLatin1String(name))
            run = function;
    if (!run)
        return usage("unknown command " + command.toStdString());
    // Parsed before the library is prepared, so a misspelt option does not create folders.
    const Arguments parsed = parse(rest, true, run == beats, run == take);
    if (!parsed.problem.empty())
        return usage(parsed.problem);

    // An add or import into a folder named on the command line makes its wd/
    // and av/; the program's own library is made and filled with the sample
    // lessons as its first start would.
    if (run == add || run == importPackFile) {
        // A folder named with --root has to exist already; a mistyped path is refused before
        // makeLibrary is called.
        if (root && !QFileInfo(*root).isDir())
            return refused("No such folder: " + root->toStdString());
        const FileResult prepared =
            root ? makeLibrary(folderOf(*root)) : prepareUserLibrary();
        if (!prepared)
            return refused(prepared.error);
    }
    // Commands other than add and import get here without any preparation and work on the library
    // as it stands.
    return run(parsed, root ? LibraryFiles::under(folderOf(*root)) : LibraryFiles::installed());
}
