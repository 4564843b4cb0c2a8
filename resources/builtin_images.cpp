#include "resources/builtin_images.h"

#include <memory>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

wxZipEntry* FindZipEntry(const wxString& name, wxZipInputStream& zip) {
    // Callers write names as paths in either separator; the archive holds the internal form.
    const wxString wanted = wxZipEntry::GetInternalName(name, wxPATH_DOS);
    if (wanted.empty()) {
        return nullptr;
    }
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        if (entry->GetInternalName() == wanted) {
            return entry;
        }
        delete entry;
    }
    return nullptr;
}

wxImage LoadImageFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type) {
    wxMemoryInputStream bytes(archive.data, archive.size);
    wxZipInputStream zip(bytes);
    std::unique_ptr<wxZipEntry> entry(FindZipEntry(name, zip));
    wxImage image;
    if (entry) {
        // A picture that does not decode is simply absent: the decoders' complaints stay unseen.
        wxLogNull quiet;
        if (type == wxBITMAP_TYPE_ANY) {
            // Telling the format apart needs a stream that can seek, which a deflated entry is
            // not: only then is the entry read into memory first.
            wxMemoryOutputStream data;
            zip.Read(data);
            wxMemoryInputStream picture(data);
            image.LoadFile(picture, type, -1);
        } else {
            image.LoadFile(zip, type, -1);
        }
    }
    return image;
}

wxBitmap LoadBitmapFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type) {
    const wxImage image = LoadImageFromZip(archive, name, type);
    if (!image.IsOk()) {
        return wxNullBitmap;
    }
    return wxBitmap(image, wxBITMAP_SCREEN_DEPTH);
}

wxIcon LoadIconFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type) {
    const wxBitmap bitmap = LoadBitmapFromZip(archive, name, type);
    if (!bitmap.IsOk()) {
        return wxNullIcon;
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

wxImage LoadImageFromArchive(const wxString& name, wxBitmapType type) {
    return LoadImageFromZip(GetBuiltinArchive(), name, type);
}

wxBitmap LoadBitmapFromArchive(const wxString& name, wxBitmapType type) {
    return LoadBitmapFromZip(GetBuiltinArchive(), name, type);
}

wxIcon LoadIconFromArchive(const wxString& name, wxBitmapType type) {
    return LoadIconFromZip(GetBuiltinArchive(), name, type);
}
