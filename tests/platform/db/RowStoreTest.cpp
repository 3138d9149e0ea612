// The row store's layout at its edges: 2-byte cell offsets below 32 KiB of text in a row and
// 4-byte ones from there on (nulls marked in both widths), and rows over 256 KiB in a block of
// their own, among ordinary rows.

#include "platform/db/RowStore.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using platform::db::RowStore;

namespace {

using Cell = std::optional<QByteArray>;
using Row = std::vector<Cell>;

void append(RowStore& store, const Row& row) {
    std::vector<const char*> data;
    std::vector<std::uint32_t> sizes;
    for (const Cell& c : row) {
        data.push_back(c ? c->constData() : nullptr);
        sizes.push_back(c ? std::uint32_t(c->size()) : 0);
    }
    store.append(data.data(), sizes.data());
}

void expectRow(const RowStore& store, std::size_t index, const Row& row) {
    for (int c = 0; c < int(row.size()); ++c) {
        const auto cell = store.cell(index, c);
        const Cell& want = row[std::size_t(c)];
        EXPECT_EQ(cell.null, !want) << "row " << index << " column " << c;
        const QByteArray got = cell.bytes().toByteArray();
        EXPECT_EQ(got, want ? *want : QByteArray()) << "row " << index << " column " << c;
    }
}

QByteArray filled(qsizetype size, char first) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char(first + i % 23);
    return bytes;
}

struct Case {
    const char* name;
    Row row;
};

class RowStoreLayout : public ::testing::TestWithParam<Case> {};

TEST_P(RowStoreLayout, CellsReadBackAmongOrdinaryRows) {
    const Row& row = GetParam().row;
    Row small;
    for (std::size_t c = 0; c < row.size(); ++c)
        small.push_back(c % 2 ? Cell() : Cell(QByteArray("v") + QByteArray::number(int(c))));
    RowStore store(int(row.size()));
    append(store, small);
    append(store, row);
    append(store, small);
    ASSERT_EQ(store.rows(), 3u);
    expectRow(store, 0, small);
    expectRow(store, 1, row);
    expectRow(store, 2, small);
}

const QByteArray kUnder32K = filled(32 * 1024 - 1, 'a');
const QByteArray k32K = filled(32 * 1024, 'b');

INSTANTIATE_TEST_SUITE_P(
    Edges, RowStoreLayout,
    ::testing::Values(
        Case{"EmptyAndNullCells", {QByteArray(""), Cell(), QByteArray("abc"), Cell()}},
        Case{"JustUnder32KiBWithNulls", {Cell(), kUnder32K, Cell(), QByteArray("")}},
        Case{"Exactly32KiBInOneCell", {k32K, Cell(), QByteArray("x")}},
        Case{"Over32KiBSpreadWithNullsFirstMiddleLast",
             {Cell(), kUnder32K, Cell(), QByteArray("yz"), Cell()}},
        Case{"OnlyNullsBeside32KiB", {Cell(), Cell(), k32K.left(16 * 1024), k32K.left(16 * 1024)}},
        Case{"Over256KiBInItsOwnBlock", {filled(300 * 1024, 'c'), Cell(), QByteArray("fim")}},
        Case{"SeveralMiBInOneCell", {Cell(), filled(3 * 1024 * 1024 + 7, 'd')}}),
    [](const auto& info) { return std::string(info.param.name); });

// A row over a quarter of a block that does not fit in the rest of the current block gets a
// block of exactly its size: one width byte, a 4-byte offset per cell, then the text; the
// ordinary rows that follow go on filling the block they were in.
TEST(RowStore, LargeRowBlockHoldsFourByteOffsetsAndText) {
    RowStore store(3);
    append(store, {QByteArray("a"), Cell(), QByteArray("b")});  // a first block of 1 MiB
    const QByteArray quarter = filled(200 * 1024, 'f');
    for (int i = 0; i < 4; ++i) append(store, {quarter, Cell(), Cell()});  // 224 KiB stay free
    const std::size_t before = store.bytesHeld();
    const QByteArray big = filled(300 * 1024, 'e');
    append(store, {Cell(), big, QByteArray("tail")});
    const std::size_t exact = 1 + 3 * 4 + std::size_t(big.size()) + 4;
    EXPECT_GE(store.bytesHeld() - before, exact);
    EXPECT_LT(store.bytesHeld() - before, exact + 64);  // the row index may grow a little
    const std::size_t afterBig = store.bytesHeld();
    append(store, {QByteArray("c"), QByteArray("d"), Cell()});
    EXPECT_LT(store.bytesHeld() - afterBig, 64u);
    expectRow(store, 0, {QByteArray("a"), Cell(), QByteArray("b")});
    expectRow(store, 4, {quarter, Cell(), Cell()});
    expectRow(store, 5, {Cell(), big, QByteArray("tail")});
    expectRow(store, 6, {QByteArray("c"), QByteArray("d"), Cell()});
}

}  // namespace
