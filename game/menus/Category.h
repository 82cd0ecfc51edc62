#pragma once
// A heading of the credits and the entries under it, in display order.
#include <string>
#include <vector>

#include "game/menus/Person.h"

struct Category {
  std::string name;
  std::vector<Person> people;
};
