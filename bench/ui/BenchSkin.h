// Skins for the benchmarks, written beside the program: a patterned background, one
// strip of button pictures, a grid of buttons and a few labels.
#pragma once

#include <string>

// Writes uitest/<name>/skin.xml and its images for a window of width x height with
// buttons 40 x 30 in a grid and labels below them; returns the skin's name for LoadSkin.
std::u16string WriteBenchSkin(const std::string& name, int width, int height, int buttons, int labels,
                              int fpsInterval);
// Host path of the program's folder.
std::string BenchProgramFolder();
