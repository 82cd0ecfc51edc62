#pragma once
// What the game is made with, as the credits panel lists it: the project
// itself, the libraries it is built on and the fonts it draws its text with,
// each with its home page.
#include <vector>

#include "game/menus/Category.h"

namespace content::menus {
const std::vector<Category>& CreditCategories();
}
