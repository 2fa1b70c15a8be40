// Files relative to the program's folder (the working directory).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// Thrown by ReadByte and ReadInt when the file ends early, or a read fails.
struct StreamReadError : std::runtime_error {
    StreamReadError() : std::runtime_error("Error reading from stream") {}
};

class TStream {
public:
    explicit TStream(std::FILE* f) : file_(f) {}
    ~TStream();
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    int ReadByte();
    int32_t ReadInt();  // 32-bit little-endian
    // Bytes up to LF, a 0 byte or the end; CR bytes dropped. Keeps at most
    // maxChars of them and skips the rest of the line.
    std::string ReadLine(size_t maxChars = SIZE_MAX);
    bool Eof();
    // A read that fails (an input/output error, not the end of the file)
    // ends what was being read as the end of the file would; this then gives
    // the error number of the first that failed, 0 while none has.
    int ReadError() const { return readError_; }
    void WriteByte(int v);
    void WriteInt(int32_t v);
    // The low byte of each character, then CR LF.
    void WriteLine(const std::string& s);
    void Close();

private:
    int Next();  // the next byte, or EOF

    std::FILE* file_;
    int readError_ = 0;
};

std::unique_ptr<TStream> OpenFileRead(const std::string& path);
std::unique_ptr<TStream> OpenFileWrite(const std::string& path);
// Opens an existing regular file for reading, never blocking: a FIFO, a device
// or a folder of that name is refused before anything is read from it. Without
// a stream `missing` says whether there is no such file at all; otherwise
// `error` says why the one there cannot be read.
std::unique_ptr<TStream> OpenRegularFileRead(const std::string& path, bool& missing, std::string& error);
// Test seam: the streams that OpenRegularFileRead opens from now on read their
// file through `read`, which acts as read(2) does; an empty one restores read(2).
using FileReadFunction = std::function<ssize_t(int fd, void* buffer, size_t size)>;
void SetFileReadFunction(FileReadFunction read);
// A read stream over bytes in memory (the bytes must outlive the stream).
std::unique_ptr<TStream> OpenMemoryRead(const void* data, size_t size);

// Replaces the file's contents as a whole: writes the bytes to `path` + ".tmp",
// flushes them to the disk and renames that over `path`, so a crash or a full
// disk never leaves a half-written file. On failure `path` is left as it was,
// the temporary file removed, and `error` says why.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string& error);
inline void CloseStream(std::unique_ptr<TStream>& s) {
    if (s) s->Close();
    s.reset();
}
