// The text log stream: a file written through typed operator<< overloads,
// printf-style calls and raw bytes, under its own recursive lock, each write
// handed to the system at once. The debug log is a subclass, so these are the
// formats of all diagnostic output. TKLogFileItem builds the same texts into
// a string.
#pragma once

#include "TKCriticalSection.h"
#include "TKExport.h"
#include "TKPath.h"
#include "TKString.h"
#include "TKTypes.h"

#include <cstdarg>

class TK_EXPORT TKLogFile {
public:
    explicit TKLogFile(const TKPath& file);
    TKLogFile(const TKLogFile&) = delete;
    TKLogFile& operator=(const TKLogFile&) = delete;
    virtual ~TKLogFile();

    const TKPath& GetFileSpec() const { return mFile; }
    bool Exist() const;
    // Opens for writing (creating a missing file) and cuts it to length 0.
    void Create();
    // Opens for appending, creating a missing file.
    void Open();
    void Close();
    bool IsOpen() const { return mFork != -1; }
    void Flush();

    // Writes the bytes when open, nothing when closed; answers the count asked.
    virtual long long PutBytes(const void* bytes, long long count);

    int printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void LogTimeStamp();
    // Keeps only the last n lines (lines counted in pieces of at most 255 bytes).
    void Tail(int lines);
    // Reads the next line (up to size - 1 bytes) from the current position.
    bool gets(char* buffer, unsigned int size);
    void puts(const char* text);
    void Append(const TKPath& other);
    void PrintNumber(long long value);
    void PrintNumber(unsigned long long value);

    TKLogFile& operator<<(const char* text);
    TKLogFile& operator<<(const unsigned char* pascalText);
    TKLogFile& operator<<(char c);
    TKLogFile& operator<<(const TKString& text);
    TKLogFile& operator<<(const TKPath& path);
    TKLogFile& operator<<(int value);
    TKLogFile& operator<<(long value);
    TKLogFile& operator<<(unsigned int value);
    TKLogFile& operator<<(unsigned long value);
    TKLogFile& operator<<(long long value);
    TKLogFile& operator<<(unsigned long long value);
    TKLogFile& operator<<(double value);
    TKLogFile& operator<<(const void* pointer);
    TKLogFile& operator<<(const TKFourCharCode& code);
    TKLogFile& operator<<(TKError error);

    // Base for numbers: 10 at construction; 8 and 16 write "0%llo" and "0x%llx".
    int radix;

protected:
    TKCriticalSection mLock;

private:
    void WriteCodeAndNumber(unsigned int low, long long signedValue, unsigned long long unsignedValue, bool isSigned);

    TKPath mFile;
    int mFork;
};

class TK_EXPORT TKLogFileItem {
public:
    TKLogFileItem();
    TKLogFileItem& operator<<(const TKString& text);
    TKLogFileItem& operator<<(const char* text);
    TKLogFileItem& operator<<(const unsigned char* pascalText);
    TKLogFileItem& operator<<(char c);
    TKLogFileItem& operator<<(int value);
    TKLogFileItem& operator<<(unsigned int value);
    TKLogFileItem& operator<<(long value);
    TKLogFileItem& operator<<(long long value);
    TKLogFileItem& operator<<(unsigned long value);
    TKLogFileItem& operator<<(unsigned long long value);
    TKLogFileItem& operator<<(double value);
    TKLogFileItem& operator<<(const void* pointer);
    TKLogFileItem& operator<<(TKError error);
    TKLogFileItem& operator<<(const TKFourCharCode& code);
    TKLogFileItem& operator<<(const TKPath& path);
    const char* GetCString() const;
    const TKString& GetString() const { return mText; }

private:
    TKString mText;
};

// The printed forms shared by both: 'ABCD' with non-printable bytes as \ooo,
// and (DOMN,code) or (0x........,code).
TK_EXPORT void TKFormatFourCharCode(unsigned int code, char out[20]);
TK_EXPORT void TKFormatError(TKError error, char out[40]);
