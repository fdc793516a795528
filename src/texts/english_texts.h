// The game's texts in English. The game holds its texts in French, as in 1998; each one it
// shows passes through in_language(), which gives its English form from one table when the
// player chose English. A text without an English form shows in French.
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
// The English form of this French text; nullptr for one the table does not hold.
const char* english_form(const char* french);

// The text as the player reads it: the French itself, or its English form under `language = en`.
// A format stays a format with the same conversions.
__attribute__((format_arg(1))) const char* in_language(const char* french);

// Every French text the game has shown so far, in either language, each once, in order: what
// the tests hold against the table.
const std::vector<std::string>& texts_shown();
