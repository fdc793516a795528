// The pictures the benchmarks run on: the project's own data/, and two extremes of the
// run-length stream.
#pragma once

#include <filesystem>

namespace bench {

// The full-screen pictures, as the game names them.
constexpr const char* screen_pictures[] = {
    "data/korlogo.pcx", "data/present.pcx", "data/tarvel2.pcx",
    "data/menu.pcx",    "data/fond.pcx",    "data/highscor.pcx",
};

// Every pixel a step of its own (a byte, or two for colours 192 and over) and one colour
// in runs of 63: the slowest and the fastest stream a 320x200 picture can have.
constexpr char noise_picture[] = "noise.pcx";
constexpr char flat_picture[] = "flat.pcx";

// Copies the project's pictures into data/ of the current directory and writes the two
// extremes beside it.
void install_pictures(const std::filesystem::path& project_data);

}  // namespace bench
