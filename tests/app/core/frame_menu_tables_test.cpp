/*
 * Holds the menu, tool bar and language tables to one another, then tests how the file dialogs
 * complete and confirm a path. The menu tree is flattened into a multimap keyed by command id, and
 * the lookup must give back what the walk found; tools are then looked up by the same ids. The
 * save test puts scripted lambdas in place of the dialog and the replace question, so
 * ChooseSavePath runs without a window against real files in a temporary folder.
 */
#include "app/core/frame_menu_tables.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/frame_file_dialogs.h"
#include "app/core/main_frame_rules.h"

namespace {

// Walks a menu depth first. An item that opens a submenu is entered under its own id before its
// children, so such ids fall under the uniqueness check too. The map keeps pointers into the
// tables, and being a multimap it shows a repeated id as a count instead of dropping it.
void CollectItems(const MenuDef& menu, std::multimap<int, const MenuItemDef*>& items) {
    for (size_t i = 0; i < menu.Count; ++i) {
        const MenuItemDef& item = menu.Items[i];
        if (item.Kind == MenuItemKind::kSeparator) continue;
        items.emplace(item.Id, &item);
        if (item.Submenu != nullptr) CollectItems(*item.Submenu, items);
    }
}

TEST(FrameMenuTablesTest, IdsAreUniqueButForTheVehicleManagerAndEveryToolHasItsMenuItem) {
    std::multimap<int, const MenuItemDef*> items;
    for (size_t m = 0; m < FrameMenuCount(); ++m) CollectItems(FrameMenus()[m], items);
    for (const auto& entry : items) {
        // An id held twice is visited twice by this loop, so both vehicle manager items are
        // compared with the one item the lookup returns and must carry the same help text.
        const size_t expected = entry.first == kCmdVehicleManager ? 2 : 1;
        EXPECT_EQ(expected, items.count(entry.first)) << entry.first;
        const MenuItemDef* found = FindFrameMenuItem(entry.first);
        ASSERT_NE(nullptr, found);
        EXPECT_EQ(entry.first, found->Id);
        EXPECT_STREQ(entry.second->Help, found->Help);
    }
    EXPECT_EQ(nullptr, FindFrameMenuItem(kCmdFrameSlider));
    // A tool shares its menu item's id, so one handler and one rule serve both; its long help
    // is the item's except for the three logging tools with texts of their own.
    const std::set<int> ownHelp = {kCmdRecord, kCmdPlay, kCmdStop};
    for (const ToolBarDef* bar : {&MainToolBar(), &FullScreenToolBar()}) {
        // One set per bar: a tool may stand on both bars, but not twice on the same one.
        std::set<int> seen;
        for (size_t i = 0; i < bar->Count; ++i) {
            const ToolDef& tool = bar->Tools[i];
            if (tool.Kind == MenuItemKind::kSeparator) continue;
            SCOPED_TRACE(tool.Label);
            EXPECT_TRUE(seen.insert(tool.Id).second);
            const MenuItemDef* item = FindFrameMenuItem(tool.Id);
            ASSERT_NE(nullptr, item);
            EXPECT_EQ(item->Kind == MenuItemKind::kCheck, tool.Kind == MenuItemKind::kCheck);
            if (ownHelp.count(tool.Id) == 0) {
                EXPECT_STREQ(item->Help, tool.LongHelp);
            } else {
                // Keeps the list of exceptions exact: an id whose two texts became equal would
                // have to leave ownHelp.
                EXPECT_STRNE(item->Help, tool.LongHelp);
            }
        }
    }
}

TEST(FrameMenuTablesTest, LanguageCommandsAndTheLanguageTableAgree) {
    // The menu is taken by position, so its title is asserted first; with the menus reordered the
    // test stops instead of checking another menu's items.
    const MenuDef& languages = FrameMenus()[5];
    ASSERT_STREQ("La&nguage", languages.Title);
    std::set<std::string> codes;
    // Separators are not skipped here, so each entry of this menu has to be a radio item with a
    // language code.
    for (size_t i = 0; i < languages.Count; ++i) {
        const int id = languages.Items[i].Id;
        const char* code = LanguageCodeOfCommand(id);
        // A null code has to end the test, since the next line builds a std::string from it.
        ASSERT_NE(nullptr, code) << id;
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_EQ(id, LanguageMenuIdFromCode(code)) << code;
        EXPECT_EQ(MenuItemKind::kRadio, languages.Items[i].Kind);
    }
    EXPECT_EQ(9u, codes.size());
    // Russian is a language of the program without a menu item.
    EXPECT_EQ(0u, codes.count("RU"));
    EXPECT_EQ(nullptr, LanguageCodeOfCommand(LanguageMenuIdFromCode("RU")));
    EXPECT_EQ(nullptr, LanguageCodeOfCommand(kCmdAbout));
}

TEST(FrameFileDialogsTest, TypedNamesWithoutAnExtensionGetTheDialogsOne) {
    struct Case {
        const char* Path;
        const char* Expected;
    };
    // The extension is passed without its dot. A name ending in a dot becomes car.cfg and not
    // car..cfg, and an empty path stays empty.
    const Case cases[] = {
        {"/home/u/car", "/home/u/car.cfg"},
        {"/home/u/car.cfg", "/home/u/car.cfg"},
        {"/home/u/car.xml", "/home/u/car.xml"},  // the user's own extension stays
        {"/home/u/car.", "/home/u/car.cfg"},
        {"/home/u.d/car", "/home/u.d/car.cfg"},  // a dot in a folder is no extension
        {"/home/u/.car", "/home/u/.car.cfg"},    // nor a leading dot
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Expected, PathWithDefaultExtension(c.Path, "cfg")) << c.Path;
    // "All files" matches names without a dot too, as GTK patterns go.
    EXPECT_STREQ("tr", TechnicalReportDialog().Extension);
    EXPECT_TRUE(TechnicalReportDialog().Save);
    EXPECT_TRUE(SaveConfigurationDialog().Save);
    EXPECT_FALSE(OpenConfigurationDialog().Save);
    EXPECT_STREQ("Technical Report Files (*.tr)|*.tr|All Files (*.*)|*",
                 TechnicalReportDialog().Filter);
    EXPECT_STREQ("Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*",
                 OpenConfigurationDialog().Filter);
}

TEST(FrameFileDialogsTest, ASaveDialogAsksAboutTheCompletedNameOnlyWhenThatFileExists) {
    char pattern[] = "/tmp/save_path.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    const std::vector<std::string> existing = {"trip.cfg", "old.CFG", "notes"};
    for (const std::string& name : existing) std::ofstream(folder + "/" + name) << "kept";
    struct Case {
        std::vector<const char*> Typed;  // each showing of the dialog; nullptr: Cancel
        std::vector<bool> Replace;       // the answers to the replace question, in order
        std::vector<const char*> Asked;  // the files asked about
        const char* Written;             // nullptr: nothing
    };
    // In the second row trip becomes trip.cfg, which exists, so the question is asked. The answer
    // No shows the dialog again, and trip2 becomes trip2.cfg, which is new and needs no question.
    const Case cases[] = {
        {{"trip"}, {true}, {"trip.cfg"}, "trip.cfg"},
        {{"trip", "trip2"}, {false}, {"trip.cfg"}, "trip2.cfg"},  // No: the dialog again
        {{"trip", nullptr}, {false}, {"trip.cfg"}, nullptr},
        {{"trip.cfg"}, {true}, {"trip.cfg"}, "trip.cfg"},
        {{"new"}, {}, {}, "new.cfg"},
        {{"new.cfg"}, {}, {}, "new.cfg"},
        {{"TRIP"}, {}, {}, "TRIP.cfg"},      // names differ in case on this file system
        {{"trip.CFG"}, {}, {}, "trip.CFG"},  // the typed extension stays as typed
        {{"old.CFG"}, {true}, {"old.CFG"}, "old.CFG"},
        {{"old.CFG", "old.CFG"}, {false, true}, {"old.CFG", "old.CFG"}, "old.CFG"},
        {{"old"}, {}, {}, "old.cfg"},
        {{"notes"}, {}, {}, "notes.cfg"},  // the name as typed exists, the file does not
        {{nullptr}, {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.empty() || c.Typed[0] == nullptr ? "cancel" : c.Typed[0]);
        size_t shown = 0;
        std::vector<std::string> asked;
        const auto choose = [&](wxString& typed) {
            // A dialog shown more often than scripted is cancelled.
            const char* name = shown < c.Typed.size() ? c.Typed[shown] : nullptr;
            ++shown;
            if (name == nullptr) return false;
            typed = wxString::FromUTF8(folder + "/" + name);
            return true;
        };
        const auto mayReplace = [&](const wxString& path) {
            // The question is recorded before it is answered, and one beyond the script gets No,
            // so an unexpected question shows up when asked is compared with c.Asked.
            asked.push_back(path.utf8_string().substr(folder.size() + 1));
            return asked.size() <= c.Replace.size() && c.Replace[asked.size() - 1];
        };
        wxString path = "untouched";
        const bool chosen = ChooseSavePath(SaveConfigurationDialog(), choose, mayReplace, path);
        EXPECT_EQ(std::vector<std::string>(c.Asked.begin(), c.Asked.end()), asked);
        if (c.Written == nullptr) {
            EXPECT_FALSE(chosen);
            EXPECT_EQ("untouched", path);
        } else {
            EXPECT_TRUE(chosen);
            EXPECT_EQ(folder + "/" + c.Written, path.utf8_string());
        }
    }
    // rmdir succeeds only on an empty folder, so the cleanup also shows that choosing a path
    // created no file.
    for (const std::string& name : existing) std::remove((folder + "/" + name).c_str());
    EXPECT_EQ(0, rmdir(folder.c_str()));
}

}  // namespace
