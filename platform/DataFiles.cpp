#include "platform/DataFiles.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Closes the descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) noexcept : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    [[nodiscard]] int Get() const noexcept { return _fd; }
    [[nodiscard]] bool Valid() const noexcept { return _fd >= 0; }
    // Closes now; the result of close.
    int Close() noexcept {
        const int result = ::close(_fd);
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

FileFailure Failure(std::string step, const std::filesystem::path& path) {
    return {std::move(step), path, errno};
}

bool WriteAll(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the file exclusively, writes, syncs and closes it; on failure the file is removed again.
std::optional<FileFailure> WriteNew(const std::filesystem::path& file, std::string_view data) {
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        return Failure("creating", file);
    }
    std::optional<FileFailure> failure;
    if (!WriteAll(fd.Get(), data)) {
        failure = Failure("writing", file);
    } else if (::fsync(fd.Get()) != 0) {
        failure = Failure("syncing", file);
    }
    if (fd.Close() != 0 && !failure) {
        failure = Failure("closing", file);
    }
    if (failure) {
        ::unlink(file.c_str());
    }
    return failure;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

DataFiles::ReadResult DataFiles::Read(const std::filesystem::path& file, std::string& bytes, int& error) {
    bytes.clear();
    // Not blocking: a pipe planted at the name must not hold the game up before it is found to be one.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        error = errno;
        return error == ENOENT ? ReadResult::Missing : error == ELOOP ? ReadResult::Link : ReadResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        error = errno;
        return ReadResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        return ReadResult::NotRegular;
    }
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
            return ReadResult::Failed;
        }
        if (n == 0) {
            return ReadResult::Read;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<FileFailure> DataFiles::Replace(const std::filesystem::path& file, std::string_view data) {
    const auto folder = FolderOf(file);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path temporary = file.string() + ".tmp";
    // A temporary file left by a run that ended while saving, or anything planted under its name; unlink
    // removes a link itself, never what it points to.
    ::unlink(temporary.c_str());
    if (auto failure = WriteNew(temporary, data)) {
        return failure;
    }
    // The folder is opened before the rename, so that a folder that cannot be opened fails the save while
    // the previous file is still in place; the rename is durable only once the folder is synced.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        auto failure = Failure("opening the folder", folder);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        auto failure = Failure("renaming the new file to", file);
        ::unlink(temporary.c_str());
        return failure;
    }
    if (::fsync(dir.Get()) != 0) {
        return Failure("syncing the folder", folder);
    }
    return std::nullopt;
}

std::optional<FileFailure> DataFiles::CreateNew(const std::filesystem::path& file, std::string_view data) {
    if (auto failure = WriteNew(file, data)) {
        return failure;
    }
    Descriptor dir(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid() || ::fsync(dir.Get()) != 0) {
        return Failure("syncing the folder", FolderOf(file));
    }
    return std::nullopt;
}

int DataFiles::OpenForAppend(const std::filesystem::path& file, int mode) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!regular) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Appends to a regular file never block; the flag only guarded the open.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

std::string DataFiles::LinkTarget(const std::filesystem::path& path) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(path, ec);
    return ec ? std::string() : target.string();
}

std::filesystem::path DataFiles::AsideName(const std::filesystem::path& file, std::string_view tag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + std::string(tag) + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // A dangling link counts as taken too.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

} // namespace Platform
