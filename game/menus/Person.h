#pragma once
// One entry of the credits: a name (rich text allowed) and the link its button opens.
#include <string>

struct Person {
  std::string name;
  std::string url;
};
