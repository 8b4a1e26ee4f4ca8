// The folder tree through the real application, on real folders: pre-order rows with the
// root entry, indentation read from the pixels, empty and unreadable roots, and symbolic
// links that lead back into folders already listed.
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
        rows.push_back(JoinPath(path, data.fileName));
        PreOrder(rows.back(), rows);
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

// Links back into an ancestor would recurse without end; a folder reached through two
// ways is listed once, where it is met first.
TEST_F(TreeTest, LinkLoopsEndAndEveryFolderIsListedOnce) {
    ScratchFolder card("tree_links");
    card.Folder("X/inner");
    card.Folder("Y");
    card.Link("X/up", "..");
    card.Link("X/self", ".");
    card.Link("X/inner/home", card.host);
    card.Link("Y/toX", "../X");
    card.Link("dangling", "nowhere");
    tree_->SetRootPath(card.system.c_str());

    const std::vector<std::u16string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);  // the root, X, X\inner, Y: each folder once
    std::vector<std::pair<uint64_t, uint64_t>> seen;
    for (const std::u16string& row : rows) {
        uint64_t device = 0, inode = 0;
        ASSERT_TRUE(GetFileIdentity(row.c_str(), &device, &inode)) << Utf16ToUtf8(row);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), std::make_pair(device, inode)), 0);
        seen.emplace_back(device, inode);
    }
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\X\\up").c_str()), 0);
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\X\\inner\\home").c_str()), 0);
    EXPECT_EQ(tree_->SetCurrentPath((card.system + u"\\Y").c_str()), 1);
}

TEST_F(TreeTest, DeepAndUnicodeFolders) {
    ScratchFolder card("tree_deep");
    std::string deep;
    std::u16string deepest = card.system;
    for (int level = 0; level < 300; ++level) {
        deep += (level ? "/" : "") + std::string("d");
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
