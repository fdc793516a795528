// What the fuzzers share: a scratch directory as the current directory, a fresh headless
// machine for every input, the input written under the name the game reads, and a plain
// reading of the pixel stream to check the game's decoders against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The scratch directory (made once a process, with data/ in it, removed when the process
// ends) is the current directory while this lives. libFuzzer reads its corpus by relative
// names between the inputs, so the game's directory must not stay current. A crash report
// written during an input lands in the scratch directory unless -artifact_prefix is absolute.
class InScratch {
public:
    InScratch();
    ~InScratch();
    InScratch(const InScratch&) = delete;
    InScratch& operator=(const InScratch&) = delete;

private:
    int previous_;
};

// The machine and every global of the game as at the start of a run.
void fresh_machine();

void write_file(const std::string& name, const uint8_t* data, size_t size);
void write_file(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> read_file(const std::string& name);

// A small picture of one colour, as the game accepts it: quick to draw for every input.
std::vector<uint8_t> plain_picture(uint8_t colour);

// The size fields at bytes 12 and 14; a field the file is too short to hold keeps its value.
void picture_size(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height);

// Plain readings of the run-length stream from byte 128, kept out of the coverage
// instrumentation so that checking an input costs little beside running it.
// The surface after drawing the file at (x, y) onto a surface of colour 0, pixels off it dropped.
std::vector<uint8_t> reference_surface(const uint8_t* data, size_t size, int32_t x, int32_t y);
// The top-left columns x rows pixels of the picture, row by row; those the file ends
// before, or that lie outside the picture, are 0.
std::vector<uint8_t> reference_area(const uint8_t* data, size_t size, int32_t columns, int32_t rows);

// Says what went wrong and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fault(const std::string& what);

}  // namespace fuzz
