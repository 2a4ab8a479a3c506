#pragma once

#include <QString>
#include <QUtf8StringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// Where one text lies in a block of UTF-8 texts.
struct TTextSlice {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// Bytes that grow at their end while a result is read, then stay as they are. A large
// block lies in memory mapped for it alone and asked for in huge pages: filling tens of
// megabytes page by small page costs a fault every 4 KiB, most of the time a large result
// takes to read. Growing moves the pages instead of copying them, and the memory goes
// back to the system with the block.
class TTextBlock {
public:
    TTextBlock() = default;
    ~TTextBlock();
    TTextBlock(const TTextBlock&) = delete;
    TTextBlock& operator=(const TTextBlock&) = delete;

    // Adds length bytes at the end.
    void append(const void* bytes, std::size_t length);
    // Lets go of the room reserved beyond the bytes.
    void fit();
    const char* data() const { return fData ? fData : ""; }
    std::size_t size() const { return fSize; }
    // The UTF-8 text a slice of the block holds.
    QUtf8StringView text(const TTextSlice& slice) const {
        return {data() + slice.offset, static_cast<qsizetype>(slice.length)};
    }

private:
    void reserve(std::size_t capacity);

    char* fData = nullptr;
    std::size_t fSize = 0;
    std::size_t fCapacity = 0;
    bool fMapped = false;
};

// A record's texts kept compact: UTF-8 slices of one block that the records of a whole
// query result share, the block going with the last of them. A QString is made only when
// one is asked for.
template <std::size_t Count> class TCompactTexts {
public:
    using TSlices = std::array<TTextSlice, Count>;

    TCompactTexts() = default;
    TCompactTexts(std::shared_ptr<const TTextBlock> block, const TSlices& slices)
        : fBlock(std::move(block)), fSlices(slices) {}

    QString text(std::size_t field) const { return QString::fromUtf8(utf8(field)); }
    QUtf8StringView utf8(std::size_t field) const { return fBlock ? fBlock->text(fSlices[field]) : QUtf8StringView(); }
    // The block the texts lie in, null for none, and where one of them lies there.
    const std::shared_ptr<const TTextBlock>& block() const { return fBlock; }
    const TTextSlice& slice(std::size_t field) const { return fSlices[field]; }
    // Replaces one text: the record's texts move to a block of their own.
    void setText(std::size_t field, const QString& text) {
        auto block = std::make_shared<TTextBlock>();
        TSlices slices{};
        for (std::size_t i = 0; i < Count; ++i) {
            const QByteArray changed = i == field ? text.toUtf8() : QByteArray();
            const QUtf8StringView bytes = i == field ? QUtf8StringView(changed) : utf8(i);
            slices[i] = {static_cast<std::uint32_t>(block->size()), static_cast<std::uint32_t>(bytes.size())};
            block->append(bytes.data(), static_cast<std::size_t>(bytes.size()));
        }
        block->fit();
        fBlock = std::move(block);
        fSlices = slices;
    }

private:
    std::shared_ptr<const TTextBlock> fBlock;
    TSlices fSlices{};
};
