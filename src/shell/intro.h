// The three full-screen pictures shown before the menu.
#pragma once

void intro_slideshow();
