// tarvel2-artwork OUTDIR [--icons DIR] [--window-icon FILE]: paints the game's pictures into
// OUTDIR, the application icon into DIR and the window's icon as C data into FILE when asked.
// The same sources always give the same files.
#include <cstdio>
#include <filesystem>
#include <string>

#include "display/pcx_writer.h"
#include "pictures.h"

namespace {

struct Picture {
    const char* file;
    art::Canvas (*paint)();
};

constexpr Picture pictures[] = {
    {"korlogo.pcx", art::paint_maker_logo},   {"present.pcx", art::paint_presents},
    {"tarvel2.pcx", art::paint_title_screen}, {"menu.pcx", art::paint_menu},
    {"fond.pcx", art::paint_play_field},      {"fruits.pcx", art::paint_fruit_sheet},
    {"autres.pcx", art::paint_panel_sheet},   {"highscor.pcx", art::paint_high_scores},
};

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
            if (++i >= argc) return usage();
            icon_dir = argv[i];
        } else if (argument == "--window-icon") {
            if (++i >= argc) return usage();
            window_icon = argv[i];
        } else if (out_dir.empty() && !argument.starts_with("-")) {
            out_dir = argument;
        } else {
            return usage();
        }
    }
    if (out_dir.empty()) return usage();

    std::error_code error;
    std::filesystem::create_directories(out_dir, error);
    const std::vector<uint8_t> palette = art::palette_8bit();
    for (const Picture& picture : pictures) {
        art::Canvas canvas = picture.paint();
        PcxPicture pcx{canvas.width, canvas.height, canvas.pixels, palette};
        std::string path = (std::filesystem::path(out_dir) / picture.file).string();
        if (!pcx_write(path, pcx)) {
            std::fprintf(stderr, "tarvel2-artwork: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!icon_dir.empty()) {
        std::filesystem::create_directories(icon_dir, error);
        if (!art::write_icons(icon_dir)) {
            std::fprintf(stderr, "tarvel2-artwork: cannot write the icons into %s\n", icon_dir.c_str());
            return 1;
        }
    }
    if (!window_icon.empty() && !art::write_window_icon(window_icon)) {
        std::fprintf(stderr, "tarvel2-artwork: cannot write the window's icon %s\n", window_icon.c_str());
        return 1;
    }
    return 0;
}
