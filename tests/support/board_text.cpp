/*
 * Fills a zeroed board from text rows, top row first: three rows land in rows 2, 1 and 0, and a
 * row longer than BOARD_COLUMNS is cut.
 */
#include "support/board_text.h"

namespace test_support {

Board board_from(std::initializer_list<const char*> rows) {
    Board board{};
    int row = static_cast<int>(rows.size()) - 1;
    for (const char* text : rows) {
        for (int column = 0; column < BOARD_COLUMNS && text[column] != '\0'; ++column)
            if (text[column] != '.') board[column][row] = static_cast<uint8_t>(text[column] - '0');
        --row;
    }
    return board;
}

}  // namespace test_support
