// The words of the start-up banner and the credits screen.
#pragma once

namespace credits {

constexpr char banner[] = "Tarvel 2 - Atelier du Verger, 1998";
// Fills columns 56 to 80 of the title bar: exactly 25 characters.
constexpr char maker_line[] = " Atelier du Verger, 1998 ";
static_assert(sizeof(maker_line) - 1 == 25);
constexpr char programming[] = "Tarvel 2 team";
constexpr char graphics[] = "Tarvel 2 team";
constexpr char freeware[] = "Ce jeu est gratuit : copiez-le et offrez-le librement a vos amis !";
constexpr char email[] = "contact@tarvel2.example";
constexpr char web[] = "https://tarvel2.example/";

}  // namespace credits
