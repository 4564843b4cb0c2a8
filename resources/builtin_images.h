// The built-in images: one zip archive of PNG pictures compiled into the program, read by
// entry name. Every toolbar, start page, dialog, logo and icon of the GUI takes its pictures
// from here, so the program needs no image files beside it.
#ifndef ORV_RESOURCES_BUILTIN_IMAGES_H
#define ORV_RESOURCES_BUILTIN_IMAGES_H

#include <cstddef>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/string.h>

class wxZipEntry;
class wxZipInputStream;

// The archive bytes: a standard zip archive, constant for the life of the program.
struct BuiltinArchive {
    const unsigned char* data;
    size_t size;
};
BuiltinArchive GetBuiltinArchive();

// Converts the name to its internal zip form (forward slashes, no leading "./" or "/"; a
// backslash counts as a separator too) and reads the entries from the first on until one's
// internal name equals it, letter case included. Returns that entry, with the stream open on
// its data (the caller deletes the entry), or null when no entry has the name.
wxZipEntry* FindZipEntry(const wxString& name, wxZipInputStream& zip);

// The same three readers over another archive of the same form (a library's own images).
wxImage LoadImageFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type);
wxBitmap LoadBitmapFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type);
wxIcon LoadIconFromZip(const BuiltinArchive& archive, const wxString& name, wxBitmapType type);

// The named entry decoded as an image of the given type; an invalid image when there is no such
// entry or it does not decode as that type. Needs no display and touches no window.
wxImage LoadImageFromArchive(const wxString& name, wxBitmapType type);

// The named entry as a bitmap at screen depth, or wxNullBitmap. GUI thread only.
wxBitmap LoadBitmapFromArchive(const wxString& name, wxBitmapType type);

// The named entry as an icon, or wxNullIcon. GUI thread only.
wxIcon LoadIconFromArchive(const wxString& name, wxBitmapType type);

#endif
