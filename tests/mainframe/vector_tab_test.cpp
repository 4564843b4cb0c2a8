// The vector dashboard tab in the program's main frame, without the worker: the tab the frame
// makes for type 2, the Gauges row with the shipped default dashboard, and vector tabs kept in
// a saved configuration file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/choice.h>

#include "app/core/frame_menu_tables.h"
#include "base/paths.h"
#include "mainframe/gaugix_callbacks.h"
#include "base/xml/tinyxml_settings_node.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_file.h"
#include "settings/core/global_settings.h"
#include "settings/start_pages.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_password.h"
#include "vector/gaugix_frame.h"

namespace {

using progtest::Utf8;

// The needles of the tree, depth first.
void VectorTabNeedles(ZandelObject* object, std::vector<ZandelNeedle*>& needles) {
    if (auto* needle = dynamic_cast<ZandelNeedle*>(object)) needles.push_back(needle);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i) {
        VectorTabNeedles(object->GetChild(i), needles);
    }
}

class VectorTabTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartIdleProgram(&prompts_));
        char pattern[] = "/tmp/orv-vector-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        NewFrame(nullptr, nullptr);
        ShowFrame(wxSize(900, 640));
    }
    void TearDown() override {
        if (program_) EndIdleProgram();
        if (!folder_.empty()) EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
    }
    GaugixFrame* AddTab(const wxString& title) {
        ConfigurationTab* made = frame_->CreateDynamicTab(kVectorDashboardTabType, 19600, "Gaugix");
        auto* tab = dynamic_cast<GaugixFrame*>(made);
        EXPECT_NE(nullptr, tab);
        if (tab == nullptr) return nullptr;
        tab->SetTitle(title);
        frame_->AddDynamicTab(made);
        frame_->ActivateTab(tab);
        Pump();
        return tab;
    }
    std::vector<GaugixFrame*> VectorTabs() const {
        std::vector<GaugixFrame*> tabs;
        for (KestrixChildFrame* tab : frame_->GetDynamicTabList()) {
            if (auto* vector = dynamic_cast<GaugixFrame*>(tab)) tabs.push_back(vector);
        }
        return tabs;
    }
    ConfigurationFile& Configuration() { return frame_->GetConfigurationFile(); }

    QuietCommandPrompts prompts_;
    progtest::ModalAnswers dialogs_;
    std::string folder_;
};

TEST_F(VectorTabTest, TheGaugesRowOpensTheShippedDefaultDashboard) {
    auto* page = dynamic_cast<StartPageFrame*>(frame_->GetFixedTab(kDashboardsStartTab));
    ASSERT_NE(nullptr, page);
    const StartPageFrame::LinkRow* link = nullptr;
    for (const auto& candidate : page->GetLinkRows()) {
        if (std::string(candidate.Row->Title) == "Gauges") link = &candidate;
    }
    ASSERT_NE(nullptr, link);
    const wxArrayString recentBefore = GetGlobalSettings()->GetRecentDashboards();
    wxCommandEvent click(wxEVT_BUTTON, link->Button->GetId());
    click.SetEventObject(link->Button);
    link->Button->GetEventHandler()->ProcessEvent(click);
    Pump();

    auto* tab = dynamic_cast<GaugixFrame*>(frame_->GetActiveTab());
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ("Gaugix", Utf8(tab->GetTitle()));
    auto* root = dynamic_cast<ZandelDashboard*>(tab->GetDashboard());
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(root->GetMaintainAspectRatio());
    EXPECT_EQ("Auto", Utf8(tab->GetZoomChoice()->GetStringSelection()));
    EXPECT_TRUE(tab->GetZoomChoice()->IsThisEnabled());
    EXPECT_TRUE(tab->GetZoomChoice()->IsEnabled());
    std::vector<ZandelNeedle*> needles;
    VectorTabNeedles(root, needles);
    ASSERT_EQ(2u, needles.size());
    EXPECT_EQ("SAE.RPM", std::string(needles[0]->GetValue().GetPid().c_str()));
    EXPECT_EQ("SAE.VSS", std::string(needles[1]->GetValue().GetPid().c_str()));
    // Both needles on the top layer, the dials below.
    EXPECT_EQ(root->GetChild(1), needles[0]->GetParent());
    EXPECT_EQ(root->GetChild(1), needles[1]->GetParent());
    EXPECT_GT(root->GetChild(0)->GetChildCount(), 4u);
    EXPECT_EQ(recentBefore, GetGlobalSettings()->GetRecentDashboards());
    ASSERT_TRUE(guitest::WaitUntilPainted(tab->GetRenderPanel()));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_default_dashboard.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(VectorTabTest, TwoVectorTabsComeBackFromASavedConfiguration) {
    GaugixFrame* first = AddTab("Locked gauges");
    const BaseString stored = ZandelHashPassword("secret");
    ASSERT_NE(nullptr, first);
    {
        // A password-protected dashboard enters the tab as a configuration's tab state does.
        ZandelDashboard locked;
        locked.SetOpenPassword(stored);
        locked.GetChild(1)->AddChild(new ZandelNeedle);
        TinyXmlSettingsNode node;
        node.NewDocument();
        XmlElementHandle data = node.CreateRootElement("dynamic_tab_item_data");
        ASSERT_TRUE(ZandelSaveNode(&locked, data));
        first->LoadTabState(data);
        ASSERT_NE(nullptr, first->GetDashboard());
    }
    first->GetZoomChoice()->SetStringSelection("150%");
    wxCommandEvent chosen(wxEVT_CHOICE, GaugixFrame::kZoomChoice);
    chosen.SetEventObject(first->GetZoomChoice());
    first->GetZoomChoice()->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_NE(nullptr, AddTab("Empty gauges"));

    const std::string path = folder_ + "/gauges.kcf";
    ASSERT_TRUE(Configuration().Save(wxString::FromUTF8(path)));
    frame_->CloseDynamicTabs();
    Pump();
    ASSERT_TRUE(VectorTabs().empty());
    ASSERT_TRUE(Configuration().Open(wxString::FromUTF8(path)));
    Pump();

    const std::vector<GaugixFrame*> tabs = VectorTabs();
    ASSERT_EQ(2u, tabs.size());
    EXPECT_EQ("Locked gauges", Utf8(tabs[0]->GetTitle()));
    EXPECT_EQ("Empty gauges", Utf8(tabs[1]->GetTitle()));
    auto* root = dynamic_cast<ZandelDashboard*>(tabs[0]->GetDashboard());
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(std::string(stored.c_str()), std::string(root->GetOpenPassword().c_str()));
    std::vector<ZandelNeedle*> needles;
    VectorTabNeedles(root, needles);
    EXPECT_EQ(1u, needles.size());
    EXPECT_EQ("150%", Utf8(tabs[0]->GetZoomChoice()->GetStringSelection()));
    EXPECT_DOUBLE_EQ(1.5, root->GetZoom());
    EXPECT_EQ(nullptr, tabs[1]->GetDashboard());
    EXPECT_EQ("100%", Utf8(tabs[1]->GetZoomChoice()->GetStringSelection()));
    // No password prompt and no error box on the way.
    EXPECT_TRUE(dialogs_.shown.empty());
}

// The default dashboard in the running program, recording through the real worker from the
// simulated ELM327: each needle turns to the simulator's value (270 degrees over its scale).
class VectorTabRecordingTest : public progtest::RunningProgramTest {
protected:
    void TearDown() override { EndProgram(); }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
};

TEST_F(VectorTabRecordingTest, TheDefaultNeedlesFollowTheSimulator) {
    ORV_NEED_DISPLAY();
    RegisterGaugixCallbacks();
    ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/orv-vector-recording.XXXXXX"));
    settings_->SetAutoSaveNewLogFiles(false);
    settings_->SetShowDataViewPromptDialog(false);
    settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
    vehicle_.SetVin("1HGCM82633A004352");
    vehicle_.SetRpm(800);
    vehicle_.SetSpeed(0);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
    NewFrame(&notices_);
    ShowFrame(wxSize(900, 700));
    ASSERT_NO_FATAL_FAILURE(
        InitializeAndConnect([&] { return notices_.messages == 1 && IsObdiiConnected(); }));
    WaitForValidatedSystem();
    ConfigurationTab* made = frame_->CreateDynamicTab(kVectorDashboardTabType, 19600, "Gaugix");
    auto* tab = dynamic_cast<GaugixFrame*>(made);
    ASSERT_NE(nullptr, tab);
    frame_->AddDynamicTab(made);
    tab->LoadLayoutFile(wxString::FromUTF8(GetProgramDataFolder(true).c_str()) +
                        "gaugix/default.gxf");
    ASSERT_NE(nullptr, tab->GetDashboard());
    frame_->ActivateTab(tab);
    Pump();
    std::vector<ZandelNeedle*> needles;
    VectorTabNeedles(tab->GetDashboard(), needles);
    ASSERT_EQ(2u, needles.size());

    frame_->ProcessMenuCommand(kCmdRecord);
    const auto at = [&](double rpm, double kmh) {
        return std::abs(needles[0]->GetAngle() - rpm / 8000 * 270) < 0.01 &&
               std::abs(needles[1]->GetAngle() - kmh / 240 * 270) < 0.01;
    };
    ASSERT_TRUE(PumpUntil([&] { return at(800, 0); })) << "800 rpm, 0 km/h";
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_recording_800.png"));
    vehicle_.SetRpm(2400);
    vehicle_.SetSpeed(88);
    ASSERT_TRUE(PumpUntil([&] { return at(2400, 88); })) << "2400 rpm, 88 km/h";
    ASSERT_TRUE(guitest::WaitUntilPainted(tab->GetRenderPanel()));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/vector_tab_recording_2400.png"));
    frame_->ProcessMenuCommand(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
