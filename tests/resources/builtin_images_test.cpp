#include "resources/builtin_images.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include "tests/resources/builtin_images_fixture.h"

namespace {

// True when the image shows something: some visible pixels, in more than one colour.
bool ShowsSomething(const wxImage& image) {
    std::set<unsigned long> colours;
    const int pixels = image.GetWidth() * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (int i = 0; i < pixels; ++i) {
        if (alpha && alpha[i] < 64) {
            continue;
        }
        colours.insert((rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2]);
    }
    return colours.size() >= 2;
}

std::vector<std::string> ArchiveNames(const BuiltinArchive& archive) {
    wxMemoryInputStream bytes(archive.data, archive.size);
    wxZipInputStream zip(bytes);
    std::vector<std::string> names;
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        names.push_back(entry->GetInternalName().ToStdString());
    }
    return names;
}

std::vector<std::string> ExpectedNames() {
    std::vector<std::string> names;
    for (const ExpectedPicture& picture : ExpectedPictures()) {
        names.push_back(picture.name);
    }
    return names;
}

void WriteFile(const std::string& path, const unsigned char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs the Python zip reader on the file: its exit code (-1 when it did not run) and what it
// printed.
int RunZipCheck(const std::string& path, std::string& output) {
    const std::string command = std::string(ORV_SYSTEM_PYTHON) + " " + ORV_TEST_SOURCE_DIR +
                                "/zip_check.py " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[512];
    output.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BuiltinImages, EveryPictureIsFoundAndDecodesToItsSize) {
    for (const ExpectedPicture& picture : ExpectedPictures()) {
        SCOPED_TRACE(picture.name);
        const wxImage image = LoadImageFromArchive(picture.name, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), picture.width);
        EXPECT_EQ(image.GetHeight(), picture.height);
        EXPECT_TRUE(ShowsSomething(image));
    }
}

TEST(BuiltinImages, ArchiveHoldsThePicturesInTheirOrderAndNothingElse) {
    const std::vector<std::string> names = ArchiveNames(GetBuiltinArchive());
    EXPECT_EQ(names, ExpectedNames());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "images/import2_128x128.png");
}

TEST(BuiltinImages, WhiteBackgroundIconIsOpaqueWhereThePlainOneIsClear) {
    const wxImage plain = LoadImageFromArchive("kestrix32x32.png", wxBITMAP_TYPE_PNG);
    const wxImage white = LoadImageFromArchive("kestrix32x32_whitebg.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(plain.IsOk());
    ASSERT_TRUE(white.IsOk());
    ASSERT_TRUE(plain.HasAlpha());
    EXPECT_EQ(plain.GetAlpha(0, 0), 0);
    EXPECT_TRUE(!white.HasAlpha() || white.GetAlpha(0, 0) == 255);
    EXPECT_EQ(white.GetRed(0, 0), 255);
    EXPECT_EQ(white.GetGreen(0, 0), 255);
    EXPECT_EQ(white.GetBlue(0, 0), 255);
    // The tile itself is the same mark in both.
    EXPECT_EQ(white.GetRed(16, 3), plain.GetRed(16, 3));
    EXPECT_EQ(white.GetBlue(16, 3), plain.GetBlue(16, 3));
}

struct Lookup {
    const char* asked;
    const char* found;  // the entry it finds, or null
};

TEST(BuiltinImages, NamesAreMatchedInTheirInternalFormWithLetterCase) {
    const Lookup lookups[] = {
        {"kestrix16x16.png", "kestrix16x16.png"},
        {"images/folder.png", "images/folder.png"},
        {"./images/folder.png", "images/folder.png"},
        {"images\\folder.png", "images/folder.png"},
        {".\\images\\privatelabel\\hollin.png", "images/privatelabel/hollin.png"},
        {"images/import2_128x128.png", "images/import2_128x128.png"},
        {"images/Folder.png", nullptr},
        {"IMAGES/folder.png", nullptr},
        {"images/folder.PNG", nullptr},
        {"Kestrix16x16.png", nullptr},
        {"images/folder", nullptr},
        {"folder.png", nullptr},
        {"images/folder.png.png", nullptr},
        {"images/privatelabel/ravko_small.png", nullptr},
        {"images/", nullptr},
        {"", nullptr},
    };
    const BuiltinArchive archive = GetBuiltinArchive();
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.asked);
        wxMemoryInputStream bytes(archive.data, archive.size);
        wxZipInputStream zip(bytes);
        std::unique_ptr<wxZipEntry> entry(FindZipEntry(lookup.asked, zip));
        if (!lookup.found) {
            EXPECT_FALSE(entry);
            EXPECT_FALSE(LoadImageFromArchive(lookup.asked, wxBITMAP_TYPE_PNG).IsOk());
            continue;
        }
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->GetInternalName(), lookup.found);
        // The stream stands at the found entry's data.
        wxImage image;
        ASSERT_TRUE(image.LoadFile(zip, wxBITMAP_TYPE_PNG));
        const wxImage direct = LoadImageFromArchive(lookup.asked, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(direct.IsOk());
        EXPECT_EQ(image.GetSize(), direct.GetSize());
        EXPECT_EQ(0, memcmp(image.GetData(), direct.GetData(),
                            3 * size_t(image.GetWidth()) * image.GetHeight()));
    }
}

TEST(BuiltinImages, MissingOrUndecodablePicturesGiveTheNullBitmapAndIcon) {
    // The JPEG decoder is there, so the PNG entry fails for its type alone.
    ASSERT_NE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG), nullptr);
    EXPECT_TRUE(LoadImageFromArchive("images/folder.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadImageFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());
    EXPECT_FALSE(LoadBitmapFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());
    EXPECT_FALSE(LoadIconFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());

    EXPECT_FALSE(LoadBitmapFromArchive("images/no_such_picture.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadIconFromArchive("images/no_such_picture.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadBitmapFromArchive("images/Folder.png", wxBITMAP_TYPE_PNG).IsOk());
}

TEST(BuiltinImages, PythonReadsTheArchiveAsAStandardZip) {
    const BuiltinArchive archive = GetBuiltinArchive();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/builtin_images.zip";
    WriteFile(path, archive.data, archive.size);
    std::string output;
    ASSERT_EQ(RunZipCheck(path, output), 0) << output;

    std::istringstream lines(output);
    std::vector<std::string> listed;
    for (std::string line; std::getline(lines, line);) {
        listed.push_back(line);
    }
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), "crc ok");
    listed.pop_back();
    EXPECT_EQ(listed, ExpectedNames());

    // The check is real: one changed byte inside the last entry's data fails it.
    wxMemoryInputStream bytes(archive.data, archive.size);
    wxZipInputStream zip(bytes);
    std::unique_ptr<wxZipEntry> last(FindZipEntry("images/import2_128x128.png", zip));
    ASSERT_TRUE(last);
    std::vector<unsigned char> damaged(archive.data, archive.data + archive.size);
    const size_t header = size_t(last->GetOffset());
    ASSERT_LT(header + 30, damaged.size());
    const size_t data = header + 30 + (damaged[header + 26] | damaged[header + 27] << 8) +
                        (damaged[header + 28] | damaged[header + 29] << 8);
    const size_t middle = data + size_t(last->GetCompressedSize()) / 2;
    ASSERT_LT(middle, damaged.size());
    damaged[middle] ^= 0x5a;
    const std::string bad_path = std::string(ORV_TEST_BINARY_DIR) + "/builtin_images_bad.zip";
    WriteFile(bad_path, damaged.data(), damaged.size());
    EXPECT_EQ(RunZipCheck(bad_path, output), 1) << output;
}

}  // namespace
