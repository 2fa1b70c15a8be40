/*
 * Reads and writes files through TStream, which owns a FILE and closes it when destroyed, and
 * replaces whole files by way of a temporary one. The reading methods all go through Next, which
 * returns EOF at the end or on failure and remembers the first error. The open functions return
 * null on failure; OpenRegularFileRead also gives the reason, and reads through gFileRead when
 * that is set.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

TStream::~TStream() { Close(); }

void TStream::Close() {
    if (file_) std::fclose(file_);
    // Makes a second Close harmless; later reads see the end and later writes do nothing.
    file_ = nullptr;
}

int TStream::Next() {
    if (!file_) return EOF;
    const int c = std::fgetc(file_);
    // Keeps the first error only, with EIO when errno is 0, so a nonzero readError_ tells a
    // failure from a plain end of file.
    if (c == EOF && std::ferror(file_) && readError_ == 0) readError_ = errno != 0 ? errno : EIO;
    return c;
}

int TStream::ReadByte() {
    const int c = Next();
    if (c == EOF) throw StreamReadError();
    return c;
}

int32_t TStream::ReadInt() {
    uint32_t v = 0;
    // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513. A file that ends within the four
    // bytes throws StreamReadError.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    return static_cast<int32_t>(v);
}

std::string TStream::ReadLine(size_t maxChars) {
    std::string line;
    if (!file_) return line;
    for (;;) {
        const int c = Next();
        if (c == EOF || c == '\n' || c == 0) break;
        // Characters past maxChars are read but dropped, so the next call starts on the next line
        // and not in the rest of this one.
        if (c != '\r' && line.size() < maxChars) line.push_back(static_cast<char>(c));
    }
    return line;
}

bool TStream::Eof() {
    const int c = Next();
    if (c == EOF) return true;
    // The probe byte goes back, so the next read still gets it. A read error also counts as the
    // end.
    std::ungetc(c, file_);
    return false;
}

void TStream::WriteByte(int v) {
    if (file_) std::fputc(v & 255, file_);
}

void TStream::WriteInt(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) WriteByte(static_cast<int>((u >> (8 * i)) & 255));
}

void TStream::WriteLine(const std::string& s) {
    for (char c : s) WriteByte(static_cast<unsigned char>(c));
    WriteByte('\r');
    WriteByte('\n');
}

std::unique_ptr<TStream> OpenFileRead(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    return f ? std::make_unique<TStream>(f) : nullptr;
}

std::unique_ptr<TStream> OpenFileWrite(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    return f ? std::make_unique<TStream>(f) : nullptr;
}

namespace {
FileReadFunction gFileRead;  // empty: read(2)

// A file read through gFileRead.
struct SeamFile {
    int fd;
    FileReadFunction read;
};

std::FILE* OpenThroughSeam(int fd) {
    static const cookie_io_functions_t kFunctions = {
        [](void* cookie, char* buffer, size_t size) -> ssize_t {
            auto* f = static_cast<SeamFile*>(cookie);
            return f->read(f->fd, buffer, size);
        },
        nullptr,
        nullptr,
        [](void* cookie) {
            auto* f = static_cast<SeamFile*>(cookie);
            const int result = ::close(f->fd);
            delete f;
            return result;
        },
    };
    // Holds its own copy of the read function, so a later SetFileReadFunction leaves open streams
    // alone. Once fopencookie succeeds, fclose closes fd and frees the cookie; on failure fd still
    // belongs to the caller.
    auto* cookie = new SeamFile{fd, gFileRead};
    std::FILE* f = ::fopencookie(cookie, "rb", kFunctions);
    if (!f) delete cookie;
    return f;
}
}  // namespace

void SetFileReadFunction(FileReadFunction read) { gFileRead = std::move(read); }

std::unique_ptr<TStream> OpenRegularFileRead(const std::string& path, bool& missing, std::string& error) {
    missing = false;
    error.clear();
    // O_NONBLOCK: opening a FIFO without a writer would otherwise wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        missing = errno == ENOENT;
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    // Checks the open descriptor, not the path, so the file judged is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = gFileRead ? OpenThroughSeam(fd) : ::fdopen(fd, "rb");
    if (!f) {
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TStream>(f);
}

std::unique_ptr<TStream> OpenMemoryRead(const void* data, size_t size) {
    static char empty = 0;
    // The stream reads the caller's memory directly, so data must outlive it. With size 0, data
    // may be null and the static byte gives a real address.
    std::FILE* f = fmemopen(size ? const_cast<void*>(data) : &empty, size, "rb");
    return f ? std::make_unique<TStream>(f) : nullptr;
}

// Writes a temporary file beside the target and renames it over the target, so a failure up to the
// rename leaves the old contents whole. Calls for the same path must not overlap, as they share
// the temporary name.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* what, int err, bool removeTemp) {
        error = std::string(what) + " " + temp + ": " + std::strerror(err);
        if (removeTemp) ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create", errno, false);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands for it. The number is saved before
            // close, which may change errno.
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("cannot write", err, true);
        }
        done += static_cast<size_t>(n);
    }
    // Must come before the rename, or a power cut could leave the new name on a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("cannot flush", err, true);
    }
    if (::close(fd) != 0) return fail("cannot close", errno, true);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        error = "cannot rename " + temp + " to " + path + ": " + std::strerror(err);
        return false;
    }
    // Make the rename itself durable.
    const size_t slash = path.rfind('/');
    // The slash is kept, so a file directly under the root gives "/" and not an empty name.
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place, so failing to open the folder does not make the call
    // fail.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
