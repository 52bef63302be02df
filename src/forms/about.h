// The "О программе" box: version, release date and the methods used.
#pragma once

#include <string>

#include "forms/startup.h"

namespace veltor {

// "Справка → О программе": the version and release date, the methods of the property calculations
// and the libraries the program uses with their licences.
std::string AboutText(const BuildVersion& version);

}  // namespace veltor
