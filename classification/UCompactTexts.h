#pragma once

#include <QByteArray>
#include <QString>
#include <QUtf8StringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// Where one text lies in a block of UTF-8 texts.
struct TTextSlice {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// A record's texts kept compact: UTF-8 slices of one block that the records of a whole
// query result share, the block going with the last of them. A QString is made only when
// one is asked for.
template <std::size_t Count> class TCompactTexts {
public:
    using TSlices = std::array<TTextSlice, Count>;

    TCompactTexts() = default;
    TCompactTexts(QByteArray block, const TSlices& slices) : fBlock(std::move(block)), fSlices(slices) {}

    QString text(std::size_t field) const { return QString::fromUtf8(utf8(field)); }
    QUtf8StringView utf8(std::size_t field) const {
        const TTextSlice& slice = fSlices[field];
        return {fBlock.constData() + slice.offset, static_cast<qsizetype>(slice.length)};
    }
    // Replaces one text: the record's texts move to a block of their own.
    void setText(std::size_t field, const QString& text) {
        QByteArray block;
        TSlices slices{};
        for (std::size_t i = 0; i < Count; ++i) {
            const QUtf8StringView kept = utf8(i);
            const QByteArray bytes = i == field ? text.toUtf8() : QByteArray(kept.data(), kept.size());
            slices[i] = {static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(bytes.size())};
            block += bytes;
        }
        fBlock = std::move(block);
        fSlices = slices;
    }

private:
    QByteArray fBlock;
    TSlices fSlices{};
};
