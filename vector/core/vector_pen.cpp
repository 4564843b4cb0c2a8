/*
 * Strokes the path already in a cairo context with a width, colour, cap and dash pattern, and
 * reads and writes those settings as XML. The settings are plain state that Stroke turns into
 * context calls each time, so a change shows at the next stroke. Dash and gap lists are kept as
 * given and are checked and paired only while stroking. Width, cap and colour stay set on the
 * context afterwards.
 */
#include "vector/core/vector_pen.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/line_style.h"
#include "vector/core/vector_object.h"
#include "vector/core/vector_xml.h"

namespace {

double PenListValue(const DoubleArray& list, uint32_t i) {
    return i < list.Count() ? *list.ItemPtr(i) : 0.0;
}

bool PenUsableLength(double length) { return std::isfinite(length) && length > 0.0; }

void PenScaleList(DoubleArray& list, double k) {
    for (uint32_t i = 0; i < list.Count(); ++i) *list.ItemPtr(i) *= k;
}

const char* PenCapName(int cap) {
    switch (cap) {
        case CAIRO_LINE_CAP_ROUND: return "round";
        case CAIRO_LINE_CAP_SQUARE: return "square";
        default: return "butt";
    }
}

int PenCapFromName(const char* name) {
    if (std::strcmp(name, "round") == 0) return CAIRO_LINE_CAP_ROUND;
    if (std::strcmp(name, "square") == 0) return CAIRO_LINE_CAP_SQUARE;
    return CAIRO_LINE_CAP_BUTT;
}

}  // namespace

// Stroke rejects a pair of zero lengths, so a new pen ends up with an empty pattern and draws a
// solid line.
ZandelPen::ZandelPen() {
    dashSizes_.Add(0.0);
    gapSizes_.Add(0.0);
}

void ZandelPen::SetDashes(const DoubleArray& dashes, const DoubleArray& gaps) {
    dashSizes_ = dashes;
    gapSizes_ = gaps;
}

void ZandelPen::Stroke(const ZandelRenderContext& context) {
    cairo_t* cr = context.cr;
    if (style_ == kPenTransparent || cr == nullptr || !std::isfinite(width_)) return;

    // A negative or non-finite dash would put the context into an error state for good.
    uint32_t count =
        dashSizes_.Count() > gapSizes_.Count() ? dashSizes_.Count() : gapSizes_.Count();
    std::vector<double> pattern;
    for (uint32_t i = 0; i < count; ++i) {
        double dash = PenListValue(dashSizes_, i);
        double gap = PenListValue(gapSizes_, i);
        // Scaling comes before the length test, so the test sees the numbers cairo will get.
        // Without scaling, dashes {4, 2} and gaps {1} form the pairs (4, 1) and (2, 0); the second
        // is dropped and the pattern is {4, 1}.
        if (uniformWidth_) {
            dash = UserLengthToDevice(cr, dash);
            gap = UserLengthToDevice(cr, gap);
        }
        if (PenUsableLength(dash) && PenUsableLength(gap)) {
            pattern.push_back(dash);
            pattern.push_back(gap);
        }
    }

    cairo_set_line_width(cr, width_);
    cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(cap_));
    cairo_set_dash(cr, pattern.data(), static_cast<int>(pattern.size()), 0.0);
    color_.SetSource(cr);
    // The device width is measured before the identity matrix replaces the scale it depends on.
    // Cairo holds the path in device space, so the swap does not move it, and the restore brings
    // back the user width set above.
    if (uniformWidth_) {
        double deviceWidth = UserLengthToDevice(cr, width_);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, deviceWidth);
        cairo_stroke_preserve(cr);
        cairo_restore(cr);
    } else {
        cairo_stroke_preserve(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0.0);
}

// Scales of 2 and 4 give k = 3, so a width of 0.5 becomes 1.5. A pen of uniform width is scaled
// too.
void ZandelPen::TransformGeometry(const cairo_matrix_t& /*matrix*/, double scaleX, double scaleY) {
    double k = (scaleX + scaleY) / 2;
    width_ *= k;
    PenScaleList(dashSizes_, k);
    PenScaleList(gapSizes_, k);
}

void ZandelPen::SaveXml(XmlElementHandle parent, const char* name) const {
    XmlElementHandle element = XmlAddChildElement(parent, name);
    XmlSetChildDouble(element, "width", width_);
    XmlSetChildBool(element, "uniform_width", uniformWidth_ ? 1 : 0);
    WriteDoubleListXml(element, "dash_sizes", dashSizes_);
    WriteDoubleListXml(element, "gap_sizes", gapSizes_);
    WriteColorXml(element, "color", color_);
    XmlSetChildUInt32(element, "opacity", color_.alpha);
    XmlSetChildText(element, "cap", PenCapName(cap_));
    XmlSetChildUInt32(element, "style", static_cast<uint32_t>(style_));
}

void ZandelPen::LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    if (node == nullptr) return;
    XmlElementHandle element = parent != nullptr ? node->FindChildElement(parent, name) : nullptr;
    width_ = node->GetChildDouble(element, "width");
    uniformWidth_ = ReadBoolXml(node, element, "uniform_width");
    dashSizes_ = ReadDoubleListXml(node, element, "dash_sizes");
    gapSizes_ = ReadDoubleListXml(node, element, "gap_sizes");
    color_ = ReadColorXml(node, element, "color");
    // Has to follow the colour, which overwrites alpha as well. Only the low byte is kept: 300
    // becomes 44.
    color_.alpha = static_cast<uint8_t>(node->GetChildUInt32(element, "opacity") & 0xFF);
    cap_ = PenCapFromName(node->GetChildText(element, "cap"));
    style_ = static_cast<int>(node->GetChildUInt32(element, "style"));
}
