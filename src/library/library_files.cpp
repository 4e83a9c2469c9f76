/*
 * Builds the four paths of a lesson library from one folder; the installed and sample libraries
 * differ only in the folder they hand to under().
 */
#include "library/library_files.h"

#include "platform/install_paths.h"

namespace kelvo {

LibraryFiles LibraryFiles::under(const std::string& folder)
{
    return {paths::under(folder, paths::databaseName), paths::under(folder, paths::scratchCopyName),
            paths::under(folder, paths::scratchListName), paths::under(folder, paths::mediaFolderName)};
}

LibraryFiles LibraryFiles::installed() { return under(paths::libraryFolder()); }

LibraryFiles LibraryFiles::samples() { return under(paths::sampleFolder()); }

}  // namespace kelvo
