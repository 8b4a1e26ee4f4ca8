// Says why a skin file cannot be used, in one line for the user.
#pragma once

#include <string>

// The skin file's host path, then what is wrong: it is missing, or the XML reader's first
// complaint about it, or that it lacks what a skin needs.
std::string SkinLoadProblem(const std::u16string& skinPath);
