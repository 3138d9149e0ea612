/*
 * Packs each fetched row into one contiguous record: a width byte, one end offset of 2 or 4 bytes
 * per column, then all non-null values back to back. Records are carved from shared blocks by
 * allocate and found through rows_, and cell reads a column's bytes as the span between the
 * previous column's end and its own. The top bit of each offset marks SQL NULL, so every real
 * offset must stay below it.
 */
#include "platform/db/RowStore.h"

#include "platform/db/Error.h"

#include <cstring>

namespace platform::db {

namespace {
constexpr std::uint32_t kNull16 = 0x8000u;
constexpr std::uint32_t kNull32 = 0x80000000u;
}  // namespace

// Bump allocation; when the current block's rest is too small it is abandoned and a new block is
// started.
char* RowStore::allocate(std::size_t size) {
    if (size > freeLeft_) {
        // A row larger than a quarter block gets a block of its own; the current block stays.
        if (size > kBlock / 4) {
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            blocksBytes_ += size;
            return blocks_.back().get();
        }
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        blocksBytes_ += kBlock;
        free_ = blocks_.back().get();
        freeLeft_ = kBlock;
    }
    char* p = free_;
    free_ += size;
    freeLeft_ -= size;
    return p;
}

void RowStore::append(const char* const* data, const std::uint32_t* sizes) {
    std::uint64_t total = 0;
    for (int c = 0; c < columns_; ++c) total += data[c] ? sizes[c] : 0;
    if (total >= kNull32)
        throw Error(errors::CannotConvert,
                    QStringLiteral("Linha grande demais para o conjunto de registros."));
    // Narrow offsets are used while every end fits under the 16-bit null bit: three 10-byte values
    // total 30, so the record takes 1 + 3*2 + 30 = 37 bytes.
    const unsigned width = total < kNull16 ? 2 : 4;
    char* row = allocate(1 + std::size_t(columns_) * width + total);
    row[0] = char(width);
    char* offsets = row + 1;
    char* text = offsets + std::size_t(columns_) * width;
    std::uint32_t end = 0;
    for (int c = 0; c < columns_; ++c) {
        std::uint32_t mark;
        if (data[c]) {
            std::memcpy(text + end, data[c], sizes[c]);
            end += sizes[c];
            mark = end;
        } else {
            // A null column repeats the previous end, so the next column's start stays correct and
            // the null reads as empty.
            mark = end | (width == 2 ? kNull16 : kNull32);
        }
        if (width == 2) {
            const std::uint16_t m = std::uint16_t(mark);
            std::memcpy(offsets + 2 * c, &m, 2);
        } else {
            std::memcpy(offsets + 4 * c, &mark, 4);
        }
    }
    rows_.push_back(row);
}

CellView RowStore::cell(std::size_t row, int column) const {
    const char* r = rows_[row];
    const unsigned width = unsigned(r[0]);
    const char* offsets = r + 1;
    const char* text = offsets + std::size_t(columns_) * width;
    const auto read = [&](int c) -> std::uint32_t {
        if (width == 2) {
            std::uint16_t m;
            std::memcpy(&m, offsets + 2 * c, 2);
            return m;
        }
        std::uint32_t m;
        std::memcpy(&m, offsets + 4 * c, 4);
        return m;
    };
    const std::uint32_t nullBit = width == 2 ? kNull16 : kNull32;
    const std::uint32_t mark = read(column);
    const std::uint32_t end = mark & ~nullBit;
    // Column 0 starts at 0; every other column starts where the previous one ended, with that
    // column's null flag masked off.
    const std::uint32_t begin = column == 0 ? 0 : read(column - 1) & ~nullBit;
    CellView view;
    view.null = (mark & nullBit) != 0;
    view.data = text + begin;
    view.size = end - begin;
    return view;
}

// Whole blocks are counted, including any unused tail.
std::size_t RowStore::bytesHeld() const {
    return blocksBytes_ + rows_.capacity() * sizeof(const char*);
}

}  // namespace platform::db
