/*
 * Lets window tests run pending events, save screen areas as PNG files and replace the toolkit's
 * translations. A screenshot by name becomes a path, waits for the window to be painted and then
 * copies its rectangle from the screen. For translations, a map of texts is packed into a binary
 * catalog in memory, a loader hands it to a new lookup object, and that object is the toolkit's
 * global one while the scoped object lives.
 */
#include "tests/app/app_gui_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <wx/image.h>
#include <wx/translation.h>
#include <wx/window.h>

void PumpWindowEvents(bool idle) { guitest::DrainEvents(idle); }

bool SaveScreenAreaAs(const wxRect& rect, const std::string& path) {
    return ScreenImageOf(rect).SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

bool SaveWindowScreenshotAs(wxWindow* window, const std::string& path) {
    if (!guitest::WaitUntilPainted(window)) return false;
    // The pixels come from the screen, so another window lying over this one is in the picture
    // too.
    return SaveScreenAreaAs(window->GetScreenRect(), path);
}

bool SaveWindowScreenshot(wxWindow* window, const std::string& name) {
    return SaveWindowScreenshotAs(window, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
}

namespace {

// A message catalog in the binary form the toolkit reads: header, the tables of original and
// translated strings (length and offset each), then the strings with their terminating zeros.
std::vector<char> BuildCatalog(const std::map<std::string, std::string>& translations) {
    const uint32_t count = static_cast<uint32_t>(translations.size());
    // The header is 7 words of 4 bytes, and each table entry takes 8. With two texts the tables
    // start at 28 and 44 and the strings at 60.
    const uint32_t originals = 28;
    const uint32_t translated = originals + 8 * count;
    uint32_t offset = translated + 8 * count;
    std::vector<uint32_t> words = {0x950412de, 0, count, originals, translated, 0, offset};
    std::vector<uint32_t> origTable, transTable;
    std::string strings;
    for (const auto& item : translations) {
        // The length leaves out the terminating zero, and the offset is taken before the text is
        // appended. The map's sorted order is also what the format asks of the originals.
        origTable.push_back(static_cast<uint32_t>(item.first.size()));
        origTable.push_back(offset + static_cast<uint32_t>(strings.size()));
        strings += item.first;
        strings += '\0';
    }
    // The same order again, so that entry i of both tables belongs to one text.
    for (const auto& item : translations) {
        transTable.push_back(static_cast<uint32_t>(item.second.size()));
        transTable.push_back(offset + static_cast<uint32_t>(strings.size()));
        strings += item.second;
        strings += '\0';
    }
    words.insert(words.end(), origTable.begin(), origTable.end());
    words.insert(words.end(), transTable.begin(), transTable.end());
    std::vector<char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes.insert(bytes.end(), strings.begin(), strings.end());
    return bytes;
}

class MemoryCatalogLoader : public wxTranslationsLoader {
public:
    explicit MemoryCatalogLoader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}
    // The catalog refers to bytes_ without copying, so the loader has to outlive it.
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString&) override {
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateNonOwned(bytes_.data(), bytes_.size()), domain);
    }
    wxArrayString GetAvailableTranslations(const wxString&) const override {
        wxArrayString languages;
        languages.Add("de");
        return languages;
    }

private:
    std::vector<char> bytes_;
};

}  // namespace

ScopedTestTranslations::ScopedTestTranslations(
    const std::map<std::string, std::string>& translations) {
    wxTranslations* lookup = new wxTranslations;
    std::map<std::string, std::string> catalog = translations;
    // The catalog's header entry; its charset makes the toolkit read the translations as UTF-8.
    catalog[""] = "Content-Type: text/plain; charset=UTF-8\n";
    lookup->SetLoader(new MemoryCatalogLoader(BuildCatalog(catalog)));
    lookup->SetLanguage("de");
    lookup->AddCatalog("test", wxLANGUAGE_ENGLISH_US);
    // Installed only when complete. The toolkit owns the lookup from here on, as the lookup owns
    // its loader.
    wxTranslations::Set(lookup);
}

// Deletes the lookup and its loader. An earlier lookup does not come back, so these scopes must
// not be nested.
ScopedTestTranslations::~ScopedTestTranslations() { wxTranslations::Set(nullptr); }
