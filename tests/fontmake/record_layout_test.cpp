// The two record layouts: ziku by rows, ziku24 by columns.
#include "record_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using fontmake::GlyphCell;

// One dot set in an otherwise empty cell, and the single record byte and value that dot must
// produce.
struct DotCase {
    int row, column;
    int byte;            ///< the one byte that holds the dot
    std::uint8_t value;  ///< its value
};

// In the 16-dot row layout each row takes two bytes with the leftmost dot in the high bit, so the
// byte is row * 2 + column / 8 and the value is 0x80 >> column % 8; for example, row 7, column 9
// gives byte 15 and value 0x40.
TEST(RecordLayout, RowRecordPlacesEachDot) {
    const DotCase cases[] = {
        {0, 0, 0, 0x80},  {0, 7, 0, 0x01},   {0, 8, 1, 0x80},
        {0, 15, 1, 0x01}, {1, 0, 2, 0x80},   {15, 15, 31, 0x01},
        {7, 9, 15, 0x40}, {10, 3, 20, 0x10},
    };
    for (const DotCase& c : cases) {
        GlyphCell cell;
        cell.size = fontmake::cell16;
        cell.set(c.row, c.column);
        // Both arrays start zeroed and are compared whole, so any stray bit outside the one
        // expected byte also fails the case.
        std::array<std::uint8_t, fontmake::ziku_record_bytes> record{};
        fontmake::put_row_record(cell, record.data());
        std::array<std::uint8_t, fontmake::ziku_record_bytes> expected{};
        expected[c.byte] = c.value;
        EXPECT_EQ(record, expected) << "dot at row " << c.row << ", column " << c.column;
    }
}

// In the 24-dot column layout each column takes three bytes from top to bottom, so the byte is
// column * 3 + row / 8 and the value is 0x80 >> row % 8; for example, row 12, column 5 gives byte
// 16 and value 0x08.
TEST(RecordLayout, ColumnRecordPlacesEachDot) {
    const DotCase cases[] = {
        {0, 0, 0, 0x80},  {7, 0, 0, 0x01},    {8, 0, 1, 0x80},  {16, 0, 2, 0x80},
        {23, 0, 2, 0x01}, {0, 1, 3, 0x80},    {23, 23, 71, 0x01}, {12, 5, 16, 0x08},
    };
    for (const DotCase& c : cases) {
        GlyphCell cell;
        cell.size = fontmake::cell24;
        cell.set(c.row, c.column);
        std::array<std::uint8_t, fontmake::ziku24_record_bytes> record{};
        fontmake::put_column_record(cell, record.data());
        std::array<std::uint8_t, fontmake::ziku24_record_bytes> expected{};
        expected[c.byte] = c.value;
        EXPECT_EQ(record, expected) << "dot at row " << c.row << ", column " << c.column;
    }
}

// A full top row shows the two layouts side by side: rows fill the first two bytes, while columns
// set only the first byte's high bit of every column.
TEST(RecordLayout, FullTopRowFillsTheFirstRowBytesOrTheTopBitOfEveryColumn) {
    GlyphCell cell16;
    cell16.size = fontmake::cell16;
    GlyphCell cell24;
    cell24.size = fontmake::cell24;
    // One loop fills both cells, and c < 16 keeps the 16-dot cell within its width.
    for (int c = 0; c < 24; ++c) {
        if (c < 16) cell16.set(0, c);
        cell24.set(0, c);
    }
    std::array<std::uint8_t, 32> rows{};
    fontmake::put_row_record(cell16, rows.data());
    std::array<std::uint8_t, 32> expected_rows{};
    expected_rows[0] = expected_rows[1] = 0xFF;
    EXPECT_EQ(rows, expected_rows);

    std::array<std::uint8_t, 72> columns{};
    fontmake::put_column_record(cell24, columns.data());
    for (int k = 0; k < 24; ++k) {
        EXPECT_EQ(columns[3 * k], 0x80) << "column " << k;
        EXPECT_EQ(columns[3 * k + 1], 0) << "column " << k;
        EXPECT_EQ(columns[3 * k + 2], 0) << "column " << k;
    }
}

}  // namespace
