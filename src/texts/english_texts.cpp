#include "texts/english_texts.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "texts/credits.h"

namespace {

// Each English text takes the French one's place: on the text screen, a line whose end another
// text follows (an "Ok", a progress bar at a fixed column) is no longer than the French; in the
// picture's dialog, a line stays within its box (x from 90 to 259, 6 pixels a character).
constexpr EnglishText table[] = {
    // The start-up report.
    {"Initialisation des variables et des constantes : ", "Setting up the variables and constants : "},
    {"Initialisation du g\x82nerateur de nombre aleatoire : ", "Setting up the random number generator : "},
    {"Chargement des Highscores : ", "Loading the high scores : "},
    // Padded to the French's 26 characters: the bar's first mark is drawn at column 28.
    {"Chargement des Textures : %c"
     "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0%c",
     "Loading all the textures: %c"
     "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0%c"},
    // The score file, during the report.
    {"Fichier introuvable !\r\n", "File not found!\r\n"},
    {"Creation d'un nouveau fichier des highscores: ", "Creating a new high score file: "},
    // The credits.
    {"Programmation: ", "Programming: "},
    {"Graphisme: ", "Graphics: "},
    {credits::freeware, "This game is free: copy it and give it away to all your friends!"},
    {"Si vous souhaitez nous contacter, vous pouvez envoyer un petit\r\n",
     "If you would like to get in touch, you can send us a short\r\n"},
    {"email (ou un grand :))) a l'adresse suivante : ", "email (or a long one :))) to this address: "},
    {"Toutes les mises \x85 jours et les nouveaux programmes sont \r\n",
     "Every update and all our new programs are \r\n"},
    {"disponible sur notre site web: ", "available on our web site: "},
    // The name entry, in the pixel font.
    {"Felicitation, vous etes\r\n", "Congratulations, you are\r\n"},
    // "number 10 with a score of: " ends at x 252, within the box.
    {"%d avec un score de: \r\n", "number %d with a score of: \r\n"},
    {"Entrer votre nom:\r\n", "Enter your name:\r\n"},
    // A picture that cannot be shown.
    {"Impossible d'ouvrir le fichier %s \r\n", "Cannot open the file %s \r\n"},
    {"%s n'est pas une PCX.\r\n", "%s is not a PCX picture.\r\n"},
};

std::vector<std::string> shown;

}  // namespace

std::span<const EnglishText> english_texts() { return table; }

const char* english_form(const char* french) {
    for (const EnglishText& text : table)
        if (std::strcmp(text.french, french) == 0) return text.english;
    return nullptr;
}

const char* in_language(const char* french) {
    if (std::find(shown.begin(), shown.end(), french) == shown.end()) shown.emplace_back(french);
    const char* english = platform::in_english() ? english_form(french) : nullptr;
    return english ? english : french;
}

const std::vector<std::string>& texts_shown() { return shown; }
