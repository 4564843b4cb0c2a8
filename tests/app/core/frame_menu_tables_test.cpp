#include "app/core/frame_menu_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/core/frame_file_dialogs.h"
#include "app/core/main_frame_rules.h"

namespace {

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
                EXPECT_STRNE(item->Help, tool.LongHelp);
            }
        }
    }
}

TEST(FrameMenuTablesTest, LanguageCommandsAndTheLanguageTableAgree) {
    const MenuDef& languages = FrameMenus()[5];
    ASSERT_STREQ("La&nguage", languages.Title);
    std::set<std::string> codes;
    for (size_t i = 0; i < languages.Count; ++i) {
        const int id = languages.Items[i].Id;
        const char* code = LanguageCodeOfCommand(id);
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

}  // namespace
