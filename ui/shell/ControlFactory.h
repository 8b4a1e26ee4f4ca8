// Maps the skin's control element names to control classes.
#pragma once

#include <memory>
#include <string_view>

#include "Lattice2.h"

class CApplication;

// A new control for the element the document is on, loaded from it; null when the
// element's name is not a control element (names are matched exactly, case included).
std::unique_ptr<CControl> CreateControlForElement(std::u16string_view elementName, CApplication* app);
