#include "library/library_files.h"

#include "platform/install_paths.h"

namespace kelvo {

LibraryFiles LibraryFiles::installed()
{
    return {paths::databaseFile(), paths::scratchCopyFile(), paths::scratchListFile(), paths::mediaFolder()};
}

LibraryFiles LibraryFiles::samples()
{
    const std::string folder = paths::sampleFolder();
    return {folder + "wd/wd.ddt", folder + "wd/wc.ddt", folder + "wd/we.ddt", folder + "av/"};
}

}  // namespace kelvo
