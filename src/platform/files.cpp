#include "platform/files.h"

TStream::~TStream() { Close(); }

void TStream::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

int TStream::ReadByte() {
    int c = file_ ? std::fgetc(file_) : EOF;
    if (c == EOF) throw StreamReadError();
    return c;
}

int32_t TStream::ReadInt() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(ReadByte()) << (8 * i);
    return static_cast<int32_t>(v);
}

std::string TStream::ReadLine() {
    std::string line;
    if (!file_) return line;
    for (;;) {
        int c = std::fgetc(file_);
        if (c == EOF || c == '\n' || c == 0) break;
        if (c != '\r') line.push_back(static_cast<char>(c));
    }
    return line;
}

bool TStream::Eof() {
    if (!file_) return true;
    int c = std::fgetc(file_);
    if (c == EOF) return true;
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
