#include "TKLogFile.h"

#include "TKFileSystem.h"
#include "XErr.h"

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <memory>
#include <vector>

namespace {

constexpr const char* kSourceFile = "Toolkit/Common/TKLogFile";

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

bool allPrintable(unsigned int code)
{
    return printable((code >> 24) & 0xFF) && printable((code >> 16) & 0xFF) && printable((code >> 8) & 0xFF) &&
           printable(code & 0xFF);
}

void formatNumber(char* out, std::size_t size, int radix, bool isSigned, long long s, unsigned long long u)
{
    if (radix == 16)
        std::snprintf(out, size, "0x%llx", isSigned ? static_cast<unsigned long long>(s) : u);
    else if (radix == 8)
        std::snprintf(out, size, "0%llo", isSigned ? static_cast<unsigned long long>(s) : u);
    else if (isSigned)
        std::snprintf(out, size, "%lld", s);
    else
        std::snprintf(out, size, "%llu", u);
}

// Month names as the C library abbreviates them, whatever locale the program set.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

void TKFormatFourCharCode(unsigned int code, char out[20])
{
    char* p = out;
    *p++ = '\'';
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = (code >> shift) & 0xFF;
        if (printable(c))
            *p++ = char(c);
        else
            p += std::snprintf(p, 5, "\\%03o", c);
    }
    *p++ = '\'';
    *p = '\0';
}

void TKFormatError(TKError error, char out[40])
{
    const unsigned int domain = error.Domain();
    if (allPrintable(domain))
        std::snprintf(out, 40, "(%c%c%c%c,%d)", char(domain >> 24), char(domain >> 16), char(domain >> 8), char(domain),
                      error.Code());
    else
        std::snprintf(out, 40, "(0x%08x,%d)", domain, error.Code());
}

TKLogFile::TKLogFile(const TKPath& file) : radix(10), mFile(file), mFork(-1) {}

TKLogFile::~TKLogFile() = default;

bool TKLogFile::Exist() const { return TKFSPathExists(mFile); }

void TKLogFile::Create()
{
    int err = TKFSOpen(mFile, 'w', mFork);
    if (err == 0) {
        err = TKFSSetSize(mFork, 0);
        if (err != 0) {
            TKFSClose(mFork);
            mFork = -1;
        }
    }
    if (err != 0)
        tk_raise(XFileCreateErr(err), kSourceFile, __LINE__);
}

void TKLogFile::Open()
{
    int fork = -1;
    const int err = TKFSOpen(mFile, 'a', fork);
    if (err != 0)
        tk_raise(XFileOpenErr(err), kSourceFile, __LINE__);
    mFork = fork;
}

void TKLogFile::Close()
{
    if (mFork != -1)
        TKFSClose(mFork);
    mFork = -1;
}

void TKLogFile::Flush()
{
    if (mFork != -1)
        TKFSFlush(mFork);
}

long long TKLogFile::PutBytes(const void* bytes, long long count)
{
    TKCriticalSectionAutoBlock lock(mLock);
    if (mFork != -1 && count > 0) {
        long long written = count;
        TKFSWrite(mFork, written, bytes);
        TKFSFlush(mFork);
    }
    return count;
}

int TKLogFile::printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vprintf(format, args);
    va_end(args);
    return n;
}

int TKLogFile::vprintf(const char* format, va_list args)
{
    TKCriticalSectionAutoBlock lock(mLock);
    // Texts longer than the 1024-byte buffer are cut at 1023 bytes.
    char buffer[1024];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n > 0)
        PutBytes(buffer, std::min<long long>(n, sizeof buffer - 1));
    return n;
}

void TKLogFile::LogTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    const std::size_t n = strftime_l(text, sizeof text, "%Y, %b, %d, %H:%M:%S\n", &local, cLocale());
    PutBytes(text, static_cast<long long>(n));
}

bool TKLogFile::gets(char* buffer, unsigned int size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    long long position = 0;
    int err = TKFSGetPos(mFork, position);
    if (err != 0)
        tk_raise(XFileReadErr(err), kSourceFile, __LINE__);
    long long count = size;
    err = TKFSRead(mFork, count, buffer);
    if (err != 0 && !(err == eofErr && count > 0)) {
        if (err == eofErr)
            return false;
        tk_raise(XFileReadErr(err), kSourceFile, __LINE__);
    }
    const long long limit = std::min<long long>(count, size - 1);
    long long length = limit;
    if (const void* newline = std::memchr(buffer, '\n', std::size_t(limit)))
        length = static_cast<const char*>(newline) - buffer + 1;
    buffer[length] = '\0';
    err = TKFSSeek(mFork, position + length);
    if (err != 0)
        tk_raise(XFileReadErr(err), kSourceFile, __LINE__);
    return true;
}

void TKLogFile::puts(const char* text)
{
    if (mFork == -1 || !text)
        return;
    long long count = static_cast<long long>(std::strlen(text));
    TKFSWrite(mFork, count, text);
}

void TKLogFile::Tail(int lines)
{
    TKCriticalSectionAutoBlock lock(mLock);
    if (mFork == -1 || lines < 1)
        return;
    constexpr unsigned int kLineSize = 256;
    std::vector<std::unique_ptr<char[]>> ring(static_cast<std::size_t>(lines));
    for (auto& line : ring)
        line = std::make_unique<char[]>(kLineSize);
    char scratch[kLineSize];
    TKFSSeek(mFork, 0);
    unsigned long long read = 0;
    for (;;) {
        char* target = ring[read % ring.size()].get();
        // The read that meets the end goes to its own buffer: no kept line is lost.
        if (!gets(scratch, kLineSize))
            break;
        std::memcpy(target, scratch, std::strlen(scratch) + 1);
        ++read;
    }
    if (read <= ring.size())
        return;
    TKFSSeek(mFork, 0);
    TKFSSetSize(mFork, 0);
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const char* line = ring[(read + k) % ring.size()].get();
        long long count = static_cast<long long>(std::strlen(line));
        TKFSWrite(mFork, count, line);
    }
    TKFSFlush(mFork);
}

void TKLogFile::Append(const TKPath& other)
{
    int fork = -1;
    int err = TKFSOpen(other, 'r', fork);
    if (err != 0)
        tk_raise(XFileOpenErr(err), kSourceFile, __LINE__);
    struct Closer {
        int fork;
        ~Closer() { TKFSClose(fork); }
    } closer{fork};
    long long size = 0;
    err = TKFSGetSize(fork, size);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 0));
    long long count = size;
    if (err == 0 && size > 0)
        err = TKFSRead(fork, count, buffer.data());
    if (err != 0)
        tk_raise(XFileReadErr(err), kSourceFile, __LINE__);
    TKCriticalSectionAutoBlock lock(mLock);
    if (mFork == -1)
        tk_raise(XFileWriteErr(rfNumErr), kSourceFile, __LINE__);
    if (size > 0) {
        err = TKFSWrite(mFork, count, buffer.data());
        if (err != 0)
            tk_raise(XFileWriteErr(err), kSourceFile, __LINE__);
    }
}

void TKLogFile::PrintNumber(long long value)
{
    char text[32];
    formatNumber(text, sizeof text, radix, true, value, 0);
    PutBytes(text, static_cast<long long>(std::strlen(text)));
}

void TKLogFile::PrintNumber(unsigned long long value)
{
    char text[32];
    formatNumber(text, sizeof text, radix, false, 0, value);
    PutBytes(text, static_cast<long long>(std::strlen(text)));
}

void TKLogFile::WriteCodeAndNumber(unsigned int low, long long s, unsigned long long u, bool isSigned)
{
    TKCriticalSectionAutoBlock lock(mLock);
    if (allPrintable(low)) {
        char code[20];
        TKFormatFourCharCode(low, code);
        PutBytes(code, static_cast<long long>(std::strlen(code)));
        PutBytes("(", 1);
    }
    if (isSigned)
        PrintNumber(s);
    else
        PrintNumber(u);
    if (allPrintable(low))
        PutBytes(")", 1);
}

TKLogFile& TKLogFile::operator<<(const char* text)
{
    if (text)
        PutBytes(text, static_cast<long long>(std::strlen(text)));
    return *this;
}

TKLogFile& TKLogFile::operator<<(const unsigned char* pascalText)
{
    if (pascalText)
        PutBytes(pascalText + 1, pascalText[0]);
    return *this;
}

TKLogFile& TKLogFile::operator<<(char c)
{
    PutBytes(&c, 1);
    return *this;
}

TKLogFile& TKLogFile::operator<<(const TKString& text)
{
    // A text that does not fit 1023 Mac Roman bytes is written as far as it
    // converts: first as UTF-8, then not at all.
    char buffer[1024];
    if (text.GetCString(buffer, sizeof buffer) || text.GetCString(buffer, sizeof buffer, kTKEncodingUTF8))
        *this << static_cast<const char*>(buffer);
    return *this;
}

TKLogFile& TKLogFile::operator<<(const TKPath& path) { return *this << path.GetFilePath(); }

TKLogFile& TKLogFile::operator<<(int value)
{
    WriteCodeAndNumber(static_cast<unsigned int>(value), value, 0, true);
    return *this;
}

TKLogFile& TKLogFile::operator<<(long value)
{
    WriteCodeAndNumber(static_cast<unsigned int>(value), value, 0, true);
    return *this;
}

TKLogFile& TKLogFile::operator<<(unsigned int value)
{
    WriteCodeAndNumber(value, 0, value, false);
    return *this;
}

TKLogFile& TKLogFile::operator<<(unsigned long value)
{
    WriteCodeAndNumber(static_cast<unsigned int>(value), 0, value, false);
    return *this;
}

TKLogFile& TKLogFile::operator<<(long long value)
{
    TKCriticalSectionAutoBlock lock(mLock);
    PrintNumber(value);
    return *this;
}

TKLogFile& TKLogFile::operator<<(unsigned long long value)
{
    TKCriticalSectionAutoBlock lock(mLock);
    PrintNumber(value);
    return *this;
}

TKLogFile& TKLogFile::operator<<(double value) { return printf("%f", value), *this; }

TKLogFile& TKLogFile::operator<<(const void* pointer) { return printf("%p", pointer), *this; }

TKLogFile& TKLogFile::operator<<(const TKFourCharCode& code)
{
    char text[20];
    TKFormatFourCharCode(code.value, text);
    return *this << static_cast<const char*>(text);
}

TKLogFile& TKLogFile::operator<<(TKError error)
{
    char text[40];
    TKFormatError(error, text);
    return *this << static_cast<const char*>(text);
}

// --- TKLogFileItem ---------------------------------------------------------

namespace {
template <typename T>
TKString formatted(const char* format, T value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return TKString(text);
}
} // namespace

TKLogFileItem::TKLogFileItem() = default;
TKLogFileItem& TKLogFileItem::operator<<(const TKString& text) { return mText += text, *this; }
TKLogFileItem& TKLogFileItem::operator<<(const char* text) { return mText += TKString(text), *this; }
TKLogFileItem& TKLogFileItem::operator<<(const unsigned char* pascalText) { return mText += TKString(pascalText), *this; }
TKLogFileItem& TKLogFileItem::operator<<(char c) { return mText += c, *this; }
TKLogFileItem& TKLogFileItem::operator<<(int value) { return mText += formatted("%d", value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(unsigned int value) { return mText += formatted("%u", value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(long value) { return mText += formatted("%lld", (long long)value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(long long value) { return mText += formatted("%lld", value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(unsigned long value)
{
    return mText += formatted("%llu", (unsigned long long)value), *this;
}
TKLogFileItem& TKLogFileItem::operator<<(unsigned long long value) { return mText += formatted("%llu", value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(double value) { return mText += formatted("%f", value), *this; }
TKLogFileItem& TKLogFileItem::operator<<(const void* pointer) { return mText += formatted("%p", pointer), *this; }

TKLogFileItem& TKLogFileItem::operator<<(TKError error)
{
    char text[40];
    TKFormatError(error, text);
    return mText += TKString(text), *this;
}

TKLogFileItem& TKLogFileItem::operator<<(const TKFourCharCode& code)
{
    char text[20];
    TKFormatFourCharCode(code.value, text);
    return mText += TKString(text), *this;
}

TKLogFileItem& TKLogFileItem::operator<<(const TKPath& path) { return mText += path.GetFilePath(), *this; }

const char* TKLogFileItem::GetCString() const { return mText.GetCString(); }
