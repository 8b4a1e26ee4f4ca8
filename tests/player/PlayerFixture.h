// Shared set-up of the end-to-end tests: the default skin's layout, a temporary folder,
// script helpers that tap the controls where the skin puts them.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/PlayerHarness.h"
#include "tests/support/SkinPictures.h"

namespace e2e {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the skin of that folder (skin.xml and its pictures) for the helpers below.
    bool UseSkin(const std::string& folder);

    // Centre of a control.
    int CX(const std::string& name) const;
    int CY(const std::string& name) const;
    // The y of row k of the tree or the file list (rows are rh + 2 pixels apart).
    int RowY(const std::string& name, int k) const;
    // An x inside a slider's bar that the slider maps to pos (range min..max).
    int SliderX(const std::string& name, int pos, int min, int max) const;
    // The x of toolbar button i of "PlayMode".
    int ModeX(int mode) const;

    // Script lines.
    static std::string Tap(int x, int y) {
        return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static std::string DblTap(int x, int y) {
        return "dbltap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static std::string Wait(int ms) { return "wait " + std::to_string(ms) + "\n"; }
    std::string Shot(const std::string& name) const { return "shot " + Out(name) + "\n"; }
    std::string TapControl(const std::string& name) const { return Tap(CX(name), CY(name)); }
    std::string Out(const std::string& name) const { return dir_ + "/" + name; }

    // Script lines that open the first folder below the tree's root and play its first file,
    // then let it play for ms.
    std::string PlayFirstFile(int ms) const {
        return Wait(700) + Tap(CX("Directory"), RowY("Directory", 1)) + Wait(400) +
               DblTap(CX("File"), RowY("File", 0)) + Wait(ms);
    }
    // Runs the player, which must end by itself without a word on stderr; what it played.
    Wav Played(const RunOptions& options) const;

    // A screenshot taken by the script.
    Image Screen(const std::string& name) const;
    RunOptions Options(const std::string& card, const std::string& script, int speed = 1) const;

    // The screenshots hidden1.png and hidden2.png, taken while the window was minimized and a
    // track played, show the same time; back.png, taken once the window came back, a later one.
    void ExpectTimeFrozenWhileHiddenThenBack() const;

    // The pixels of a label drawn in its colour match the text.
    int LabelTextMismatch(const Image& screen, const std::string& label, const std::u16string& text) const;

    Skin skin_;
    std::string dir_;
    int rowPitch_ = 0;
};

}  // namespace e2e
