// The folder tree through the real application, on real folders: pre-order rows with the
// root entry, indentation read from the pixels, empty and unreadable roots, symbolic links
// to folders and into their own ancestors, and the bound on the tree's size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/files/Paths.h"
#include "platform/text/Text.h"
#include "tests/controls/ControlSkin.h"

namespace {

constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr uint16_t kYellow = Rgb565(255, 255, 0);

// The rows the tree should show: the root, then every folder in pre-order, siblings in
// the platform's enumeration order.
void PreOrder(const std::u16string& path, std::vector<std::u16string>& rows) {
    FindData data;
    FindHandle find = FindFirstFileW(JoinPath(path, u"*.*").c_str(), &data);
    if (!find) return;
    do {
        if (!(data.attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::u16string child = JoinPath(path, data.fileName);
        rows.push_back(child);
        PreOrder(child, rows);
    } while (FindNextFileW(find.get(), &data));
}

class TreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pitch_ = MeasureLineHeight(12) + 4;
        skin_ = new ControlSkin("tree",
                                "<Tree Name=\"Folders\" Rect=\"10,10,210,230\" Indent=\"10\" "
                                "FontSize=\"12\" ColorText=\"#FFFF00\" ColorHilight=\"#00FFFF\"/>");
    }
    static void TearDownTestSuite() { delete skin_; }
    void SetUp() override {
        ASSERT_TRUE(skin_->Loaded()) << skin_->Problem();
        skin_->Log(&log_);
        tree_ = skin_->Find<ITree>(u"Folders");
        tree_->SetSelectHandler(&EventLog::Select);
    }
    // The rows' paths, read by tapping each row in turn (a page holds them all).
    std::vector<std::u16string> Rows() {
        std::vector<std::u16string> rows;
        skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230});
        for (int row = 0; kTop + row * pitch_ < 230; ++row) {
            ControlSkin::Mouse(tree_, WM_LBUTTONDOWN, 100, kTop + row * pitch_ + 1);
            ControlSkin::Mouse(tree_, WM_LBUTTONUP, 100, kTop + row * pitch_ + 1);
            const char16_t* path = tree_->GetSelectedPath();
            if (!path) break;
            rows.push_back(path);
        }
        return rows;
    }
    // The first column of the text colour in a row, relative to the tree's left edge.
    int FirstTextColumn(int row) {
        for (int x = kLeft; x < 210; ++x) {
            for (int y = kTop + row * pitch_; y < kTop + (row + 1) * pitch_; ++y) {
                if (skin_->At(x, y) == kYellow) return x - kLeft;
            }
        }
        return -1;
    }

    static ControlSkin* skin_;
    static int pitch_;
    EventLog log_;
    ITree* tree_ = nullptr;
};
ControlSkin* TreeTest::skin_ = nullptr;
int TreeTest::pitch_ = 0;

TEST_F(TreeTest, RootEntryThenEveryFolderInPreOrder) {
    ScratchFolder card("tree_card");
    card.Folder("A/A1");
    card.Folder("B");
    card.File("A/song.mp3");
    card.File("top.mp3");
    tree_->SetRootPath(card.system.c_str());

    std::vector<std::u16string> expected{card.system};
    PreOrder(card.system, expected);
    ASSERT_EQ(expected.size(), 4u);
    // Whatever the sibling order, A1 follows A at once.
    const auto a = std::find(expected.begin(), expected.end(), card.system + u"\\A");
    ASSERT_NE(a + 1, expected.end());
    EXPECT_EQ(a[1], card.system + u"\\A\\A1");

    // Indentation: depth times Indent past the text's own left margin.
    ASSERT_TRUE(skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230}));
    const int rowA = int(a - expected.begin());
    const int columnA = FirstTextColumn(rowA);
    const int columnA1 = FirstTextColumn(rowA + 1);
    EXPECT_GE(columnA, 11);
    EXPECT_GE(columnA1, 21);
    EXPECT_EQ(columnA1 - columnA, 10);
    EXPECT_LT(FirstTextColumn(0), columnA);  // the root entry, depth 0

    log_.events.clear();
    EXPECT_EQ(Rows(), expected);
    // Each tap selected another row; the fifth, below the last row, selects no entry.
    EXPECT_EQ(log_.Count("select"), 5);
    EXPECT_EQ(tree_->GetSelectedPath(), nullptr);
    // The root entry's path is the root exactly as given.
    ControlSkin::Mouse(tree_, WM_LBUTTONDOWN, 100, kTop + 1);
    ControlSkin::Mouse(tree_, WM_LBUTTONUP, 100, kTop + 1);
    EXPECT_EQ(std::u16string(tree_->GetSelectedPath()), card.system);
    EXPECT_EQ(ControlSkin::Mouse(tree_, WM_LBUTTONDBLCLK, 100, kTop + 1), 0);
    EXPECT_EQ(log_.Count("activate"), 0);

    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\a\\a1").c_str()), 1);
    EXPECT_EQ(std::u16string(tree_->GetCurrentPath()), card.system + u"\\A\\A1");

    // A trailing backslash is kept in the root entry and not doubled below it.
    const std::u16string trailing = card.system + u"\\";
    tree_->SetRootPath(trailing.c_str());
    std::vector<std::u16string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], trailing);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]);
}

TEST_F(TreeTest, EmptyRootsAndUnreadableFolders) {
    ScratchFolder card("tree_empty");
    card.Folder("nothing");
    card.File("onlyfiles/a.mp3");
    card.Folder("A/locked/inner");
    card.Folder("A/open");

    // A root that holds only files still has its root entry.
    tree_->SetRootPath((card.system + u"\\onlyfiles").c_str());
    EXPECT_EQ(Rows(), std::vector<std::u16string>{card.system + u"\\onlyfiles"});

    // A root holding nothing, or missing: no rows at all, and none of the old ones shown.
    tree_->SetRootPath(card.system.c_str());
    skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230});
    EXPECT_EQ(tree_->SetCurrentPath(card.system.c_str()), 1);
    for (const std::u16string& root : {card.system + u"\\nothing", card.system + u"\\missing"}) {
        tree_->SetRootPath(root.c_str());
        EXPECT_EQ(std::u16string(tree_->GetCurrentPath()), u"");
        ASSERT_TRUE(skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230}));
        for (int y = kTop; y < 230; ++y) {
            for (int x = kLeft; x < kLeft + 190; ++x) ASSERT_EQ(skin_->At(x, y), skin::BackgroundAt(x, y));
        }
        EXPECT_TRUE(Rows().empty());
    }

    // A folder that cannot be read contributes no children.
    std::filesystem::permissions(card.host + "/A/locked", std::filesystem::perms::none);
    tree_->SetRootPath((card.system + u"\\A").c_str());
    if (geteuid() != 0) {  // root reads any folder
        EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\A\\locked").c_str()), 1);
        EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\A\\locked\\inner").c_str()), 0);
    }
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\A\\open").c_str()), 1);
}

// A link to a folder lists it again under the link's name; only a link back into one of
// its own ancestors, a loop without end, is left out.
TEST_F(TreeTest, LinkedFoldersGetRowsAndLoopsEnd) {
    ScratchFolder card("tree_links");
    card.Folder("Music/inner");
    card.Folder("Y");
    card.Link("Alias", "Music");
    card.Link("Music/up", "..");
    card.Link("Music/self", ".");
    card.Link("Music/inner/home", card.host);
    card.Link("Y/toMusic", "../Music");
    card.Link("dangling", "nowhere");
    tree_->SetRootPath(card.system.c_str());

    const std::u16string r = card.system;
    EXPECT_EQ(Rows(), (std::vector<std::u16string>{r, r + u"\\Alias", r + u"\\Alias\\inner", r + u"\\Music",
                                                   r + u"\\Music\\inner", r + u"\\Y", r + u"\\Y\\toMusic",
                                                   r + u"\\Y\\toMusic\\inner"}));
    for (const char16_t* loop :
         {u"\\Music\\up", u"\\Music\\self", u"\\Alias\\self", u"\\Music\\inner\\home"}) {
        EXPECT_EQ(tree_->SetCurrentPath((r + loop).c_str()), 0) << Utf16ToUtf8(loop);
    }
}

// Links that fan out without a loop (each level linking twice to the next) would list
// 2^15 rows; the tree stops at its bound, in pre-order.
TEST_F(TreeTest, TreeSizeIsBounded) {
    ScratchFolder chain("tree_chain");
    constexpr int kLevels = 14;
    const auto node = [](int level) {
        std::string name = "n";
        name += std::to_string(level);
        return name;
    };
    for (int level = 0; level <= kLevels; ++level) chain.Folder(node(level));
    for (int level = 0; level < kLevels; ++level) {
        for (const char* link : {"/a", "/b"}) chain.Link(node(level) + link, "../" + node(level + 1));
    }
    ScratchFolder card("tree_fan");
    card.Link("start", chain.host + "/n0");
    tree_->SetRootPath(card.system.c_str());

    std::vector<std::u16string> expected{card.system};
    PreOrder(card.system + u"\\start", expected);
    expected.insert(expected.begin() + 1, card.system + u"\\start");
    ASSERT_EQ(expected.size(), size_t{1} << (kLevels + 1));
    constexpr size_t kBound = 10000;
    EXPECT_EQ(tree_->SetCurrentPath(expected[kBound - 1].c_str()), 1);
    EXPECT_EQ(tree_->SetCurrentPath(expected[kBound].c_str()), 0);
    EXPECT_EQ(tree_->SetCurrentPath(expected.back().c_str()), 0);
}

// A link to the top of the file system: the tree still ends, within its bound.
TEST_F(TreeTest, LinkToTheTopOfTheFileSystemEnds) {
    ScratchFolder card("tree_top");
    card.Folder("A");
    card.Link("top", "/");
    tree_->SetRootPath(card.system.c_str());
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\A").c_str()), 1);
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\top").c_str()), 1);
    EXPECT_TRUE(skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230}));
}

// Folders whose names differ only in letter case: the exact path marks its own row.
TEST_F(TreeTest, ExactNameMarksItsOwnRow) {
    ScratchFolder card("tree_twins");
    card.Folder("ab");
    card.Folder("AB");
    tree_->SetRootPath(card.system.c_str());
    const std::u16string r = card.system;
    ASSERT_EQ(Rows(), (std::vector<std::u16string>{r, r + u"\\AB", r + u"\\ab"}));
    // Select the root, so both folder rows show their marking colour.
    ControlSkin::Mouse(tree_, WM_LBUTTONDOWN, 100, kTop + 1);
    ControlSkin::Mouse(tree_, WM_LBUTTONUP, 100, kTop + 1);
    constexpr uint16_t kCyan = Rgb565(0, 255, 255);
    auto rowHas = [&](int row, uint16_t color) {
        for (int y = kTop + row * pitch_; y < kTop + (row + 1) * pitch_; ++y) {
            for (int x = kLeft; x < kLeft + 190; ++x) {
                if (skin_->At(x, y) == color) return true;
            }
        }
        return false;
    };
    struct Case {
        const char16_t* asked;
        int row;  // the row marked as current
    } cases[] = {{u"\\ab", 2}, {u"\\AB", 1}, {u"\\Ab", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.asked));
        ASSERT_EQ(tree_->SetCurrentPath((r + c.asked).c_str()), 1);
        ASSERT_TRUE(skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230}));
        EXPECT_TRUE(rowHas(c.row, kCyan));
        EXPECT_FALSE(rowHas(3 - c.row, kCyan));
        EXPECT_TRUE(rowHas(3 - c.row, kYellow));
    }
}

TEST_F(TreeTest, DeepAndUnicodeFolders) {
    ScratchFolder card("tree_deep");
    std::string deep;
    std::u16string deepest = card.system;
    for (int level = 0; level < 300; ++level) {
        deep += level ? "/d" : "d";
        deepest += u"\\d";
    }
    card.Folder(deep);
    for (const char* name : {"中文目录", "emoji😀",
                             "e\xcc\x81"
                             "cole",
                             "עברית"})
        card.Folder(name);
    tree_->SetRootPath(card.system.c_str());
    EXPECT_EQ(tree_->SetCurrentPath(deepest.c_str()), 1);
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\中文目录").c_str()), 1);
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\emoji😀").c_str()), 1);
    EXPECT_TRUE(skin_->DrawFrame(tree_, {kLeft, kTop, 210, 230}));
}

}  // namespace
