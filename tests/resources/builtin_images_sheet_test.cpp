/*
 * Lays the archive's pictures out in captioned rows on one bitmap, saves it as a PNG and then
 * checks what was drawn. The drawing pass notes the name and rectangle of each picture; the
 * checking pass compares those notes with ExpectedPictures and reads the pixels back inside each
 * rectangle. Saving comes first, so a failed size or pixel check still leaves a sheet to look at.
 * The rows and the expected list must name the same pictures, each once.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "resources/builtin_images.h"
#include "tests/resources/builtin_images_fixture.h"

namespace {

// One row of the sheet: a caption and the pictures in the order their users show them.
struct SheetRow {
    const char* caption;
    std::vector<const char*> names;
    // Chooses LoadIconFromArchive and DrawIcon over the bitmap pair, so both ways into the archive
    // are exercised.
    bool as_icons;
};

// A picture added to ExpectedPictures needs a place here too, and no name may stand in two rows.
const std::vector<SheetRow>& SheetRows() {
    static const std::vector<SheetRow> rows = {
        {"Main toolbar",
         {"images/document_plain.png", "images/folder.png", "images/disk_blue.png",
          "images/car_compact_orange_24x24.png", "images/connect_24.png",
          "images/disconnect_24.png", "images/fit_to_size.png", "images/about.png"},
         false},
        {"Full-screen toolbar",
         {"images/document_plain_16x16.png",
          "images/folder_small_16x16.png",
          "images/disk_blue_16x16.png",
          "images/car_compact_orange_16x16.png",
          "images/connect_16.png",
          "images/disconnect_16.png",
          "images/fit_to_size_16x16.png",
          "images/media_beginning.png",
          "images/media_rewind.png",
          "images/media_step_back.png",
          "images/bullet_ball_green.png",
          "images/bullet_ball_red.png",
          "images/media_pause.png",
          "images/media_play_green.png",
          "images/media_stop_red.png",
          "images/media_step_forward.png",
          "images/media_fast_forward.png",
          "images/media_end.png",
          "images/document_plain_green.png",
          "images/folder_green.png",
          "images/disk_green.png"},
         false},
        {"Log panel and dashboard toolbars",
         {"images/bookmark_add.png", "images/export1.png", "images/table_view.png",
          "images/import2_16x16.png", "images/folder_small.png", "images/disk_blue_small.png",
          "images/printer3_16x16.png", "images/export2_16x16.png", "images/gauge.png",
          "images/graph.png", "images/table.png", "images/map.png"},
         false},
        {"Start pages",
         {"images/sportscar_warning.png",
          "images/table_sql_view.png",
          "images/car_sedan_grey_warning.png",
          "images/environment.png",
          "images/checks.png",
          "images/alarm.png",
          "images/wheel_new_32x32.png",
          "images/wheel.png",
          "images/trafficlight_green.png",
          "images/text.png",
          "images/obdii_terminal.png",
          "images/calculator.png",
          "images/control_panel.png",
          "images/edit_script_32.png",
          "images/plug.png",
          "images/plug_info.png",
          "images/car_sedan_orange.png",
          "images/user1_information.png",
          "images/table_preferences.png",
          "images/gauge_32x32.png",
          "images/line-chart_32x32.png",
          "images/tables_maps_32x32.png",
          "images/gauge_star_32x32.png",
          "images/classic_dashboard.png",
          "images/connect_32.png"},
         false},
        {"Dialogs and trouble codes",
         {"images/information2_48x48.png", "images/warning_48x48.png", "images/mil_off.png",
          "images/mil_on.png", "images/import2_128x128.png"},
         false},
        {"Icons", {"kestrix16x16.png", "kestrix32x32.png", "kestrix32x32_whitebg.png"}, true},
        {"Logos",
         {"images/kst_logo.png", "images/privatelabel/hollin.png",
          "images/privatelabel/hollin_300x50.png"},
         false},
    };
    return rows;
}

// Where a picture went, kept because the pixels are read only after the whole sheet is drawn.
struct Placed {
    std::string name;
    wxRect rect;
};

// Draws every picture as the GUI gets it (bitmap or icon from the archive) on a sheet the grey
// of a toolbar, checks each one, and saves the sheet for a person to look at.
TEST(BuiltinImagesSheet, EveryPictureShowsOnTheSheet) {
    ORV_NEED_DISPLAY();
    const wxColour background(236, 236, 236);
    const int width = 1200, margin = 10, gap = 8, caption = 18;
    // The height has to hold all rows: with the expected sizes y ends at 534, within the 620
    // given. A new row adds 18 for its caption, the height of its tallest picture and 10 of
    // margin.
    wxBitmap sheet(width, 620, 24);
    wxMemoryDC dc(sheet);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);

    std::vector<Placed> placed;
    int y = margin;
    for (const SheetRow& row : SheetRows()) {
        dc.DrawText(row.caption, margin, y);
        y += caption;
        int x = margin, height = 0;
        for (const char* name : row.names) {
            SCOPED_TRACE(name);
            wxBitmap bitmap;
            if (row.as_icons) {
                const wxIcon icon = LoadIconFromArchive(name, wxBITMAP_TYPE_PNG);
                // A picture that fails to load ends the test here, before the sheet is saved.
                ASSERT_TRUE(icon.IsOk());
                dc.DrawIcon(icon, x, y);
                placed.push_back({name, wxRect(x, y, icon.GetWidth(), icon.GetHeight())});
            } else {
                bitmap = LoadBitmapFromArchive(name, wxBITMAP_TYPE_PNG);
                ASSERT_TRUE(bitmap.IsOk());
                dc.DrawBitmap(bitmap, x, y, true);
                placed.push_back({name, wxRect(x, y, bitmap.GetWidth(), bitmap.GetHeight())});
            }
            // Both branches have just added to placed, so its last entry is this picture.
            x += placed.back().rect.width + gap;
            height = std::max(height, placed.back().rect.height);
        }
        y += height + margin;
    }
    // The bitmap must leave the DC before it is read, or the conversion may miss drawing or fail.
    dc.SelectObject(wxNullBitmap);
    const wxImage shot = sheet.ConvertToImage();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/builtin_images_sheet.png";
    ASSERT_TRUE(shot.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
    // Fatal, since the pixel loops below would otherwise read rows past the bottom of the image.
    ASSERT_LE(y, shot.GetHeight());

    std::map<std::string, wxSize> sizes;
    for (const ExpectedPicture& picture : ExpectedPictures()) {
        sizes[picture.name] = wxSize(picture.width, picture.height);
    }
    std::set<std::string> shown;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(shown.insert(p.name).second) << "shown twice";
        // Checked before the lookup by [], which would insert a missing name and upset the final
        // count.
        ASSERT_EQ(sizes.count(p.name), 1u) << "not an entry of the archive";
        EXPECT_EQ(p.rect.GetSize(), sizes[p.name]);
        // GetRight is the last column inside the rectangle: the third logo starts at 854, is 300
        // wide and ends at 1153, within the limit of 1199.
        EXPECT_LE(p.rect.GetRight(), shot.GetWidth() - 1);
        // Drawn over the grey, a picture changes a good share of its pixels.
        int changed = 0;
        for (int py = p.rect.y; py <= p.rect.GetBottom(); ++py) {
            for (int px = p.rect.x; px <= p.rect.GetRight(); ++px) {
                // An exact match with the fill colour counts as untouched, so fully transparent
                // parts add nothing.
                if (wxColour(shot.GetRed(px, py), shot.GetGreen(px, py), shot.GetBlue(px, py)) !=
                    background) {
                    ++changed;
                }
            }
        }
        // At least a fifth, in whole numbers: a 16 by 16 picture needs 256 / 5 = 51 changed
        // pixels. One that left no mark has 0 and fails.
        EXPECT_GE(changed, p.rect.width * p.rect.height / 5);
    }
    // The names in shown are distinct and each was found in sizes, so equal counts mean that none
    // was left out.
    EXPECT_EQ(shown.size(), sizes.size()) << "every entry of the archive is on the sheet";
}

}  // namespace
