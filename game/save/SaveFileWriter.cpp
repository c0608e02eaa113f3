#include "game/save/SaveFileWriter.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace game {

namespace {

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what, int err) {
    throw SaveWriteError(file.string() + ": " + what + ": " + std::strerror(err));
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

} // namespace

std::filesystem::path SaveFileWriter::TemporaryPath(const std::filesystem::path& file) {
    auto p = file;
    p += ".tmp";
    return p;
}

std::filesystem::path SaveFileWriter::BackupPath(const std::filesystem::path& file) {
    auto p = file;
    p += ".bak";
    return p;
}

void SaveFileWriter::Write(const std::filesystem::path& file, std::string_view text) const {
    const auto tmp = TemporaryPath(file);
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
        if (_options.syncToDisk && ::fsync(out.fd) != 0) {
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

    if (_options.beforeReplace) _options.beforeReplace(tmp);

    // The current file becomes the backup. Should we stop right after this
    // rename, the loader finds no file but a backup and resumes from it.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        if (::rename(file.c_str(), BackupPath(file).c_str()) != 0) Fail(file, "cannot keep the previous copy", errno);
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) Fail(file, "cannot replace", errno);
    if (_options.syncToDisk && _options.syncFolder) SyncFolder(file.parent_path());
}

} // namespace game
