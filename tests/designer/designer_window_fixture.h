// Helpers of the designer's canvas and tool-window tests: the designer of the frame tests at a
// size of its own with the tool windows out of the canvas's way, objects put into its document
// and selected through its object tree, the Options menu, and real pointer and key input
// (XTest) with waits on what the canvas shows.
#ifndef ORV_TESTS_DESIGNER_DESIGNER_WINDOW_FIXTURE_H
#define ORV_TESTS_DESIGNER_DESIGNER_WINDOW_FIXTURE_H

#include <string>

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "designer/core/canvas_mapping.h"
#include "tests/designer/designer_fixture.h"

class wxWindow;
class ZandelboardView;
class ZandelLayer;
class ZandelObject;

namespace designertest {

class DesignerWindowTest : public DesignerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ZandelLayer* Foreground();
    // Appends the object to the parent (the foreground layer by default), rebuilds the object
    // tree from the document and selects the object there, as a click on its item does.
    template <typename T>
    T* AddAndSelect(T* object, ZandelObject* parent = nullptr) {
        Append(object, parent);
        Select(object);
        EXPECT_EQ(Selected(), object);
        return object;
    }
    void Append(ZandelObject* object, ZandelObject* parent = nullptr);
    // Checks or clears an Options item and runs its command, as choosing it does.
    void SetOption(int id, bool on);
    // The mapping of the canvas's client area.
    CanvasScratch Scratch() const;
    // The centre of a handle's box in canvas client pixels; fails the test for an absent one.
    wxPoint HandlePoint(int handle) const;
    wxPoint OnScreen(const wxPoint& client) const;
    // What the screen shows of the canvas's client area, once it has been drawn again.
    wxImage CaptureCanvas();
    // What it shows now, without asking for a repaint.
    wxImage ReadCanvasScreen();
    // Saves what the screen shows of the window under the test program's build folder.
    bool SaveShot(wxWindow* window, const std::string& name);

    // Real input on the canvas, each waiting until the canvas has handled it.
    bool MoveTo(const wxPoint& client, const std::string& what);
    bool PressHandle(int handle);
    bool Release(const std::string& what);
    bool Escape(const std::string& what);

    ZandelboardView* canvas_ = nullptr;
    wxUIActionSimulator sim_;
};

}  // namespace designertest

#endif
