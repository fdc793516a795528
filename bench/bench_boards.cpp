/*
 * Builds the wells the benchmarks run on, each indexed by column and then by row from the bottom
 * up. The random ones draw from a generator seeded by the caller, so a seed gives the same well on
 * every run and timings stay comparable. The built ones use no randomness.
 */
#include "bench_boards.h"

#include <random>

namespace bench {

Board random_full_board(uint32_t seed) {
    std::mt19937 generator(seed);
    Board board{};
    for (auto& column : board)
        for (auto& cell : column) cell = static_cast<uint8_t>(1 + generator() % 4);
    return board;
}

Board random_half_board(uint32_t seed) {
    std::mt19937 generator(seed);
    Board board{};
    for (auto& column : board) {
        int height = 0;
        for (int r = 0; r < BOARD_ROWS / 2; ++r) {
            auto code = static_cast<uint8_t>(generator() % 5);
            // An empty draw adds no height, so draws of 3, 0, 2 leave 3 and 2 in rows 0 and 1.
            if (code != CELL_EMPTY) column[height++] = code;
        }
    }
    return board;
}

Board one_fruit_board() {
    Board board{};
    for (auto& column : board) column.fill(1);
    return board;
}

Board crossing_lines_board() {
    Board board{};
    // A step sideways changes the sum by 1, up by 2 and diagonally by 3 or -1, none a multiple of
    // 4, so touching cells differ.
    for (int c = 0; c < BOARD_COLUMNS; ++c)
        for (int r = 0; r < BOARD_ROWS; ++r) board[c][r] = static_cast<uint8_t>((c + 2 * r) % 4 + 1);
    for (int c = 0; c < BOARD_COLUMNS; ++c) {
        board[c][0] = 1;
        board[c][c] = 1;
        board[BOARD_COLUMNS - 1 - c][c] = 1;
    }
    for (int r = 0; r < BOARD_ROWS; ++r) board[BOARD_COLUMNS / 2][r] = 1;
    return board;
}

// Built from a trigger at the bottom left, a vertical line whose fall completes the row
// beside it, each row's fall the next; then filled up cell by cell keeping the seven passes.
Board seven_pass_chain_board() {
    return board_from({
        "221322112242112",
        "322132424242213",
        "342244131213341",
        "343324143222241",
        "134413234243143",
        "222344314123123",
        "343311342411143",
        "224214421433111",
        "212314134123232",
        "432421231233222",
        "422331333422342",
        "321412123231131",
        "223143431112244",
        "211331341333244",
        "142444413113142",
        "132342124224212",
        "224213411141344",
        "143343142314323",
        "121122142412333",
        "122112211221142",
    });
}

}  // namespace bench
