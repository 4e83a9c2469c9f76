/*
 * Writes lessons into a tar pack and reads such packs back into the library. Export looks the
 * codes up in the database, writes a manifest and then the media files to a temporary file, and
 * renames it at the end. Import reads the pack twice: first to check headers and add up sizes,
 * then to extract files to temporary names and commit lessons one by one. The manifest's file
 * names decide which entries are accepted and which lesson owns them. Extracted files wait in a
 * staged list per lesson, which a refusal or a stop uses to remove them.
 */
#include "intake/lesson_pack.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QStringList>

#include "intake/lesson_rules.h"
#include "intake/staged_files.h"
#include "intake/video_inspection.h"
#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "platform/code_page.h"
#include "library/lesson_files.h"

namespace kelvo {

namespace {

constexpr const char* manifestName = "kelvo-pack.txt";
constexpr const char* manifestTitle = "kelvo lesson pack";
// 1 MiB, 1,048,576 bytes. openPack tests the declared size against it before it allocates the
// buffer for the text.
constexpr la_int64_t manifestLimit = 1 << 20;
constexpr std::string_view mediaPrefix = "av/";

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Manifest fields are one line each: a backslash, TAB, CR and LF in a code
// or description (old databases hold such bytes) are written escaped.
QString escaped(const QString& text)
{
    QString out;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        // The backslash is escaped too, so a code that really holds a backslash followed by t
        // comes back as those two characters and not as a TAB.
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        default: out += ch;
        }
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != u'\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar next = text[++i];
        // t, r and n become control characters; another character stands for itself, which is how
        // a doubled backslash turns back into one.
        out += next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

struct PackLesson {
    QString code;
    QString description;
    std::vector<std::string> files;  // names in av/ (the file system's spelling)
};

struct Manifest {
    std::string problem;
    std::vector<PackLesson> lessons;
};

// Lesson B-9 with the description Turn and one picture gives the line lesson, B-9, Turn and then
// the line file, B-9.jpg, with a TAB between fields. The order matters: parseManifest gives a file
// line to the last lesson line before it.
std::string manifestText(const std::vector<PackLesson>& lessons)
{
    QString text = QString::fromLatin1(manifestTitle) + u'\n' +
                   QStringLiteral("version\t%1\n").arg(lessonPackFormatVersion);
    for (const PackLesson& lesson : lessons) {
        text += QStringLiteral("lesson\t") + escaped(lesson.code) + u'\t' + escaped(lesson.description) + u'\n';
        for (const std::string& file : lesson.files)
            text += QStringLiteral("file\t") + QString::fromStdString(file) + u'\n';
    }
    return text.toStdString();
}

// A file name a lesson may bring: its media name, a dot, and a rest with no
// separator or control character.
bool isPackedFileName(const std::string& name, const QString& code)
{
    const std::string ansiCode = toAnsi(code);
    if (!isSafeMediaCode(ansiCode))
        return false;
    // The dot belongs to the prefix: with the media name B-9, the names B-9.jpg and B-9.5.jpg
    // pass, while B-95.jpg and a bare "B-9." do not.
    const std::string prefix = mediaName(ansiCode) + '.';
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // Import appends the name to the media folder, so a slash let through here could place a file
    // in another folder.
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// Stops at the first thing it does not accept. Callers look at problem first: when it is set,
// lessons may still hold what was read up to that point.
Manifest parseManifest(const std::string& bytes)
{
    Manifest manifest;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    if (lines.size() < 2 || lines[0] != QLatin1String(manifestTitle)) {
        manifest.problem = "it is not a kelvo lesson pack";
        return manifest;
    }
    const QStringList version = lines[1].split(u'\t');
    bool isNumber = false;
    // Without exactly two fields and the word version, toInt is not called and isNumber stays
    // false, so the next test refuses the pack.
    const int number = version.size() == 2 && version[0] == u"version" ? version[1].toInt(&isNumber) : 0;
    if (!isNumber || number < 1) {
        manifest.problem = "its manifest has no format version";
        return manifest;
    }
    if (number > lessonPackFormatVersion) {
        manifest.problem = "it was made by a newer kelvo (pack format " + std::to_string(number) + ")";
        return manifest;
    }
    // Shared by the whole manifest, not kept per lesson: a name listed twice is refused even under
    // different lessons, so a file has one owner when importPack builds its map.
    std::set<std::string> names;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // manifestText ends its last line with a line feed, so the split yields an empty string at
        // the end.
        if (lines[i].isEmpty())
            continue;
        const QStringList fields = lines[i].split(u'\t');
        if (fields[0] == u"lesson" && fields.size() == 3) {
            manifest.lessons.push_back({unescaped(fields[1]), unescaped(fields[2]), {}});
        } else if (fields[0] == u"file" && fields.size() == 2 && !manifest.lessons.empty()) {
            const std::string name = fields[1].toStdString();
            if (!isPackedFileName(name, manifest.lessons.back().code) || !names.insert(name).second) {
                manifest.problem = "its manifest names a file no lesson may have: " + name;
                return manifest;
            }
            manifest.lessons.back().files.push_back(name);
        } else {
            manifest.problem = "its manifest has a line it cannot read (line " + std::to_string(i + 1) + ")";
            return manifest;
        }
    }
    return manifest;
}

// ---- writing ----

struct WriteArchive {
    archive* a = archive_write_new();
    ~WriteArchive() { archive_write_free(a); }
};

std::string archiveError(archive* a)
{
    // libarchive returns null when it has recorded no error, and a std::string must not be built
    // from null.
    const char* text = archive_error_string(a);
    return text ? text : "unknown error";
}

// The size goes into the header ahead of the contents, so data has to deliver that many bytes
// afterwards. It is not called when the header fails.
bool writeEntry(archive* a, const std::string& name, la_int64_t size, const std::function<bool()>& data)
{
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), name.c_str());
    archive_entry_set_size(entry.get(), size);
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
        return false;
    return data();
}

}  // namespace

bool isLessonOwnFile(const std::string& name, const std::string& mediaName)
{
    if (name.size() <= mediaName.size() || name.compare(0, mediaName.size(), mediaName) != 0)
        return false;
    // The extension keeps its dot and is compared whole and by case: for the media name B-9,
    // B-9.jpg is the lesson's own, while B-9.5.jpg leaves .5.jpg and is not.
    const std::string_view extension = std::string_view(name).substr(mediaName.size());
    // The beat grid goes with the lesson: where its count 1 falls is the
    // teacher's convention as much as the music's.
    if (extension == ".jpg" || extension == ".txt" || extension == ".beats")
        return true;
    for (const std::string_view video : lessonVideoExtensions)
        if (extension == video)
            return true;
    return false;
}

IntakeResult exportLessons(const std::vector<QString>& codes, const QString& packPath, const LibraryFiles& files,
                           bool withPracticeFiles)
{
    // The lessons are gathered in full before the temporary file is created, so an unreadable
    // database or an unknown code leaves nothing on disk.
    const DatabaseRead database = readDatabaseForIntake(files);
    if (!database.result)
        return IntakeResult::refused(database.result.error);
    const SlotImage image(database.bytes);
    std::vector<PackLesson> lessons;
    std::set<std::string> chosen;
    for (const QString& code : codes) {
        const std::string ansi = toAnsi(code);
        // Codes are compared in their 8-bit form and a repeated one is skipped. Written twice, its
        // file names would make parseManifest refuse the pack.
        if (!chosen.insert(ansi).second)
            continue;
        std::optional<LessonRecord> found;
        for (int slot = 1; slot <= image.slotsInFile() && !found; ++slot)
            if (trimCode(image.record(slot).code()) == ansi && !isEmptyByTrimmedCode(ansi))
                found = image.record(slot);
        if (!found)
            return IntakeResult::refused("No lesson has the code \"" + code.toStdString() + "\"");
        std::string description(found->description());
        // For a description of nothing but blanks find_last_not_of returns npos, and npos + 1
        // wraps to 0, so the whole text is erased.
        description.erase(description.find_last_not_of(' ') + 1);
        PackLesson lesson{code, fromAnsi(description), {}};
        for (const std::string& path : lessonMediaFiles(ansi, files)) {
            // Cuts the folder off by its length, which relies on mediaFolder ending in its
            // separator and on the path starting with that same text.
            std::string name = path.substr(files.mediaFolder.size());
            if (withPracticeFiles || isLessonOwnFile(name, mediaName(ansi)))
                lesson.files.push_back(std::move(name));
        }
        lessons.push_back(std::move(lesson));
    }

    const std::string target = localPath(packPath);
    const std::string temporary = temporaryNameFor(target);
    WriteArchive out;
    // Restricted pax adds extended headers just for entries that need them, and the tar reader in
    // openPack understands both kinds. No filter is set because openPack accepts none.
    archive_write_set_format_pax_restricted(out.a);
    archive_write_add_filter_none(out.a);
    if (archive_write_open_filename(out.a, temporary.c_str()) != ARCHIVE_OK)
        return IntakeResult::refused("Cannot create " + temporary + ": " + archiveError(out.a));
    // Gives up once the temporary file exists. Callers build the message first, so libarchive's
    // error text is taken before the close.
    auto fail = [&](const std::string& what) {
        archive_write_close(out.a);
        ::unlink(temporary.c_str());
        return IntakeResult::refused(what);
    };
    const std::string manifest = manifestText(lessons);
    // The manifest has to be the first entry, because openPack looks for it nowhere else.
    if (!writeEntry(out.a, manifestName, static_cast<la_int64_t>(manifest.size()), [&] {
            return archive_write_data(out.a, manifest.data(), manifest.size()) == static_cast<la_ssize_t>(manifest.size());
        }))
        return fail("Cannot write " + temporary + ": " + archiveError(out.a));
    std::vector<char> buffer(1u << 20);
    for (const PackLesson& lesson : lessons) {
        for (const std::string& name : lesson.files) {
            const std::string path = files.mediaFolder + name;
            const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat status {};
            if (in < 0 || ::fstat(in, &status) != 0) {
                // Saved at once, because the close below may change errno.
                const int err = errno;
                if (in >= 0)
                    ::close(in);
                return fail("Cannot read " + path + ": " + std::strerror(err));
            }
            std::string readError;
            const bool written = writeEntry(out.a, std::string(mediaPrefix) + name, status.st_size, [&] {
                // fstat fixed the entry's size, so bytes added to the file since then are left
                // out. With full reads a file of 2.5 MiB takes three, of 1, 1 and 0.5 MiB.
                la_int64_t left = status.st_size;
                while (left > 0) {
                    const ssize_t n = ::read(in, buffer.data(), std::min<std::size_t>(buffer.size(), left));
                    // A read of 0 with bytes still due means the file shrank; without this test
                    // the loop would not end.
                    if (n <= 0) {
                        readError = n < 0 ? std::strerror(errno) : "the file got shorter while it was read";
                        return false;
                    }
                    if (archive_write_data(out.a, buffer.data(), static_cast<std::size_t>(n)) != n)
                        return false;
                    left -= n;
                }
                return true;
            });
            ::close(in);
            // readError is filled when the source file was at fault, which decides whether the
            // message names that file or the pack.
            if (!written)
                return fail(readError.empty() ? "Cannot write " + temporary + ": " + archiveError(out.a)
                                              : "Cannot read " + path + ": " + readError);
        }
    }
    // Closing writes what is still buffered and the end of the archive, so a full disk may show up
    // only here. It must succeed before the file is flushed and renamed.
    if (archive_write_close(out.a) != ARCHIVE_OK)
        return fail("Cannot write " + temporary + ": " + archiveError(out.a));
    // The flush comes before the rename, so a pack already at the target stays as it was until the
    // new one is completely written.
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!flushed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary.c_str());
        return IntakeResult::refused("Cannot write " + target + ": " + std::strerror(err));
    }
    return {};
}

bool ImportReport::allDone() const
{
    // A pack refused on its second read gives false even when lessons were added before that. An
    // accepted pack whose manifest lists no lesson gives true.
    if (!pack.done())
        return false;
    for (const ImportedLesson& lesson : lessons)
        if (!lesson.result.done())
            return false;
    return true;
}

namespace {

struct ReadArchive {
    archive* a = archive_read_new();
    ~ReadArchive() { archive_read_free(a); }
};

// Opens a pack as a plain tar (no other format, no filter: a pack is never
// anything else) and reads its manifest, the first entry.
struct OpenedPack {
    // Held by pointer so that an OpenedPack can be moved without copying ReadArchive, whose
    // destructor would then free the same archive twice. Resetting it also closes the pack.
    std::unique_ptr<ReadArchive> in = std::make_unique<ReadArchive>();
    std::string problem;
    Manifest manifest;
};

// On success the reader stands just behind the manifest, so the caller's next header is the first
// lesson file. When problem is filled, the rest must not be used.
OpenedPack openPack(const std::string& path)
{
    OpenedPack pack;
    archive* a = pack.in->a;
    archive_read_support_format_tar(a);
    archive_read_support_filter_none(a);
    if (archive_read_open_filename(a, path.c_str(), 1 << 16) != ARCHIVE_OK) {
        pack.problem = archiveError(a);
        return pack;
    }
    // The entry belongs to the archive: it is not freed here, and the next header read reuses it.
    archive_entry* entry = nullptr;
    if (archive_read_next_header(a, &entry) != ARCHIVE_OK || archive_entry_filetype(entry) != AE_IFREG ||
        std::strcmp(archive_entry_pathname(entry), manifestName) != 0 || !archive_entry_size_is_set(entry) ||
        archive_entry_size(entry) > manifestLimit) {
        pack.problem = "it is not a kelvo lesson pack";
        return pack;
    }
    std::string text(static_cast<std::size_t>(archive_entry_size(entry)), '\0');
    if (archive_read_data(a, text.data(), text.size()) != static_cast<la_ssize_t>(text.size())) {
        pack.problem = "its manifest cannot be read: " + archiveError(a);
        return pack;
    }
    pack.manifest = parseManifest(text);
    pack.problem = pack.manifest.problem;
    return pack;
}

// The lesson file an entry carries: "av/<name>" with a name the manifest
// declares; anything else (another folder, "..", an absolute name, a link, a
// device) makes the whole pack refused.
std::optional<std::string> declaredFile(archive_entry* entry, const std::map<std::string, std::size_t>& owners)
{
    const char* raw = archive_entry_pathname(entry);
    // A hard link in a tar can carry the type of a regular file, so the link fields are tested
    // besides the type.
    if (!raw || archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
        archive_entry_symlink(entry) || !archive_entry_size_is_set(entry) || archive_entry_size(entry) < 0)
        return std::nullopt;
    const std::string_view path(raw);
    if (path.substr(0, mediaPrefix.size()) != mediaPrefix)
        return std::nullopt;
    const std::string name(path.substr(mediaPrefix.size()));
    // Names in owners have passed isPackedFileName. av/B-9.jpg gives B-9.jpg, which may be
    // declared; av/../x leaves ../x, which holds a slash and so cannot be.
    if (!owners.count(name))
        return std::nullopt;
    return name;
}

std::string entryName(archive_entry* entry)
{
    const char* raw = archive_entry_pathname(entry);
    return raw ? raw : "(no name)";
}

// Reads one entry's data into a new file; afterRead hears of each piece read
// and returning false stops the read (the outcome is then Cancelled).
IntakeResult extractEntry(archive* a, const std::string& temporary, la_int64_t size,
                          const std::function<bool(la_int64_t)>& afterRead)
{
    // With O_EXCL an existing file or symbolic link of that name makes the open fail instead of
    // being written to.
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return IntakeResult::refused("Cannot create " + temporary + ": " + std::strerror(errno));
    std::vector<char> buffer(1u << 20);
    la_int64_t written = 0;
    std::string problem;
    while (problem.empty()) {
        const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            problem = "Cannot read the pack: " + archiveError(a);
            break;
        }
        // Never more than the entry declared, whatever the archive hands out.
        if (written + n > size) {
            problem = "The pack's entry for " + temporary + " is longer than it declares";
            break;
        }
        // write may take less than it is given. For 1000 bytes, results of 600, an EINTR and 400
        // move done to 600, 600 and 1000; an interrupted call adds 0 and is tried again.
        for (la_ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno != EINTR) {
                problem = "Cannot write " + temporary + ": " + std::strerror(errno);
                break;
            }
            done += w > 0 ? w : 0;
        }
        written += n;
        if (problem.empty() && !afterRead(n)) {
            ::close(out);
            ::unlink(temporary.c_str());
            return {IntakeOutcome::Cancelled, "The import was stopped", 0};
        }
    }
    // Flushed while the file still has its temporary name, so a disk error found here refuses the
    // lesson before anything is put in place.
    if (problem.empty() && ::fsync(out) != 0)
        problem = "Cannot flush " + temporary + ": " + std::strerror(errno);
    ::close(out);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return IntakeResult::refused(problem);
    }
    return {};
}

// Checks and stages one lesson whose files are already extracted; the
// picture is made from the video when the pack brings none.
IntakeResult addExtractedLesson(const PackLesson& lesson, std::vector<StagedFile> staged,
                                const std::map<std::string, std::string>& extracted, const LibraryFiles& files)
{
    // Removes the files staged so far, so each check below returns through it until commitLesson
    // takes over the list.
    auto refuse = [&](std::string why) {
        discardStaged(staged);
        return IntakeResult::refused(std::move(why));
    };
    const NewLessonCode code(lesson.code);
    // Read anew for each lesson, so lessons this import has already added count as existing ones.
    const std::vector<std::string> codes = existingLessonCodes(files);
    if (std::string why = codeRefusal(code, codes); !why.empty())
        return refuse(why);
    // A file named for a lesson already in the library with a longer code
    // (B-9.5.jpg brought by B-9) would be put over that lesson's own file.
    for (const StagedFile& file : staged)
        if (const std::string name = file.target.substr(files.mediaFolder.size());
            !isLessonFileName(name, code.bytes, codes))
            return refuse("The pack's file " + name + " is named for another lesson of the library");
    if (std::string why = descriptionRefusal(lesson.description); !why.empty())
        return refuse(why);
    const std::string base = mediaName(code.bytes);
    std::optional<std::string> video;
    // With several videos in the pack the first extension in lessonVideoExtensions is the one
    // inspected, whatever the archive's order. The others stay staged and go in with the lesson.
    for (const std::string_view extension : lessonVideoExtensions)
        if (!video && extracted.count(base + std::string(extension)))
            video = extracted.at(base + std::string(extension));
    if (!video)
        return refuse("The lesson \"" + lesson.code.toStdString() + "\" has no video in the pack");
    const VideoInspection inspection = inspectLessonVideo(QFile::decodeName(video->c_str()));
    if (!inspection.refusal.empty())
        return refuse(inspection.refusal);
    if (const auto picture = extracted.find(base + ".jpg"); picture != extracted.end()) {
        // Decoded just to learn whether it can be read; the file itself goes in as the pack
        // brought it.
        if (const PictureRead read = readLessonPicture(QFile::decodeName(picture->second.c_str()));
            !read.refusal.empty())
            return refuse("The picture of lesson \"" + lesson.code.toStdString() + "\" cannot be read as an image");
    } else {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!inspection.picture.save(&buffer, "jpg", 90))
            return refuse("Cannot make the lesson's picture as a JPEG image");
        const std::string target = files.mediaFolder + base + ".jpg";
        // Joins the extracted files in one list, so commitLesson gets the made picture along with
        // them. The entry is taken off again when its file could not be written.
        staged.push_back({temporaryNameFor(target), target});
        if (IntakeResult written = writeTemporary(staged.back().temporary, jpeg.toStdString()); !written.done()) {
            staged.pop_back();
            return refuse(written.reason);
        }
    }
    return commitLesson(code, toAnsi(lesson.description), staged, files);
}

}  // namespace

ImportReport importPack(const QString& packPath, const LibraryFiles& files, const CopyProgress& progress)
{
    ImportReport report;
    const std::string path = localPath(packPath);
    // Returns a copy of the report, lessons included, so lessons added before a late refusal are
    // still listed.
    auto refusePack = [&](const std::string& why) {
        report.pack = IntakeResult::refused("Cannot import " + path + ": " + why);
        return report;
    };

    // First pass: every header checked and the sizes added up before a byte is written.
    OpenedPack first = openPack(path);
    if (!first.problem.empty())
        return refusePack(first.problem);
    // Maps a file name to its lesson's index in the manifest: with lessons B-9 and C-1, B-9.jpg
    // gives 0 and C-1.jpg gives 1.
    std::map<std::string, std::size_t> owners;
    for (std::size_t i = 0; i < first.manifest.lessons.size(); ++i)
        for (const std::string& name : first.manifest.lessons[i].files)
            owners[name] = i;
    std::set<std::string> seen;
    std::uint64_t total = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(first.in->a, &entry)) == ARCHIVE_OK) {
        const std::optional<std::string> name = declaredFile(entry, owners);
        if (!name)
            return refusePack("it holds an entry that is no lesson file of its manifest: " + entryName(entry));
        if (!seen.insert(*name).second)
            return refusePack("it holds " + entryName(entry) + " twice");
        total += static_cast<std::uint64_t>(archive_entry_size(entry));
    }
    // The loop also ends on a damaged header or a libarchive warning; anything but a regular end
    // of the archive refuses the pack.
    if (status != ARCHIVE_EOF)
        return refusePack(archiveError(first.in->a));
    first.in.reset();
    struct statvfs space {};
    if (::statvfs(files.mediaFolder.c_str(), &space) != 0)
        return refusePack("Cannot read the free space of " + files.mediaFolder + ": " + std::strerror(errno));
    // f_bavail counts blocks of f_frsize bytes open to ordinary users: 1,000 blocks of 4,096 give
    // 4,096,000 bytes. The cast makes the product 64 bits wide.
    const std::uint64_t available = std::uint64_t(space.f_bavail) * space.f_frsize;
    if (total > available)
        return refusePack("its files need " + std::to_string(total) + " bytes and " + files.mediaFolder + " has " +
                          std::to_string(available) + " free");

    // Second pass: each file to a temporary name beside its place in av/.
    removeStaleTemporaryFiles(files.mediaFolder);
    // The reader moves forward only, so extracting after the header pass needs the pack opened
    // again.
    OpenedPack second = openPack(path);
    if (!second.problem.empty())
        return refusePack(second.problem);
    const std::vector<PackLesson>& lessons = second.manifest.lessons;
    std::vector<std::vector<StagedFile>> staged(lessons.size());
    std::vector<std::map<std::string, std::string>> extracted(lessons.size());
    // The reason a lesson's file could not be extracted; empty while the lesson is still good.
    std::vector<std::string> failed(lessons.size());
    // Files of each lesson the pack holds and that are not read yet.
    std::vector<std::size_t> unread(lessons.size(), 0);
    // Counts files found in the archive, not files listed: with three listed and two present the
    // lesson waits for two.
    for (const std::string& name : seen)
        ++unread[owners.at(name)];

    std::uint64_t read = 0;
    // Asked once before any file is read, so an import can be stopped with nothing extracted.
    // Without a progress function it runs through.
    bool stop = progress && !progress(0, total);
    // Lessons before `next` are added or refused; each goes in once its own
    // files and those of every lesson before it are read, so the slots
    // follow the manifest's order.
    std::size_t next = 0;
    auto finishLesson = [&](std::size_t i) {
        ImportedLesson imported{lessons[i].code, {}};
        if (!failed[i].empty()) {
            discardStaged(staged[i]);
            imported.result = IntakeResult::refused(failed[i]);
        } else {
            imported.result = addExtractedLesson(lessons[i], staged[i], extracted[i], files);
        }
        staged[i].clear();
        report.lessons.push_back(std::move(imported));
    };
    // With unread at 1, 0 and 2, lesson 1 waits although its own files are complete. Once the last
    // file of lesson 0 is read, both go in and next stands at 2.
    auto finishReadLessons = [&](bool all) {
        while (next < lessons.size() && !stop && (all || unread[next] == 0)) {
            // Gives the caller a chance to stop between lessons. The lesson at next is then not
            // begun, and endEarly reports it as Cancelled.
            if (progress && !progress(read, total)) {
                stop = true;
                break;
            }
            // next moves on before the lesson is handled, so endEarly does not report the same
            // lesson again.
            finishLesson(next++);
        }
    };
    // What is not added when the import ends early: nothing of it stays.
    auto endEarly = [&] {
        for (std::size_t i = next; i < lessons.size(); ++i) {
            discardStaged(staged[i]);
            report.lessons.push_back(
                {lessons[i].code, {IntakeOutcome::Cancelled, "The import was stopped before this lesson", 0}});
        }
    };

    // Leading lessons without a file in the pack have nothing to wait for and are finished before
    // the first entry is read.
    finishReadLessons(false);
    while (!stop && (status = archive_read_next_header(second.in->a, &entry)) == ARCHIVE_OK) {
        const std::optional<std::string> name = declaredFile(entry, owners);
        if (!name) {
            endEarly();
            return refusePack("it changed while it was read");
        }
        const std::size_t owner = owners.at(*name);
        const la_int64_t size = archive_entry_size(entry);
        // After one failed file the lesson's later entries are not extracted; the next header read
        // skips their data. They are still counted below, so the lesson's turn comes and its
        // refusal is reported.
        if (failed[owner].empty()) {
            const std::string target = files.mediaFolder + *name;
            const std::string temporary = temporaryNameFor(target);
            la_int64_t entryRead = 0;
            const IntakeResult written = extractEntry(second.in->a, temporary, size, [&](la_int64_t n) {
                entryRead += n;
                // read covers finished entries and entryRead the current one: with 100 bytes
                // finished and 50 of this file read, progress hears 150.
                return !progress || progress(read + std::uint64_t(entryRead), total);
            });
            // extractEntry has removed its own partial file. Files of the lesson extracted earlier
            // are in staged, where endEarly finds them.
            if (written.outcome == IntakeOutcome::Cancelled) {
                stop = true;
                break;
            }
            if (!written.done()) {
                failed[owner] = written.reason;
            } else {
                staged[owner].push_back({temporary, target});
                extracted[owner][*name] = temporary;
            }
        }
        // Adds the declared size even for a skipped or failed file, so progress still reaches
        // total at the end.
        read += std::uint64_t(size);
        if (unread[owner] > 0)
            --unread[owner];
        finishReadLessons(false);
    }
    // Tested before status, because a stopped loop leaves status short of ARCHIVE_EOF and would be
    // taken for a damaged pack.
    if (stop) {
        report.stopped = true;
        endEarly();
        return report;
    }
    if (status != ARCHIVE_EOF) {
        const std::string problem = archiveError(second.in->a);
        // Has to run before refusePack, which copies the report as it stands.
        endEarly();
        return refusePack(problem);
    }
    // At the end of the archive no more files can come, so lessons still waiting are finished with
    // what they have.
    finishReadLessons(true);
    if (stop) {
        report.stopped = true;
        endEarly();
    }
    return report;
}

}  // namespace kelvo
