#include "library/library_files.h"

#include "platform/install_paths.h"

namespace kelvo {

LibraryFiles LibraryFiles::installed()
{
    return {paths::databaseFile(), paths::scratchCopyFile(), paths::scratchListFile(), paths::mediaFolder()};
}

}  // namespace kelvo
