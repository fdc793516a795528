// Writes the seed corpora of the fuzzers into DIR/pcx, DIR/image, DIR/high_scores,
// DIR/headless_script and DIR/settings: the project's own pictures, pictures of many sizes and
// kinds, files cut short, foreign files, score files of every length that matters, scripts and
// settings files. The small ones are kept in fuzz/corpus.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/pcx_writer.h"
#include "fuzz_support.h"
#include "scores/high_score_file.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Set once by main, before the first call of seed, which puts each file in a corpus directory
// below it.
fs::path out;

void seed(const std::string& corpus, const std::string& name, const Bytes& bytes) {
    fs::create_directories(out / corpus);
    fuzz::write_file((out / corpus / name).string(), bytes);
}

// Calls colour row by row from the top, each row from the left, so the pixels stand in the order
// they are drawn. The palette bytes fall from 255 to 0 three times over: entry 0 is 255, 254, 253
// and entry 85 is 0, 255, 254.
Bytes picture(int width, int height, uint8_t (*colour)(int x, int y)) {
    PcxPicture p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.pixels.push_back(colour(x, y));
    for (int i = 0; i < 768; ++i) p.palette.push_back(static_cast<uint8_t>(255 - i % 256));
    return pcx_encode(p);
}

// Neighbours in a row differ by one, so no row holds a run of equal pixels; plain is the opposite
// case.
uint8_t pattern(int x, int y) { return static_cast<uint8_t>((x + 3 * y) & 0xFF); }
uint8_t plain(int, int) { return 5; }

// The layout of data/fruits.pcx and data/autres.pcx, each image area in its own colours.
uint8_t sheet(int x, int y) {
    // Ten-pixel cells, each followed by a gap of one row: y = 23 gives 23 % 11 = 1 and 23 / 11 =
    // 2, so colour 22. The first test that matches wins, so these cells and the one at (21, 1)
    // keep their colours where the panel from (6, 6) lies over them.
    if (x < 10 && y < 55 && y % 11 < 10) return static_cast<uint8_t>(20 + y / 11);
    if (x >= 21 && x <= 30 && y >= 1 && y <= 10) return 26;
    // Digits are cut 9 columns wide but start every 8, so neighbours share a column: x = 9 is the
    // last column of digit 0 and has colour 31, the first of digit 1.
    if (x >= 1 && x <= 89 && y >= 57 && y <= 66) return static_cast<uint8_t>(30 + (x - 1) / 8);
    // Every fifth diagonal is colour 0, the one image_fuzzer.cpp leaves out when it draws this
    // panel.
    if (x >= 6 && x <= 76 && y >= 6 && y <= 54) return (x + y) % 5 == 0 ? 0 : 40;
    if (x >= 159 && x <= 291 && y >= 71 && y <= 125) return 41;
    return 0;
}

// Only the 128 header bytes; callers add the stream and then the palette. Sizes go low byte first,
// 320 as 0x40 0x01, and must fit 16 bits. With 8 bits the first four bytes are those
// pcx_fuzzer.cpp accepts.
Bytes header(int width, int height, uint8_t bits = 8) {
    Bytes h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = bits;
    h[12] = static_cast<uint8_t>(width);
    h[13] = static_cast<uint8_t>(width >> 8);
    h[14] = static_cast<uint8_t>(height);
    h[15] = static_cast<uint8_t>(height >> 8);
    return h;
}

// Must be the last step, since the palette is read from the final 768 bytes of the file. With its
// 0x0C marker it adds 769 bytes.
Bytes with_palette(Bytes bytes) {
    bytes.push_back(0x0C);
    for (int i = 0; i < 768; ++i) bytes.push_back(static_cast<uint8_t>(i));
    return bytes;
}

Bytes cut(const Bytes& bytes, size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + std::min(size, bytes.size()));
}

// A header alone is enough, as measure_bitmap reads just the sizes at 18 and 22.
Bytes bitmap(uint32_t width, uint32_t height) {
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    std::memcpy(&b[18], &width, 4);
    std::memcpy(&b[22], &height, 4);
    return b;
}

// longest: the largest input the corpus's fuzzer is given.
void picture_seeds(const std::string& corpus, size_t longest) {
    for (const char* name : {"korlogo", "present", "tarvel2", "menu", "fond", "highscor", "fruits", "autres"}) {
        fs::path file = fs::path(TARVEL_SOURCE_DIR) / "data" / (std::string(name) + ".pcx");
        if (fs::exists(file)) seed(corpus, std::string("data-") + name + ".pcx", fuzz::read_file(file.string()));
    }
    Bytes full = picture(320, 200, pattern);
    seed(corpus, "pattern-320x200.pcx", full);
    seed(corpus, "plain-320x200.pcx", picture(320, 200, plain));
    seed(corpus, "sheet-320x200.pcx", picture(320, 200, sheet));
    // Too small for some rectangles: the pause panel is refused for its right edge and the digits
    // for their bottom edge, 66, while the game-over panel still fits.
    seed(corpus, "sheet-100x60.pcx", picture(100, 60, sheet));
    seed(corpus, "pattern-1x1.pcx", picture(1, 1, pattern));
    seed(corpus, "pattern-17x9.pcx", picture(17, 9, pattern));
    seed(corpus, "pattern-400x250.pcx", picture(400, 250, pattern));
    // Twelve pixels are wanted. 0xC6 0x09 is a run of six that ends halfway through the second
    // row, 0xC0 0x05 a run of none, 0xBF a single pixel, and 0xFF 0x00 a run of 63 where only five
    // pixels are left.
    Bytes across_rows = header(4, 3);
    for (uint8_t b : {0xC6, 0x09, 0xC0, 0x05, 0xBF, 0xFF, 0x00}) across_rows.push_back(b);
    seed(corpus, "runs-across-rows.pcx", with_palette(across_rows));
    // read_image has to refuse this width before cut_rectangle divides by it.
    seed(corpus, "width-0.pcx", with_palette(header(0, 200)));
    // Shorter than 768 bytes, so the palette is expected to stay as it was.
    seed(corpus, "header-only.pcx", header(320, 200));
    seed(corpus, "cut-4.pcx", cut(full, 4));
    // The last 768 bytes are now pixel data, and they are what gets taken as the palette.
    seed(corpus, "cut-in-pixels.pcx", cut(full, full.size() / 2));
    // Refused as a full-screen picture for its fourth byte, yet read_image tests only the first
    // and goes on to cut from it.
    seed(corpus, "one-bit.pcx", header(320, 200, 1));
    Bytes version_3 = picture(320, 200, sheet);
    version_3[1] = 3;
    seed(corpus, "version-3.pcx", version_3);
    // The size claims the most pixels a header can, over a small stream and over the longest
    // stream of the longest runs: the work must follow the file, not the claim.
    Bytes claim = header(65535, 65535);
    // 2000 runs of 63 make 126000 pixels, less than two of the claimed rows.
    for (int i = 0; i < 2000; ++i) claim.insert(claim.end(), {0xFF, static_cast<uint8_t>(i)});
    seed(corpus, "claims-65535x65535.pcx", with_palette(claim));
    // Each run takes 2 bytes and 769 are kept back for the palette: a limit of 8192 gives 3647
    // runs and a file of 8191 bytes.
    Bytes longest_claim = header(65535, 65535);
    while (longest_claim.size() + 2 + 769 <= longest) longest_claim.insert(longest_claim.end(), {0xFF, 0x07});
    seed(corpus, "claims-65535x65535-longest.pcx", with_palette(longest_claim));
    seed(corpus, "bitmap-400x300.bmp", bitmap(400, 300));
    seed(corpus, "bitmap-10x10.bmp", bitmap(10, 10));
    seed(corpus, "text.txt", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '\n'});
}

// Copies the table as it stands in memory, so reset_high_scores has to come first.
Bytes table_bytes() {
    return Bytes(reinterpret_cast<const uint8_t*>(high_scores.data()),
                 reinterpret_cast<const uint8_t*>(high_scores.data()) + sizeof high_scores);
}

void score_seeds() {
    fuzz::fresh_machine();
    reset_high_scores();
    Bytes table = table_bytes();
    seed("high_scores", "default.dat", table);
    // An entry takes 20 bytes and the table 200, so 19 and 199 each stop one byte short.
    for (size_t size : {0, 1, 4, 19, 20, 199})
        seed("high_scores", "cut-" + std::to_string(size) + ".dat", cut(table, size));
    Bytes longer = table;
    longer.push_back(0x55);
    seed("high_scores", "201.dat", longer);
    // What is no file of scores: none at all, a directory, a pipe.
    seed("high_scores", "no-file.dat", Bytes{'?'});
    seed("high_scores", "directory.dat", Bytes{'/'});
    seed("high_scores", "pipe.dat", Bytes{'|'});
    // A result after the table: 800000 points at level 17, a tie with the tenth entry, and one
    // point more, which takes the tenth place.
    Bytes result = table;
    // Four bytes of score, low byte first, then the level: 0x0C3500 is 800000. The tie below is
    // 0x0A37, or 2615.
    for (uint8_t b : {0x00, 0x35, 0x0C, 0x00, 17}) result.push_back(b);
    seed("high_scores", "result-800000.dat", result);
    Bytes tie = table;
    for (uint8_t b : {0x37, 0x0A, 0x00, 0x00, 4}) tie.push_back(b);
    seed("high_scores", "result-tie.dat", tie);
    Bytes tenth = table;
    for (uint8_t b : {0x38, 0x0A, 0x00, 0x00, 4}) tenth.push_back(b);
    seed("high_scores", "result-tenth.dat", tenth);
    Bytes odd_names = table;
    for (int i = 0; i < 10; ++i) {
        // The 15 name bytes follow 5 others in each entry, which stay as they were. Odd entries
        // become A to O with no zero byte; even ones hold values from 0 to 28.
        for (int k = 0; k < 15; ++k) odd_names[20 * i + 5 + k] = static_cast<uint8_t>(i % 2 ? 'A' + k : k * 2);
    }
    odd_names.insert(odd_names.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    seed("high_scores", "names-without-end.dat", odd_names);
}

void script_seeds() {
    auto text = [](const std::string& name, const std::string& script) {
        seed("headless_script", name, Bytes(script.begin(), script.end()));
    };
    text("session.txt",
         "wait 1\ndump report\nwait 200\nkey space\nwait 500\nkey n\nkey + + -\ntype Zz\n"
         "key enter x q\nmouse 100 50 1\nwait 20\nmouse 0 0 0\n");
    text("keys.txt",
         "key esc enter backspace tab space up down left right home end pgup pgdn ins del\n"
         "key f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 a \xc3\xa9 byte:0 byte:255 scan:59\n");
    text("hex-numbers.txt", "wait 0x10\nkey byte:0xFF scan:0X3b\nmouse 0x27F 0xC7 0x3\n");
    text("comments.txt", "# a comment\n\n   wait 0\r\nwait 18446744073709551615\n");
    text("bad-line.txt", "wait 10\nkey nothing-of-the-kind\n");
    text("bad-mouse.txt", "mouse 640 200 4\n");
    text("bad-dump-name.txt", "dump ../report\n");
    text("bad-command.txt", "wait 5\npress space\n");
    std::string scores(400, '0');
    scores.replace(0, 8, "10270000");
    text(
        "replay.txt",
        "tarvel2-replay 1\nmachine hundredths=74 equipment=0x0202\nscores " + scores +
            "\nset escape=menu\nset keys=mended\nwait 1\nmouse 320 100 0\nwait 600\nkey x\nkey n\nbegin\n"
            "wait 300\nkey scan:68\nset language=en\nwait 2\nend score=12600 level=100\n# the window was closed here\n");
    text("replay-no-scores.txt",
         "tarvel2-replay 1\nscores none\nmachine hundredths=0 equipment=0\nbegin\nend score=0 level=1\n");
    text("bad-replay-version.txt", "tarvel2-replay 2\n");
    text("bad-replay-late-header.txt", "tarvel2-replay 1\nwait 1\nscores none\n");
    text("script-setup.txt", "wait 300\nkey f10 scan:68\nset scale=3\nkey f10\n");
    text("bad-replay-setup.txt", "tarvel2-replay 1\nwait 300\nkey scan:68 f10\n");
    text("bad-replay-window-setting.txt", "tarvel2-replay 1\nset scale=3\n");
    text("bad-past-a-day.txt", "wait 86399999\nkey x\nwait 1\nwait 1\n");
    text("bad-replay-scores.txt", "tarvel2-replay 1\nscores 0011\n");
    text("bad-end.txt", "end score=-1 level=300\n");
}

void settings_seeds() {
    auto text = [](const std::string& name, const std::string& settings) {
        seed("settings", name, Bytes(settings.begin(), settings.end()));
    };
    text("every-name.ini",
         "# the port's settings\nescape = menu\nkeys = mended\npause_when_away = no\ngamepads = off\n"
         "fullscreen = yes\nscale = 16\nsquare_pixels = yes\n");
    text("crlf.ini", "escape = quit\r\n\r\n# comment\r\nscale = 2\r\n");
    text("no-final-newline.ini", "fullscreen = no\nscale = 3");
    text("last-wins.ini", "scale = 2\nscale = 5\nscale = 99\n  # scale = 1\n");
    text("bad-values.ini", "escape = back\nkeys = 1999\nscale = -1\nscale = 2x\nsquare_pixels =\n=\n");
    text("unknown-names.ini", "colour = blue\nEscape = menu\n[section]\nscale\t=\t4\n");
    Bytes garbage = {0x7F, 'E', 'L', 'F', 0, 1, '=', 0xFF, '\n', 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    seed("settings", "garbage.ini", garbage);
    text("comments-after-values.ini",
         "escape = menu   # back to the menu\nkeys = mended\t#all\r\nscale = 3#x\nfullscreen = # none\n"
         "square_pixels # = yes\n# gamepads = off\n");
    text("byte-order-mark.ini",
         "\xEF\xBB\xBF"
         "escape = menu\r\nscale = 2 # big\r\n\xEF\xBB\xBF"
         "keys = mended\n");
    text("byte-order-mark-alone.ini", "\xEF\xBB\xBF");
    text("many-problems.ini", "a\nb = \nescape = x\nkeys\nscale = 17\n");
    // Lines as --set and a script's set lines give them.
    text("assignments.ini", "scale=3\nescape=menu\npause_when_away=no\nsize=3\n=3\nscale=\nfullscreen=maybe\nkeys\n");
    // What is no file of text: a directory, a pipe, a file past the limit, no file yet, no home.
    const char* forms[][2] = {{"directory", "/"}, {"pipe", "|"}, {"too-long", "+"}, {"no-file", "?"}, {"no-home", "~"}};
    for (auto [name, form] : forms) text(std::string("form-") + name + ".ini", form);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    // Made absolute before InScratch changes the working directory, or a relative DIR would end up
    // inside the scratch directory.
    out = fs::absolute(argv[1]);
    fuzz::InScratch scratch;
    picture_seeds("pcx", 8192);
    picture_seeds("image", 4096);
    score_seeds();
    script_seeds();
    settings_seeds();
    return 0;
}
