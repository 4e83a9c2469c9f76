/*
 * Wraps one read, one change and up to two writes in a lock that lives until the function returns,
 * leaving early at the first failure.
 */
#include "library/database_rewrite.h"

#include "library/database_bytes.h"
#include "library/library_lock.h"

namespace kelvo {

FileResult rewriteDatabase(const LibraryFiles& files, const std::function<DatabaseChange(const std::string&)>& change,
                           RewriteOptions options)
{
    const LibraryLock lock(files);
    if (!lock.result())
        return lock.result();
    const WholeFile database =
        options.missingReadsEmpty ? readDatabaseOrEmpty(files.database) : readWholeDatabase(files.database);
    if (!database.result)
        return database.result;
    const DatabaseChange changed = change(database.bytes);
    if (!changed.result || !changed.bytes)
        return changed.result;
    if (options.writesScratchCopy) {
        if (FileResult written = replaceFileContents(files.scratchCopy, *changed.bytes); !written)
            return written;
    }
    // A missing file read as empty equals an empty result byte for byte, so `found` is what still
    // gets the file created.
    if (*changed.bytes == database.bytes && database.found)
        return {};
    FileResult written = replaceFileContents(files.database, *changed.bytes);
    // The caller gets the failure of the wd.ddt write, not the outcome of putting wc.ddt back.
    if (!written && options.writesScratchCopy)
        replaceFileContents(files.scratchCopy, database.bytes);
    return written;
}

}  // namespace kelvo
