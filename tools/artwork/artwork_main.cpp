// tarvel2-artwork OUTDIR [--icons DIR] [--window-icon FILE]: paints the game's pictures into
// OUTDIR and the English ones of those that hold words into OUTDIR/en, the application icon into DIR and the window's icon as C data into FILE when asked.
// The same sources always give the same files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/pcx_writer.h"
#include "pictures.h"

namespace {

// The painter is a plain function pointer, which a lambda without captures also converts to; that
// is how painters that take no language fit the table. With has_words false the picture is painted
// once, into OUTDIR only.
struct Picture {
    const char* file;
    art::Canvas (*paint)(art::Language);
    bool has_words;
};

// The file name serves both directories, so an English picture in OUTDIR/en has the same name as
// its French one in OUTDIR.
constexpr Picture pictures[] = {
    {"korlogo.pcx", art::paint_maker_logo, true},
    {"present.pcx", art::paint_presents, true},
    {"tarvel2.pcx", [](art::Language) { return art::paint_title_screen(); }, false},
    {"menu.pcx", art::paint_menu, true},
    {"fond.pcx", art::paint_play_field, true},
    {"fruits.pcx", [](art::Language) { return art::paint_fruit_sheet(); }, false},
    {"autres.pcx", art::paint_panel_sheet, true},
    {"highscor.pcx", art::paint_high_scores, true},
};

// Reports a failed write itself, so main only has to turn false into exit code 1.
bool write_picture(const art::Canvas& canvas, const std::vector<uint8_t>& palette, const std::filesystem::path& path) {
    PcxPicture pcx{canvas.width, canvas.height, canvas.pixels, palette};
    if (pcx_write(path.string(), pcx)) return true;
    std::fprintf(stderr, "tarvel2-artwork: cannot write %s\n", path.string().c_str());
    return false;
}

// Returns the exit code 2, so main can end with "return usage()"; a failed write ends with 1
// instead.
int usage() {
    std::fputs("usage: tarvel2-artwork OUTDIR [--icons DIR] [--window-icon FILE]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_dir, icon_dir, window_icon;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--icons") {
            // The option's value is the next argument, taken as it stands even if it starts with a
            // dash. An option at the very end has no value and gives the usage text.
            if (++i >= argc) return usage();
            icon_dir = argv[i];
        } else if (argument == "--window-icon") {
            if (++i >= argc) return usage();
            window_icon = argv[i];
        } else if (out_dir.empty() && !argument.starts_with("-")) {
            // Only the first argument without a dash lands here. A second one finds out_dir filled
            // and falls through to usage, as does an unknown option.
            out_dir = argument;
        } else {
            return usage();
        }
    }
    if (out_dir.empty()) return usage();

    std::error_code error;
    const std::filesystem::path english_dir = std::filesystem::path(out_dir) / "en";
    // Creating OUTDIR/en creates OUTDIR as well. The error code form does not throw and the code
    // is not looked at: the writes below decide the exit code.
    std::filesystem::create_directories(english_dir, error);
    const std::vector<uint8_t> palette = art::palette_8bit();
    // The first failure ends the run, and pictures already written stay on disk.
    for (const Picture& picture : pictures) {
        if (!write_picture(picture.paint(art::Language::french), palette, std::filesystem::path(out_dir) / picture.file))
            return 1;
        if (picture.has_words &&
            !write_picture(picture.paint(art::Language::english), palette, english_dir / picture.file))
            return 1;
    }
    if (!icon_dir.empty()) {
        std::filesystem::create_directories(icon_dir, error);
        if (!art::write_icons(icon_dir)) {
            std::fprintf(stderr, "tarvel2-artwork: cannot write the icons into %s\n", icon_dir.c_str());
            return 1;
        }
    }
    // Unlike the icon directory, the directory of this file is not created here.
    if (!window_icon.empty() && !art::write_window_icon(window_icon)) {
        std::fprintf(stderr, "tarvel2-artwork: cannot write the window's icon %s\n", window_icon.c_str());
        return 1;
    }
    return 0;
}
