// A TIFF file may say anything in its header, entries and areas. Opening it
// must answer a code or give a container whose every tag, strip and tile can
// be fetched within the file; a flush of a changed container must leave a
// file that opens again. The input lives in an in-memory file, so the whole
// path runs through the real file calls without touching the disk.
#include "CTIFFImage.h"
#include "TiffCodes.h"

#include <QString>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void FetchEverything(CTIFFImage& image)
{
    std::vector<CIFD*> directories;
    for (unsigned int i = 0; i < image.IFDCount(); ++i)
        directories.push_back(image.GetIFD(i));
    if (image.GetExifIFD() != nullptr)
        directories.push_back(image.GetExifIFD());
    const std::size_t owners = directories.size();
    for (std::size_t i = 0; i < owners; ++i)
        for (const auto& linked : directories[i]->m_mapLinked)
            directories.push_back(linked.second.get());
    for (CIFD* ifd : directories) {
        std::vector<unsigned short> tags;
        for (int i = 0; i < ifd->Count(); ++i)
            tags.push_back(ifd->At(i)->m_nTag);
        for (const unsigned short tag : tags) {
            unsigned short type = 0;
            unsigned int count = 0;
            void* data = nullptr;
            if (image.GetTag(ifd, tag, type, &data, count) == TiffCode::kOk && data != nullptr && count > 0) {
                // Touch the last byte of the value: it must be ours to read.
                const unsigned long long size = static_cast<unsigned long long>(count) * TiffType::Size(type);
                if (size > 0)
                    static_cast<volatile const unsigned char*>(data)[size > 4 ? size - 1 : 3];
            }
        }
        image.GetFarDataStrip(image.GetInternalQFileObject(), ifd);
        image.GetFarDataTileField(image.GetInternalQFileObject(), ifd);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("tiff", 0);
    if (fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    {
        CTIFFImage image;
        if (image.Open(path) == TiffCode::kOk && image.IsOpen()) {
            FetchEverything(image);
            const char software[] = "fuzz";
            image.SetTag(0u, 305, TiffType::kAscii, software, sizeof software);
            if (image.Flush() == TiffCode::kOk) {
                CTIFFImage again;
                if (again.Open(path) != TiffCode::kOk)
                    __builtin_trap(); // a successful flush must leave a readable file
                FetchEverything(again);
            }
        }
    }
    close(fd);
    return 0;
}
