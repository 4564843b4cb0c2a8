#include "vector/core/vector_dashboard.h"

#include <wx/intl.h>

#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_xml.h"

namespace {

ZandelLayer* DashboardNewLayer(const wxString& description) {
    auto* layer = new ZandelLayer;
    layer->SetDescription(BaseString(description.utf8_str().data()));
    return layer;
}

}  // namespace

ZandelDashboard::ZandelDashboard() {
    AddChild(DashboardNewLayer(wxGetTranslation("Background")));
    AddChild(DashboardNewLayer(wxGetTranslation("Foreground")));
}

ZandelDashboard& ZandelDashboard::operator=(const ZandelDashboard& other) {
    if (&other == this) return *this;
    ZandelObject::operator=(other);
    openPassword_ = other.openPassword_;
    editPassword_ = other.editPassword_;
    background_ = other.background_;
    maintainAspectRatio_ = other.maintainAspectRatio_;
    aspectRatioX_ = other.aspectRatioX_;
    aspectRatioY_ = other.aspectRatioY_;
    SetDirty(true);
    return *this;
}

wxString ZandelDashboard::GetTypeName() const { return wxGetTranslation("Dashboard"); }

bool ZandelDashboard::CanAcceptChild(const ZandelObject* candidate) const {
    return candidate != nullptr && candidate->GetTypeId() == kZandelLayer;
}

void ZandelDashboard::HashPlainPasswords() {
    openPassword_ = ZandelStoredPasswordForm(openPassword_);
    editPassword_ = ZandelStoredPasswordForm(editPassword_);
}

void ZandelDashboard::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    HashPlainPasswords();
    XmlSetChildText(properties, "open_password", openPassword_.c_str());
    XmlSetChildText(properties, "edit_password", editPassword_.c_str());
    XmlRemoveChildElements(properties, "background_color");
    WriteColorXml(properties, "background_color", background_);
    XmlSetChildBool(properties, "maintain_aspect_ratio", maintainAspectRatio_ ? 1 : 0);
    XmlSetChildDouble(properties, "aspect_ratio_x", aspectRatioX_);
    XmlSetChildDouble(properties, "aspect_ratio_y", aspectRatioY_);
}

void ZandelDashboard::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    if (node == nullptr) return;
    openPassword_ = node->GetChildText(properties, "open_password");
    editPassword_ = node->GetChildText(properties, "edit_password");
    background_ = ReadColorXml(node, properties, "background_color");
    maintainAspectRatio_ = ReadBoolXml(node, properties, "maintain_aspect_ratio");
    aspectRatioX_ = node->GetChildDouble(properties, "aspect_ratio_x");
    aspectRatioY_ = node->GetChildDouble(properties, "aspect_ratio_y");
    if (aspectRatioX_ == 0 || aspectRatioY_ == 0) {
        aspectRatioX_ = 1.0;
        aspectRatioY_ = 1.0;
    }
}

void ZandelDashboard::SetBackgroundColor(const RgbaColor& color) {
    if (color.red == background_.red && color.green == background_.green &&
        color.blue == background_.blue && color.alpha == background_.alpha) {
        return;
    }
    background_ = color;
    SetDirty(true);
}

void ZandelDashboard::SetMaintainAspectRatio(bool maintain) {
    if (maintain == maintainAspectRatio_) return;
    maintainAspectRatio_ = maintain;
    SetDirty(true);
}

void ZandelDashboard::SetAspectRatioX(double ratio) {
    if (ZandelStoreDouble(aspectRatioX_, ratio)) SetDirty(true);
}

void ZandelDashboard::SetAspectRatioY(double ratio) {
    if (ZandelStoreDouble(aspectRatioY_, ratio)) SetDirty(true);
}
