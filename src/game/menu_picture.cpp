#include "game/menu_picture.h"

#include "display/pcx.h"
#include "display/video.h"
#include "input/mouse.h"

void draw_menu() {
    mouse_reset();
    clear_screen(0);
    pcx_open("data/menu.pcx", 1);
    pcx_load_palette();
    pcx_draw(0, 0);
    mouse_show();
    pcx_close();
}
