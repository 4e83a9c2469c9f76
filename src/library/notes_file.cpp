/*
 * Turns a lesson's notes from file bytes into text and back, and reads or saves them at the path
 * that mediaFile gives for the code. The two conversions must stay each other's inverse, or an
 * unchanged save would alter a CR LF file. Reading reports no failure and yields empty text
 * instead; saving returns the reason.
 */
#include "library/notes_file.h"

#include <QFile>

#include "platform/code_page.h"
#include "library/lesson_deletion.h"
#include "library/lesson_files.h"

namespace kelvo {

std::optional<std::string> notesFilePath(std::string_view trimmedCode, const LibraryFiles& files)
{
    return mediaFile(trimmedCode, ".txt", files);
}

QString notesTextFromBytes(std::string_view bytes)
{
    // Drops just the one line end that notesBytesFromText adds: "a\r\n\r\n" becomes "a\n" and
    // saves as the same bytes again.
    if (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == "\r\n")
        bytes.remove_suffix(2);
    QString text = fromAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string notesBytesFromText(const QString& text)
{
    QString lines = text;
    // Reduced to LF first, or the next step would turn an existing CR LF into CR CR LF.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QChar(u'\n'), QStringLiteral("\r\n"));
    lines += QStringLiteral("\r\n");
    return toAnsi(lines);
}

QString readLessonNotes(std::string_view trimmedCode, const LibraryFiles& files)
{
    const auto path = notesFilePath(trimmedCode, files);
    if (!path)
        return {};
    QFile file(QString::fromLocal8Bit(path->c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A read that fails part-way keeps what came in before it.
    const QByteArray bytes = file.readAll();
    return notesTextFromBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

NotesSave writeLessonNotes(std::string_view trimmedCode, const QString& text, const LibraryFiles& files)
{
    NotesSave save;
    if (isProtectedLesson(trimmedCode))
        return save;
    const auto path = notesFilePath(trimmedCode, files);
    if (!path) {
        save.result = FileResult::failure("Cannot write the notes of lesson \"" + std::string(trimmedCode) +
                                          "\": its code cannot name a file in " + files.mediaFolder);
        return save;
    }
    save.result = replaceFileContents(*path, notesBytesFromText(text));
    save.written = save.result.ok;
    return save;
}

}  // namespace kelvo
