/*
 * Decides whether a lesson's code and description can be stored, and proposes both from a video's
 * file name. The checks return an empty string to accept, or a sentence for the user about the
 * first rule broken. The code check ends by comparing with the codes already in use, and
 * suggestLesson runs the same checks, leaving a field empty where they refuse. The extension
 * functions share one list of MPEG kinds, which are all stored as ".mpg".
 */
#include "intake/lesson_rules.h"

#include <QFileInfo>

#include "platform/code_page.h"
#include "library/lesson_files.h"

namespace kelvo {

namespace {

std::string quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

// The first character outside Windows-1252, if any. The code page's five
// unassigned bytes decode to C1 controls; they count as outside.
std::optional<QChar> outsideCodePage(const QString& text)
{
    for (const QChar ch : text) {
        // A character belongs to the code page if it survives the way to bytes and back. The euro
        // sign does, as byte 0x80; U+0081 is caught by the range test instead.
        const QString one(ch);
        if (fromAnsi(toAnsi(one)) != one || (ch.unicode() >= 0x80 && ch.unicode() < 0xA0))
            return ch;
    }
    return std::nullopt;
}

std::string characterName(QChar ch)
{
    // Padded to four digits, so 0x101 reads "U+0101".
    return "U+" + QString::number(ch.unicode(), 16).toUpper().rightJustified(4, u'0').toStdString();
}

// Covers ASCII only; the controls from 0x80 to 0x9F are already refused by outsideCodePage.
bool isControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }

}  // namespace

// The bytes are made from the text once, so the checks and the later storing work on the same
// pair.
NewLessonCode::NewLessonCode(const QString& typed) : text(typed), bytes(toAnsi(typed)) {}

std::string codeRefusal(const QString& code, const std::vector<std::string>& existingCodes)
{
    return codeRefusal(NewLessonCode(code), existingCodes);
}

std::string codeRefusal(const NewLessonCode& newCode, const std::vector<std::string>& existingCodes)
{
    const QString& code = newCode.text;
    // Must come first, because front() and back() below need at least one character.
    if (code.isEmpty())
        return "The code is empty: give 1 to 12 characters beginning with a level letter A to I";
    if (const auto outside = outsideCodePage(code))
        return "The code " + quoted(code) + " holds a character the lesson list cannot show (" +
               characterName(*outside) + ")";
    // Comes after the code page check, so each character counted here is one byte in Windows-1252.
    if (code.size() > maxLessonCodeLength)
        return "The code " + quoted(code) + " has " + std::to_string(code.size()) +
               " characters: a code has at most 12";
    // Case matters here: "B-12" passes and "b-12" does not.
    if (code.front() < u'A' || code.front() > u'I')
        return "The code " + quoted(code) + " must begin with a level letter A to I";
    if (code.back() == u' ')
        return "The code " + quoted(code) + " ends in a blank, which the lesson list would drop";
    // For example, the files of a code "A-1.2" would begin with "A-1." and so look like files of
    // the lesson "A-1".
    if (code.contains(u'.'))
        return "The code " + quoted(code) +
               " holds a dot: a lesson's files are named by its code and a dot, so it would share them";
    if (!isSafeMediaCode(newCode.bytes))
        return "The code " + quoted(code) + " cannot name a file: it may not hold / \\ : or control characters";
    return takenCodeRefusal(code, existingCodes);
}

std::string takenCodeRefusal(const QString& code, const std::vector<std::string>& existingCodes)
{
    // Case is ignored, so "B-12a" clashes with "B-12A". The stored codes are bytes and are decoded
    // first, and the message shows the stored spelling.
    const QString folded = code.toCaseFolded();
    for (const std::string& existing : existingCodes) {
        const QString other = fromAnsi(existing);
        if (other.toCaseFolded() == folded)
            return "The code " + quoted(code) + " is taken by the lesson " + quoted(other);
    }
    return {};
}

// An empty description passes all the checks.
std::string descriptionRefusal(const QString& description)
{
    if (description.size() > maxLessonDescriptionLength)
        return "The description has " + std::to_string(description.size()) +
               " characters: a description has at most 80";
    if (const auto outside = outsideCodePage(description))
        return "The description holds a character the lesson list cannot show (" + characterName(*outside) + ")";
    // A separate check is needed because TAB and line breaks exist in Windows-1252 and pass the
    // one above.
    for (const QChar ch : description)
        if (isControl(ch))
            return "The description may not hold a line break, TAB or other control character";
    return {};
}

SuggestedLesson suggestLesson(const QString& videoFileName, const std::vector<std::string>& existingCodes)
{
    // Drops only the last suffix: "B-12 Waltz.v2.mp4" gives "B-12 Waltz.v2".
    const QString base = QFileInfo(videoFileName).completeBaseName().trimmed();
    SuggestedLesson suggested;
    // "B-12 Waltz basics", "B-12_Waltz basics", "B-12 - Waltz basics": the
    // first word is the code when it is a free one.
    const qsizetype split = [&] {
        for (qsizetype i = 0; i < base.size(); ++i)
            if (base[i].isSpace() || base[i] == u'_')
                return i;
        return base.size();
    }();
    // Without a blank or underscore the whole name is the first word: "B-12.mp4" suggests the code
    // B-12 and an empty description.
    const QString first = base.left(split);
    QString rest = base.mid(split);
    while (!rest.isEmpty() && (rest.front().isSpace() || rest.front() == u'_' || rest.front() == u'-'))
        rest.remove(0, 1);
    // If the first word is refused as a code, it stays in the description: "Summer party" gives no
    // code, since S is no level letter, and the full name as description.
    QString description = base;
    if (codeRefusal(first, existingCodes).empty()) {
        suggested.code = first;
        description = rest;
    }
    description.replace(u'_', u' ');
    // Trims the ends and turns each run of white space into one blank, so doubled underscores
    // leave no gap.
    description = description.simplified();
    if (descriptionRefusal(description).empty())
        suggested.description = description;
    return suggested;
}

namespace {

// Lower case and without the dot, as QFileInfo::suffix gives them once lowered.
const QStringList mpegStreams = {"mpg", "mpeg", "vob", "ts", "mts", "m2ts"};

}  // namespace

// Returns the extension with its dot, or an empty string for a kind that cannot be added.
// "Clip.M2TS" gives ".mpg"; the other known kinds keep their own extension.
std::string storedVideoExtension(const QString& videoFileName)
{
    const QString suffix = QFileInfo(videoFileName).suffix().toLower();
    if (mpegStreams.contains(suffix))
        return ".mpg";
    const std::string extension = "." + suffix.toStdString();
    for (const std::string_view known : lessonVideoExtensions)
        if (known == extension)
            return extension;
    return {};
}

const QStringList& addableVideoExtensions()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList all = [] {
        QStringList extensions = mpegStreams;
        for (const std::string_view known : lessonVideoExtensions) {
            // The known extensions begin with a dot, which is skipped here; the contains test
            // keeps a kind found in both lists from appearing twice.
            const QString name = QString::fromLatin1(known.data() + 1, qsizetype(known.size() - 1));
            if (!extensions.contains(name))
                extensions << name;
        }
        return extensions;
    }();
    return all;
}

}  // namespace kelvo
