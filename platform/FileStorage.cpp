#include "platform/FileStorage.h"

namespace Platform {

// The desktop's files are kept by the file system itself: a save syncs its file and its folder.
void FileStorage::Commit(const std::filesystem::path&) {}

} // namespace Platform
