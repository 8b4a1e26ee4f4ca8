// The file list through the real application, on real folders: filling from a folder,
// finding and walking entries, taps against drags, scrolling, and the selected row's
// frame read back from the pixels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "tests/controls/ControlSkin.h"

namespace {

// The list: 200 x 200 at (10, 20); text area 190 wide, thumb column 8 wide at the right.
constexpr int kLeft = 10;
constexpr int kTop = 20;

// The files the platform lists in folder, in its order (the list keeps that order).
std::vector<std::u16string> Enumerate(const std::u16string& folder) {
    std::vector<std::u16string> names;
    FindData data;
    FindHandle find = FindFirstFileW(JoinPath(folder, u"*.*").c_str(), &data);
    if (!find) return names;
    do {
        if (!(data.attributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.fileName);
    } while (FindNextFileW(find.get(), &data));
    return names;
}

// Every entry's path, read through MoveTo and GetCurrentPath.
std::vector<std::u16string> Paths(IList* list) {
    std::vector<std::u16string> paths;
    for (int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->MoveTo(i), 1);
        paths.push_back(list->GetCurrentPath());
    }
    return paths;
}

// A font size whose rows are rowHeight pixels high (line height + 2); 0 when none is.
int FontSizeForRows(int rowHeight) {
    for (int points = 1; points <= 40; ++points) {
        if (MeasureLineHeight(points) + 2 == rowHeight) return points;
    }
    return 0;
}

class ListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pitch_ = MeasureLineHeight(12) + 4;
        longPoints_ = FontSizeForRows(13);
        skin_ = new ControlSkin("list",
                                "<List Name=\"Files\" Rect=\"10,20,210,220\" ScrollThumb=\"2,0,100,8,116\" "
                                "ColorText=\"#FFFF00\" ColorHilight=\"#00FFFF\" FontSize=\"12\"/>\n"
                                "<List Name=\"Giant\" Rect=\"215,150,315,230\" FontSize=\"1000\"/>\n" +
                                    std::string() +
                                    // 195 pixels high with rows of 13: 13 rows 15 apart.
                                    "<List Name=\"Long\" Rect=\"215,10,315,205\" FontSize=\"" +
                                    std::to_string(longPoints_) + "\" ColorHilight=\"#00FFFF\"/>\n" +
                                    // Five and a half rows high: the sixth row is cut off at the bottom.
                                    "<List Name=\"Partial\" Rect=\"215,10,315," +
                                    std::to_string(10 + 5 * pitch_ + pitch_ / 2) + "\" FontSize=\"12\"/>\n");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        ASSERT_GT(pitch_, 4);
        skin_->Log(&log_);
        list_ = skin_->Find<IList>(u"Files");
        list_->SetSelectHandler(&EventLog::Select);
        list_->SetActivateHandler(&EventLog::Activate);
    }
    // Files named name0 ... in a fresh folder, loaded into the list.
    void Fill(ScratchFolder& folder, int count, IList* list) {
        for (int i = 0; i < count; ++i) folder.File("track" + std::to_string(i) + ".mp3");
        list->LoadFolder(folder.system.c_str(), nullptr);
        ASSERT_EQ(list->GetCount(), count);
        paths_ = Paths(list);
    }
    void Tap(int y, int release = 0) {
        ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, y);
        ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, y + release);
    }
    // Rows of the frame outline (white) on the list's left edge; {-1, -1} when none.
    std::pair<int, int> Outline(int left, int top, int bottom) {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y) {
            if (skin_->At(left, y) == skin::kWhite) {
                if (first < 0) first = y - top;
                last = y - top;
            }
        }
        return {first, last};
    }

    static ControlSkin* skin_;
    static int pitch_;
    static int longPoints_;
    EventLog log_;
    IList* list_ = nullptr;
    std::vector<std::u16string> paths_;
};
ControlSkin* ListTest::skin_ = nullptr;
int ListTest::pitch_ = 0;
int ListTest::longPoints_ = 0;

TEST_F(ListTest, LoadFolderKeepsFilesWithTheExtensionsInFolderOrder) {
    ScratchFolder folder("list_extensions");
    for (const char* name : {"Song.MP3", "b.wma", "notes.txt", "README", ".mp3", "c.Wma.bak"})
        folder.File(name);
    folder.Folder("dir.mp3");
    const char16_t* extensions[] = {u"mp3", u"wma", nullptr};

    std::vector<std::u16string> expected;
    for (const std::u16string& name : Enumerate(folder.system)) {
        const std::u16string extension = ExtensionOf(name);
        if (WideCompareNoCase(extension, u"mp3") == 0 || WideCompareNoCase(extension, u"wma") == 0) {
            expected.push_back(folder.system + u"\\" + name);
        }
    }
    ASSERT_EQ(expected.size(), 3u);  // Song.MP3, b.wma, .mp3
    list_->LoadFolder(folder.system.c_str(), extensions);
    EXPECT_EQ(Paths(list_), expected);
    EXPECT_EQ(list_->GetSelectedPath(), nullptr);

    // Without extensions every file is listed, never a folder; a trailing backslash is not
    // doubled.
    const std::u16string trailing = folder.system + u"\\";
    list_->LoadFolder(trailing.c_str(), nullptr);
    std::vector<std::u16string> all;
    for (const std::u16string& name : Enumerate(folder.system)) all.push_back(folder.system + u"\\" + name);
    EXPECT_EQ(Paths(list_), all);
    EXPECT_EQ(list_->GetCount(), 6);
}

TEST_F(ListTest, FoldersThatCannotBeListedLeaveTheListEmpty) {
    ScratchFolder folder("list_unreadable");
    folder.File("a.mp3");
    folder.File("locked/b.mp3");
    std::filesystem::permissions(folder.host + "/locked", std::filesystem::perms::none);
    const bool root = geteuid() == 0;  // root reads any folder
    for (const std::u16string& path :
         {folder.system + u"\\missing", folder.system + u"\\a.mp3", folder.system + u"\\locked"}) {
        list_->LoadFolder(folder.system.c_str(), nullptr);
        ASSERT_EQ(list_->GetCount(), 1);
        list_->LoadFolder(path.c_str(), nullptr);
        if (root && path.ends_with(u"locked")) continue;
        EXPECT_EQ(list_->GetCount(), 0);
        EXPECT_EQ(list_->MoveFirst(), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(list_->GetCurrentPath()), "");
        EXPECT_TRUE(skin_->DrawFrame(list_, {kLeft, kTop, 210, 220}));
    }
}

TEST_F(ListTest, CurrentEntryIsFoundWithoutRegardToCaseAndWalked) {
    ScratchFolder folder("list_walk");
    Fill(folder, 3, list_);
    std::u16string shouted = paths_[1];
    for (char16_t& c : shouted) c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    EXPECT_EQ(list_->SetCurrentPath(shouted.c_str()), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[1]);  // the stored case
    EXPECT_EQ(list_->SetCurrentPath(u"\\elsewhere\\track1.mp3"), 0);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), u"");
    EXPECT_EQ(list_->SetCurrentPath(nullptr), 0);

    // With no current entry, Next and Prev have nowhere to start.
    EXPECT_EQ(list_->MoveNext(), 0);
    EXPECT_EQ(list_->MovePrev(), 0);
    EXPECT_EQ(list_->MoveFirst(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[0]);
    EXPECT_EQ(list_->MovePrev(), 0);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[0]);
    EXPECT_EQ(list_->MoveNext(), 1);
    EXPECT_EQ(list_->MoveNext(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[2]);
    EXPECT_EQ(list_->MoveNext(), 0);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[2]);
    EXPECT_EQ(list_->MovePrev(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[1]);
    EXPECT_EQ(list_->MoveLast(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[2]);
    for (int bad : {-1, 3, 1 << 30}) EXPECT_EQ(list_->MoveTo(bad), 0);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), paths_[2]);

    // The current entry's row is drawn in the highlight colour, the others in the text colour.
    ASSERT_TRUE(skin_->DrawFrame(list_, {kLeft, kTop, 210, 220}));
    auto rowHas = [&](int row, uint16_t color) {
        for (int y = kTop + row * pitch_; y < kTop + (row + 1) * pitch_; ++y) {
            for (int x = kLeft; x < kLeft + 190; ++x) {
                if (skin_->At(x, y) == color) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(rowHas(2, Rgb565(0, 255, 255)));
    EXPECT_FALSE(rowHas(2, Rgb565(255, 255, 0)));
    EXPECT_TRUE(rowHas(0, Rgb565(255, 255, 0)));
    EXPECT_FALSE(rowHas(0, Rgb565(0, 255, 255)));
    EXPECT_EQ(skin_->At(kLeft + 195, kTop + 4), skin::kListThumb);  // no scrolling: at the top
}

// On a case-sensitive file system two names may differ only in letter case: the exact
// name wins over the look-alike, and walking the list reaches both.
TEST_F(ListTest, NamesDifferingOnlyInCaseAreEachFoundAndWalked) {
    ScratchFolder folder("list_twins");
    for (const char* name : {"x.mp3", "X.mp3", "y.mp3"}) folder.File(name);
    list_->LoadFolder(folder.system.c_str(), nullptr);
    ASSERT_EQ(list_->GetCount(), 3);
    const std::u16string base = folder.system + u"\\";
    std::vector<std::u16string> names;
    for (const std::u16string& name : Enumerate(folder.system)) names.push_back(base + name);
    ASSERT_EQ(names, (std::vector<std::u16string>{base + u"X.mp3", base + u"x.mp3", base + u"y.mp3"}));

    struct Case {
        const char16_t* asked;
        const char16_t* current;  // the entry made current
    } cases[] = {
        {u"x.mp3", u"x.mp3"},
        {u"X.mp3", u"X.mp3"},
        {u"Y.MP3", u"y.mp3"},
        {u"y.mp3", u"y.mp3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list_->SetCurrentPath((base + c.asked).c_str()), 1);
        EXPECT_EQ(std::u16string(list_->GetCurrentPath()), base + c.current);
    }
    // From x.mp3 (found by its path, as the player marks the playing file) on to y.mp3.
    ASSERT_EQ(list_->SetCurrentPath((base + u"x.mp3").c_str()), 1);
    ASSERT_EQ(list_->MoveNext(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), base + u"y.mp3");
    EXPECT_EQ(list_->MovePrev(), 1);
    EXPECT_EQ(list_->MovePrev(), 1);
    EXPECT_EQ(std::u16string(list_->GetCurrentPath()), base + u"X.mp3");
    EXPECT_EQ(list_->MovePrev(), 0);
}

TEST_F(ListTest, TapsSelectTheRowUnderThePointerAndWobblesDoNot) {
    ScratchFolder folder("list_taps");
    Fill(folder, 30, list_);
    struct Case {
        int y;         // press, window coordinates
        int release;   // vertical movement until the release
        int selected;  // expected selection afterwards (-1: none yet)
        bool handler;
    } cases[] = {
        {kTop + 2 * pitch_ + 1, 0, 2, true},   // the row drawn under the pointer
        {kTop + 2 * pitch_ + 3, 0, 2, false},  // the same row again: no handler
        {kTop + 5, 4, 0, true},                // 4 pixels is still a tap
        {kTop + 3 * pitch_ + 1, 5, 0, false},  // 5 pixels is not
        {kTop + 3 * pitch_ + 6, -5, 0, false},
        {kTop + 3 * pitch_ + 6, -4, 3, true},
        {kTop, 0, 0, true},  // the top edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        log_.events.clear();
        Tap(c.y, c.release);
        ASSERT_NE(list_->GetSelectedPath(), nullptr);
        EXPECT_EQ(std::u16string(list_->GetSelectedPath()), paths_[c.selected]);
        EXPECT_EQ(log_.Count("select"), c.handler ? 1 : 0);
    }
    // A double tap: the first tap selected, the double click asks the host to act.
    EXPECT_EQ(ControlSkin::Mouse(list_, WM_LBUTTONDBLCLK, 100, kTop + 1), 0);
    EXPECT_EQ(log_.Count("activate"), 1);

    list_->SetEnabled(0);
    EXPECT_EQ(ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, kTop + 1), 0);
    list_->SetEnabled(1);
}

TEST_F(ListTest, DragScrollsOneEntryPerSeventeenPixels) {
    ScratchFolder folder("list_drag");
    Fill(folder, 40, list_);
    auto topEntry = [&]() {
        // The entry a tap on the first row selects is the one shown at the top.
        Tap(kTop + 1);
        const char16_t* path = list_->GetSelectedPath();
        for (size_t i = 0; i < paths_.size(); ++i) {
            if (path && paths_[i] == path) return int(i);
        }
        return -1;
    };
    ASSERT_EQ(topEntry(), 0);
    log_.events.clear();
    ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, 200);
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 183);  // 17: not yet
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 160);  // 40 up: two entries, 6 pixels left over
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 155);  // 11 since the last step
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 148);  // 18: one more
    ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, 148);
    EXPECT_TRUE(log_.events.empty());  // a drag selects nothing
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    EXPECT_EQ(topEntry(), 3);

    ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, 100);
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 118);  // downwards: back one
    ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, 118);
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    EXPECT_EQ(topEntry(), 2);

    // The thumb has left the top of its column.
    ASSERT_TRUE(skin_->DrawFrame(list_, {kLeft, kTop, 210, 220}));
    EXPECT_NE(skin_->At(kLeft + 195, kTop + 1), skin::kListThumb);

    // Far beyond either end, the list stops at its first and last pages.
    ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, 60000);
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 0);
    ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, 0);
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    const int rowsPerPage = list_->ScrollToCurrent();
    EXPECT_EQ(rowsPerPage, 200 / pitch_);
    EXPECT_EQ(topEntry(), 40 - rowsPerPage + 1);
    ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, 0);
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 60000);
    ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, 60000);
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    EXPECT_EQ(topEntry(), 0);

    // With fewer entries than rows there is nothing to scroll.
    ScratchFolder few("list_few");
    Fill(few, 3, list_);
    ControlSkin::Mouse(list_, WM_LBUTTONDOWN, 100, 200);
    ControlSkin::Mouse(list_, WM_MOUSEMOVE, 100, 30);
    ControlSkin::Mouse(list_, WM_LBUTTONUP, 100, 30);
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    EXPECT_EQ(topEntry(), 0);
    EXPECT_EQ(skin_->At(kLeft + 195, kTop + 1), skin::kListThumb);
    // A tap below the last row selects no entry.
    Tap(kTop + 5 * pitch_ + 1);
    EXPECT_EQ(list_->GetSelectedPath(), nullptr);
}

TEST_F(ListTest, ScrollToCurrentBringsTheCurrentEntryIntoView) {
    ScratchFolder folder("list_scroll");
    Fill(folder, 40, list_);
    const int rows = 200 / pitch_;
    list_->MoveTo(30);
    EXPECT_EQ(list_->ScrollToCurrent(), rows);
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    Tap(kTop + 1);
    EXPECT_EQ(std::u16string(list_->GetSelectedPath()), paths_[30 - rows + 1]);
    list_->MoveTo(5);
    list_->ScrollToCurrent();
    skin_->DrawFrame(list_, {kLeft, kTop, 210, 220});
    Tap(kTop + 1);
    EXPECT_EQ(std::u16string(list_->GetSelectedPath()), paths_[5]);
}

TEST_F(ListTest, SelectingTheCutOffBottomRowScrollsItInOneRowPerFrame) {
    auto* partial = skin_->Find<IList>(u"Partial");
    ScratchFolder folder("list_scroll_in");
    Fill(folder, 30, partial);
    const int height = 5 * pitch_ + pitch_ / 2;
    const RECT area{215, 10, 315, 10 + height};
    skin_->DrawFrame(partial, area);
    ControlSkin::Mouse(partial, WM_LBUTTONDOWN, 250, 10 + 5 * pitch_ + 1);
    ControlSkin::Mouse(partial, WM_LBUTTONUP, 250, 10 + 5 * pitch_ + 1);
    ASSERT_EQ(std::u16string(partial->GetSelectedPath()), paths_[5]);
    // The frame around the row is cut at the bottom: the list scrolls one row ...
    ASSERT_TRUE(skin_->DrawFrame(partial, area));
    EXPECT_EQ(Outline(215, 10, 10 + height), std::make_pair(5 * pitch_, height - 1));
    // ... and on the next frame the whole frame is inside the text area.
    ASSERT_TRUE(skin_->DrawFrame(partial, area));
    EXPECT_EQ(Outline(215, 10, 10 + height), std::make_pair(4 * pitch_, 5 * pitch_ - 1));
    EXPECT_FALSE(skin_->DrawFrame(partial, area));
    ControlSkin::Mouse(partial, WM_LBUTTONDOWN, 250, 11);
    ControlSkin::Mouse(partial, WM_LBUTTONUP, 250, 11);
    EXPECT_EQ(std::u16string(partial->GetSelectedPath()), paths_[1]);
}

// Rows stand rh + 2 apart, so a page holds h / (rh + 2) of them: the last entry can be
// brought wholly into view, by dragging to the end and by ScrollToCurrent.
TEST_F(ListTest, LastEntryOfALongListCanBeShown) {
    ASSERT_GT(longPoints_, 0) << "no font size gives rows of 13 pixels";
    auto* list = skin_->Find<IList>(u"Long");
    ScratchFolder folder("list_long");
    Fill(folder, 300, list);
    const RECT area{215, 10, 315, 205};
    constexpr int kPitch = 15;
    // The row at which entry 299 is shown wholly inside the list, found by tapping every
    // such row; -1 when it is not among them.
    auto lastEntryRow = [&]() {
        int row = -1;
        for (int i = 0; (i + 1) * kPitch <= 195; ++i) {
            ControlSkin::Mouse(list, WM_LBUTTONDOWN, 250, 10 + i * kPitch + 1);
            ControlSkin::Mouse(list, WM_LBUTTONUP, 250, 10 + i * kPitch + 1);
            const char16_t* path = list->GetSelectedPath();
            if (path && paths_[299] == path) row = i;
        }
        return row;
    };

    ControlSkin::Mouse(list, WM_LBUTTONDOWN, 250, 200);
    ControlSkin::Mouse(list, WM_MOUSEMOVE, 250, -60000);
    ControlSkin::Mouse(list, WM_LBUTTONUP, 250, -60000);
    skin_->DrawFrame(list, area);
    EXPECT_GE(lastEntryRow(), 0);

    ControlSkin::Mouse(list, WM_LBUTTONDOWN, 250, 0);  // back to the top
    ControlSkin::Mouse(list, WM_MOUSEMOVE, 250, 60000);
    ControlSkin::Mouse(list, WM_LBUTTONUP, 250, 60000);
    skin_->DrawFrame(list, area);
    ASSERT_EQ(list->MoveLast(), 1);
    EXPECT_EQ(list->ScrollToCurrent(), 13);
    ASSERT_TRUE(skin_->DrawFrame(list, area));
    const int row = lastEntryRow();
    ASSERT_GE(row, 0);
    // Drawn there in the highlight colour, as the current entry (once another row is
    // selected, since the selected row is drawn white).
    ControlSkin::Mouse(list, WM_LBUTTONDOWN, 250, 11);
    ControlSkin::Mouse(list, WM_LBUTTONUP, 250, 11);
    ASSERT_TRUE(skin_->DrawFrame(list, area));
    bool highlighted = false;
    for (int y = 10 + row * kPitch; y < 10 + (row + 1) * kPitch; ++y) {
        for (int x = 215; x < 300; ++x) highlighted = highlighted || skin_->At(x, y) == Rgb565(0, 255, 255);
    }
    EXPECT_TRUE(highlighted);
}

TEST_F(ListTest, AbsurdFontSizeLeavesNoRowsPerPage) {
    auto* giant = skin_->Find<IList>(u"Giant");
    ScratchFolder folder("list_giant");
    for (int i = 0; i < 5; ++i) folder.File("g" + std::to_string(i));
    giant->LoadFolder(folder.system.c_str(), nullptr);
    giant->MoveTo(3);
    EXPECT_EQ(giant->ScrollToCurrent(), 0);
    ControlSkin::Mouse(giant, WM_LBUTTONDOWN, 250, 160);
    ControlSkin::Mouse(giant, WM_LBUTTONUP, 250, 160);
    int frames = 0;
    while (skin_->DrawFrame(giant, {215, 150, 315, 230}) && frames < 100) ++frames;
    EXPECT_LT(frames, 100);
}

TEST_F(ListTest, TenThousandFilesAndEveryKindOfName) {
    ScratchFolder folder("list_huge");
    Fill(folder, 10000, list_);
    EXPECT_EQ(list_->MoveLast(), 1);
    list_->ScrollToCurrent();
    ASSERT_TRUE(skin_->DrawFrame(list_, {kLeft, kTop, 210, 220}));
    Tap(kTop + 1);
    const int rows = 200 / pitch_;
    EXPECT_EQ(std::u16string(list_->GetSelectedPath()), paths_[10000 - rows]);
    EXPECT_EQ(list_->SetCurrentPath(paths_[9999].c_str()), 1);
    EXPECT_EQ(list_->MoveNext(), 0);

    ScratchFolder names("list_unicode");
    const std::vector<std::string> good = {
        "中文歌曲.mp3",        "emoji😀🎵.mp3",        "e\u0301cole.mp3", "עברית.mp3",
        "zero\u200bwidth.mp3", "tab\tand space.mp3", "Ünïcödé.MP3",     std::string(200, 'x') + ".mp3",
        "\ufeffbom.mp3",
    };
    for (const std::string& name : good) names.File(name);
    // Not representable inside the system: not UTF-8, or holding a backslash.
    std::ofstream(names.host + "/bad\xff\xfe.mp3") << "x";
    std::ofstream(names.host + "/back\\slash.mp3") << "x";
    const char16_t* mp3[] = {u"mp3", nullptr};
    list_->LoadFolder(names.system.c_str(), mp3);
    ASSERT_EQ(list_->GetCount(), int(good.size()));
    for (const std::u16string& path : Paths(list_)) {
        EXPECT_TRUE(std::filesystem::exists(HostPathOf(path))) << Utf16ToUtf8(path);
    }
    for (int i = 0; i < int(good.size()); ++i) {
        list_->MoveTo(i);
        ASSERT_TRUE(skin_->DrawFrame(list_, {kLeft, kTop, 210, 220}));
    }
}

}  // namespace
