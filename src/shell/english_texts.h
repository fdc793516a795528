// The game's texts in English. The game holds its texts in French, as in 1998; each one it
// shows passes through in_language(), which gives its English form from one table when the
// player chose English. A text without an English form shows in French and is noted.
#pragma once

#include <span>
#include <string>
#include <vector>

struct EnglishText {
    const char* french;
    const char* english;
};

// Every text that has an English form, French first, as the game holds it.
std::span<const EnglishText> english_texts();

// The text as the player reads it: the French itself, or its English form under `language = en`.
// A format stays a format with the same conversions.
__attribute__((format_arg(1))) const char* in_language(const char* french);

// The French texts asked for in English that have no English form, each once, in order.
const std::vector<std::string>& texts_without_english();
