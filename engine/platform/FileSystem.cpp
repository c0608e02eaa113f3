#include "engine/platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what, int err) {
    throw FileError(path.string() + ": " + what + ": " + std::strerror(err));
}

// Closes on every path, also when writing throws.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd); // best effort: some file systems refuse directory syncs
}

class LocalFileSystem final : public IFileSystem {
public:
    EFileKind Kind(const std::filesystem::path& path) const override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return EFileKind::Missing;
        if (S_ISREG(st.st_mode)) return EFileKind::File;
        if (S_ISDIR(st.st_mode)) return EFileKind::Folder;
        return EFileKind::Other;
    }

    std::string ReadAll(const std::filesystem::path& file) const override {
        FileDescriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
        if (in.fd < 0) Fail(file, "cannot open", errno);
        std::string text;
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(in.fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail(file, "cannot read", errno);
            }
            if (n == 0) break;
            text.append(buffer, static_cast<size_t>(n));
        }
        return text;
    }

    void ReplaceAtomically(const std::filesystem::path& file, std::string_view text,
                           const std::filesystem::path& previousCopy, const AtomicWriteOptions& options) override {
        // "<file>.tmp" (as TemporaryPath), in a name kept by the thread: a save
        // written again and again builds no new one. A caller's hook may write
        // files itself, so with a hook the name is the call's own.
        thread_local std::string keptName;
        std::string ownName;
        std::string& tmp = options.beforeReplace ? ownName : keptName;
        tmp.assign(file.native());
        tmp += ".tmp";
        {
            FileDescriptor out{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
            if (out.fd < 0) Fail(tmp, "cannot create", errno);
            size_t done = 0;
            while (done < text.size()) {
                ssize_t n = ::write(out.fd, text.data() + done, text.size() - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    int err = errno;
                    ::unlink(tmp.c_str());
                    Fail(tmp, "cannot write", err);
                }
                done += static_cast<size_t>(n);
            }
            if (options.syncToDisk && ::fsync(out.fd) != 0) {
                int err = errno;
                ::unlink(tmp.c_str());
                Fail(tmp, "cannot flush to disk", err);
            }
            int fd = out.fd;
            out.fd = -1;
            if (::close(fd) != 0) {
                int err = errno;
                ::unlink(tmp.c_str());
                Fail(tmp, "cannot close", err);
            }
        }

        if (options.beforeReplace) options.beforeReplace(std::filesystem::path(tmp));

        // The current file becomes the previous copy as a second name (a hard
        // link), so the file's own name never goes missing: the final rename
        // replaces it atomically. Where links are not supported (FAT), the file
        // is renamed instead; a stop right after that leaves no file but the
        // copy, from which a reader resumes.
        if (!previousCopy.empty() && Kind(file) == EFileKind::File) {
            if (::unlink(previousCopy.c_str()) != 0 && errno != ENOENT) {
                int err = errno;
                ::unlink(tmp.c_str());
                Fail(previousCopy, "cannot replace the previous copy", err);
            }
            if (::link(file.c_str(), previousCopy.c_str()) != 0 && ::rename(file.c_str(), previousCopy.c_str()) != 0) {
                int err = errno;
                ::unlink(tmp.c_str());
                Fail(file, "cannot keep the previous copy", err);
            }
        }
        if (::rename(tmp.c_str(), file.c_str()) != 0) {
            int err = errno;
            ::unlink(tmp.c_str());
            Fail(file, "cannot replace", err);
        }
        if (options.syncToDisk && options.syncFolder) SyncFolder(file.parent_path());
    }

    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) Fail(from, "cannot rename to " + to.filename().string(), errno);
    }

    void CreateFolders(const std::filesystem::path& folder) override {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw FileError(folder.string() + ": cannot create the folder: " + ec.message());
        if (Kind(folder) != EFileKind::Folder) throw FileError(folder.string() + ": cannot create the folder: a file has that name");
    }
};

} // namespace

IFileSystem& IFileSystem::Local() {
    static LocalFileSystem local;
    return local;
}

std::filesystem::path IFileSystem::TemporaryPath(const std::filesystem::path& file) {
    auto p = file;
    p += ".tmp";
    return p;
}

std::string LocalTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

} // namespace engine
