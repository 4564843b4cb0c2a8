// ZandelDashboard: the root of every vector dashboard tree, with the document-wide settings
// a file keeps: the open and edit passwords (in their stored form, vector_password.h), the
// background colour below the lowest layer and the aspect ratio the canvas may keep.
#ifndef ORV_VECTOR_CORE_VECTOR_DASHBOARD_H
#define ORV_VECTOR_CORE_VECTOR_DASHBOARD_H

#include "graphics/rgba_color.h"
#include "vector/core/vector_object.h"

class ZandelDashboard : public ZandelObject {
public:
    // No passwords, background 128, 128, 128, opaque, no aspect ratio kept (1 : 1), and two
    // empty layers described "Background" and "Foreground" (translated).
    ZandelDashboard();
    ZandelDashboard(const ZandelDashboard& other) = default;
    // Replaces the children and copies every document field; the root is dirty afterwards.
    ZandelDashboard& operator=(const ZandelDashboard& other);
    void Assign(const ZandelDashboard& other) { *this = other; }

    uint32_t GetTypeId() const override { return kZandelDashboard; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelDashboard(*this); }
    // Only a layer.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // The base properties, then "open_password", "edit_password" (a password still in the
    // clear is hashed first, and kept hashed), "background_color", "maintain_aspect_ratio",
    // "aspect_ratio_x" and "aspect_ratio_y".
    void SaveProperties(XmlElementHandle properties) override;
    // The same; a ratio that reads as exactly 0 (a missing one included) sets both to 1.
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;
    // Replaces passwords held in the clear (a document of an earlier version) by their
    // stored form.
    void HashPlainPasswords();

    // The stored forms: empty, a hash, or a password in the clear read from an old document.
    BaseString GetOpenPassword() const { return openPassword_; }
    void SetOpenPassword(const BaseString& stored) { openPassword_ = stored; }
    BaseString GetEditPassword() const { return editPassword_; }
    void SetEditPassword(const BaseString& stored) { editPassword_ = stored; }
    RgbaColor GetBackgroundColor() const { return background_; }
    void SetBackgroundColor(const RgbaColor& color);
    bool GetMaintainAspectRatio() const { return maintainAspectRatio_; }
    void SetMaintainAspectRatio(bool maintain);
    double GetAspectRatioX() const { return aspectRatioX_; }
    void SetAspectRatioX(double ratio);
    double GetAspectRatioY() const { return aspectRatioY_; }
    void SetAspectRatioY(double ratio);

private:
    BaseString openPassword_;
    BaseString editPassword_;
    RgbaColor background_{128, 128, 128, 255};
    bool maintainAspectRatio_ = false;
    double aspectRatioX_ = 1.0;
    double aspectRatioY_ = 1.0;
};

#endif
