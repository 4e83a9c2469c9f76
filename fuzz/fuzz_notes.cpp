// Notes reading: any bytes as a lesson's notes file, read through
// readLessonNotes from av/ as the notes box does and through
// notesTextFromBytes, then the save bytes made of what was read.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/code_page.h"
#include "library/lesson_record.h"
#include "library/notes_file.h"
#include "library/lesson_files.h"

using namespace kelvo;

namespace {

// Every CR is followed by LF and every LF preceded by CR.
bool hasOnlyCrLfLineEnds(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return true;
}

bool endsWithCrLf(std::string_view bytes) { return bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const LibraryFiles files = fuzz::scratchLibrary();
    fuzz::writeFile(files.mediaFolder + "B-2m.txt", input);

    const QString text = notesTextFromBytes(input);
    FUZZ_CHECK(readLessonNotes("B-2m", files) == text);
    // A lesson without a notes file, and a code that cannot name a file in
    // av/, give an empty box.
    FUZZ_CHECK(readLessonNotes("Z-9", files).isEmpty());
    FUZZ_CHECK(readLessonNotes("../B-2m", files).isEmpty());

    // The code field of a record made of the same bytes names a notes file
    // directly in av/, or none at all; two different codes never share a name.
    const LessonRecord record = LessonRecord::fromBytes(input);
    const std::string code(trimCode(record.code()));
    if (const auto path = notesFilePath(code, files)) {
        const std::string name = mediaName(code);
        FUZZ_CHECK(*path == files.mediaFolder + name + ".txt");
        FUZZ_CHECK(name.find('/') == std::string::npos);
        const std::filesystem::path normal = std::filesystem::path(*path).lexically_normal();
        FUZZ_CHECK(normal.parent_path().string() + "/" == files.mediaFolder);
        FUZZ_CHECK(normal.filename().string() == name + ".txt");
        const std::string other(trimCode(record.description().substr(0, LessonRecord::codeLength)));
        if (other != code && isSafeMediaCode(other))
            FUZZ_CHECK(mediaName(other) != name);
    }

    // One character per byte, less one per CR LF turned into a line break.
    FUZZ_CHECK(text.size() <= static_cast<qsizetype>(size));

    const std::string saved = notesBytesFromText(text);
    FUZZ_CHECK(endsWithCrLf(saved));
    // Every line break is saved as CR LF: no LF stands alone.
    for (std::size_t i = 0; i < saved.size(); ++i)
        FUZZ_CHECK(saved[i] != '\n' || (i > 0 && saved[i - 1] == '\r'));
    // A file with CR LF line ends saves back byte for byte (with a final
    // CR LF added when it had none).
    if (hasOnlyCrLfLineEnds(input))
        FUZZ_CHECK(saved == (endsWithCrLf(input) ? std::string(input) : std::string(input) + "\r\n"));
    // Text without CR (what the notes box gives) survives a save and a read.
    QString typed = fromAnsi(input);
    typed.remove(QChar(u'\r'));
    FUZZ_CHECK(notesTextFromBytes(notesBytesFromText(typed)) == typed);
    return 0;
}
