#include "classification/UCompactTexts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block is an ordinary allocation: its pages are few, and a huge page
// would mostly be waste.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;
constexpr std::size_t kFirstCapacity = 4096;

std::size_t roundedUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

std::size_t pageSize() {
    static const auto size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

// Memory of size bytes (a multiple of kHugePage) that starts on a huge-page boundary, so
// that all of it can be served in huge pages; nullptr when the system has none to give.
char* mapAligned(std::size_t size) {
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(mapped);
    auto* aligned = reinterpret_cast<char*>(roundedUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    munmap(aligned + size, static_cast<std::size_t>(start + kHugePage - aligned));
    madvise(aligned, size, MADV_HUGEPAGE); // a request: without huge pages the block still works
    return aligned;
}

} // namespace

TTextBlock::~TTextBlock() {
    if (fMapped)
        munmap(fData, fCapacity);
    else
        std::free(fData);
}

void TTextBlock::append(const void* bytes, std::size_t length) {
    if (length == 0)
        return;
    if (fSize + length > fCapacity)
        reserve(std::max({fSize + length, fCapacity * 2, kFirstCapacity}));
    std::memcpy(fData + fSize, bytes, length);
    fSize += length;
}

void TTextBlock::reserve(std::size_t capacity) {
    if (capacity < kMappedFrom) {
        void* grown = std::realloc(fData, capacity);
        if (!grown)
            throw std::bad_alloc();
        fData = static_cast<char*>(grown);
        fCapacity = capacity;
        return;
    }
    capacity = roundedUp(capacity, kHugePage);
    char* fresh = mapAligned(capacity);
    if (!fresh)
        throw std::bad_alloc();
    if (!fMapped) {
        if (fSize > 0)
            std::memcpy(fresh, fData, fSize);
        std::free(fData);
    } else if (mremap(fData, fCapacity, fCapacity, MREMAP_MAYMOVE | MREMAP_FIXED, fresh) == MAP_FAILED) {
        std::memcpy(fresh, fData, fSize);
        munmap(fData, fCapacity);
    }
    fData = fresh;
    fCapacity = capacity;
    fMapped = true;
}

void TTextBlock::fit() {
    if (fMapped) {
        const std::size_t kept = std::max(roundedUp(fSize, pageSize()), pageSize());
        if (kept < fCapacity && munmap(fData + kept, fCapacity - kept) == 0)
            fCapacity = kept;
        return;
    }
    if (fSize == 0) {
        std::free(fData);
        fData = nullptr;
        fCapacity = 0;
    } else if (fSize < fCapacity) {
        if (void* fitted = std::realloc(fData, fSize)) {
            fData = static_cast<char*>(fitted);
            fCapacity = fSize;
        }
    }
}
