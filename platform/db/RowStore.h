#pragma once
// The rows of a record set, held compactly: every row is one record in large shared blocks, made of
// a width byte, the end offset of each cell (2 bytes when the row's text is under 32 KiB, else 4;
// the top bit marks a null) and the cells' bytes. No object per cell, no reallocation of text.

#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::db {

struct CellView {
    const char* data = nullptr;
    std::uint32_t size = 0;
    bool null = true;
    QByteArrayView bytes() const { return {data, qsizetype(size)}; }
};

class RowStore {
public:
    explicit RowStore(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    std::size_t rows() const { return rows_.size(); }

    // Adds a row of columns() cells; a null pointer is a null cell.
    void append(const char* const* data, const std::uint32_t* sizes);

    CellView cell(std::size_t row, int column) const;

    // Bytes held in blocks and in the row index.
    std::size_t bytesHeld() const;

private:
    char* allocate(std::size_t size);

    static constexpr std::size_t kBlock = 1u << 20;
    int columns_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blocksBytes_ = 0;
    char* free_ = nullptr;
    std::size_t freeLeft_ = 0;
    std::vector<const char*> rows_;
};

}  // namespace platform::db
