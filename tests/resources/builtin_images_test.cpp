/*
 * Tests the archive of pictures built into the program, from its raw zip bytes up to the images,
 * bitmaps and icons loaded from it. The table from ExpectedPictures is the yardstick for names,
 * order and sizes, while the helpers list the archive's entries and judge decoded pixels. Lookup
 * tests go through FindZipEntry and LoadImageFromArchive side by side, so that the two must agree.
 * A last test writes the bytes to disk and has Python read them, which checks the archive without
 * the toolkit's own zip code. The image handlers for PNG and JPEG must be registered before these
 * tests run.
 */
#include "resources/builtin_images.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zipstrm.h>

#include "tests/resources/builtin_images_fixture.h"

namespace {

// True when the image shows something: some visible pixels, in more than one colour.
bool ShowsSomething(const wxImage& image) {
    std::set<unsigned long> colours;
    const int pixels = image.GetWidth() * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    // wxImage keeps alpha in an array of its own, one byte per pixel beside three for the colour,
    // and images without transparency have none.
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (int i = 0; i < pixels; ++i) {
        // Nearly clear pixels are left out because colour data under them would not be seen: a
        // blank picture must not pass through its hidden colours.
        if (alpha && alpha[i] < 64) {
            continue;
        }
        // Packs the three bytes into one number as the set's key, so red 255, green 128, blue 0
        // becomes 0xff8000.
        colours.insert((rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2]);
    }
    return colours.size() >= 2;
}

// Walks the zip from its start, so the names come in stored order with any duplicates kept. The
// internal form has forward slashes on every platform.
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

// The stream is closed on return, which flushes the bytes before another process opens the file.
void WriteFile(const std::string& path, const unsigned char* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs the Python zip reader on the file: its exit code (-1 when it did not run) and what it
// printed.
int RunZipCheck(const std::string& path, std::string& output) {
    // Error output is joined to the normal output, so the reader's complaint appears in the
    // message of a failed assertion.
    const std::string command = std::string(ORV_SYSTEM_PYTHON) + " " + ORV_TEST_SOURCE_DIR +
                                "/zip_check.py " + path + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return -1;
    }
    char buffer[512];
    // Callers may reuse one string for several runs; what an earlier run printed is dropped here.
    output.clear();
    // Reads until the pipe's end before pclose, so the child cannot stall on a full pipe while it
    // is being waited for.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A child ended by a signal has no exit code and gives -1. A shell that cannot find the
    // command exits with 127, so that case differs from -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BuiltinImages, EveryPictureIsFoundAndDecodesToItsSize) {
    for (const ExpectedPicture& picture : ExpectedPictures()) {
        SCOPED_TRACE(picture.name);
        const wxImage image = LoadImageFromArchive(picture.name, wxBITMAP_TYPE_PNG);
        // Stops the whole test at the first picture that fails to decode, since the size and pixel
        // checks need a valid image.
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetWidth(), picture.width);
        EXPECT_EQ(image.GetHeight(), picture.height);
        EXPECT_TRUE(ShowsSomething(image));
    }
}

TEST(BuiltinImages, ArchiveHoldsThePicturesInTheirOrderAndNothingElse) {
    const std::vector<std::string> names = ArchiveNames(GetBuiltinArchive());
    // Comparing whole vectors catches a missing, extra, repeated or reordered entry at once.
    EXPECT_EQ(names, ExpectedNames());
    // Calling back() on an empty vector is undefined, so this must stop the test first.
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "images/import2_128x128.png");
}

TEST(BuiltinImages, WhiteBackgroundIconIsOpaqueWhereThePlainOneIsClear) {
    const wxImage plain = LoadImageFromArchive("kestrix32x32.png", wxBITMAP_TYPE_PNG);
    const wxImage white = LoadImageFromArchive("kestrix32x32_whitebg.png", wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(plain.IsOk());
    ASSERT_TRUE(white.IsOk());
    // GetAlpha may only be asked of an image that has an alpha channel.
    ASSERT_TRUE(plain.HasAlpha());
    EXPECT_EQ(plain.GetAlpha(0, 0), 0);
    // An opaque picture may decode with no alpha channel at all, which counts as opaque too.
    EXPECT_TRUE(!white.HasAlpha() || white.GetAlpha(0, 0) == 255);
    EXPECT_EQ(white.GetRed(0, 0), 255);
    EXPECT_EQ(white.GetGreen(0, 0), 255);
    EXPECT_EQ(white.GetBlue(0, 0), 255);
    // The tile itself is the same mark in both.
    EXPECT_EQ(white.GetRed(16, 3), plain.GetRed(16, 3));
    EXPECT_EQ(white.GetBlue(16, 3), plain.GetBlue(16, 3));
}

// The values 0, 1 and 2 serve as indexes into the rgb array of the probe test, so their order must
// stay red, green, blue.
enum Channel { kRed, kGreen, kBlue };

// A point inside the picture's main fill and the colour channel that must lead there.
struct ColourProbe {
    const char* name;
    int x, y;
    Channel leads;
};

TEST(BuiltinImages, PicturesNamedForAColourShowIt) {
    const ColourProbe probes[] = {
        {"images/bullet_ball_green.png", 8, 10, kGreen},
        {"images/bullet_ball_red.png", 8, 10, kRed},
        {"images/media_play_green.png", 7, 8, kGreen},
        {"images/media_stop_red.png", 8, 8, kRed},
        {"images/media_pause.png", 4, 8, kBlue},
        {"images/folder_green.png", 8, 11, kGreen},
        {"images/folder_small.png", 8, 11, kRed},  // yellow: red and green over blue
        {"images/disk_green.png", 1, 7, kGreen},
        {"images/disk_blue_16x16.png", 1, 7, kBlue},
        {"images/disk_blue.png", 1, 10, kBlue},
        {"images/document_plain_green.png", 5, 3, kGreen},
        {"images/car_compact_orange_16x16.png", 8, 9, kRed},
        {"images/car_sedan_orange.png", 15, 19, kRed},
        {"images/trafficlight_green.png", 17, 26, kGreen},
    };
    for (const ColourProbe& probe : probes) {
        SCOPED_TRACE(probe.name);
        const wxImage image = LoadImageFromArchive(probe.name, wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(image.IsOk());
        const int rgb[3] = {image.GetRed(probe.x, probe.y), image.GetGreen(probe.x, probe.y),
                            image.GetBlue(probe.x, probe.y)};
        // The leading channel must beat both others by at least 30: with red at 200, green and
        // blue may reach 170. This holds for the yellow folder too, whose red must lead its green
        // as well as its blue.
        for (int other = 0; other < 3; ++other) {
            if (other != probe.leads) {
                EXPECT_GE(rgb[probe.leads], rgb[other] + 30)
                    << "rgb " << rgb[0] << "," << rgb[1] << "," << rgb[2];
            }
        }
        if (image.HasAlpha()) {
            EXPECT_EQ(image.GetAlpha(probe.x, probe.y), 255);
        }
    }
}

// Pictures drawn from one drawing in two forms (recoloured, or with a badge) are not alike.
TEST(BuiltinImages, TwoFormsOfOneDrawingDiffer) {
    const char* const pairs[][2] = {
        {"images/folder_small_16x16.png", "images/folder_green.png"},
        {"images/disk_blue_16x16.png", "images/disk_green.png"},
        {"images/document_plain_16x16.png", "images/document_plain_green.png"},
        {"images/bullet_ball_green.png", "images/bullet_ball_red.png"},
        {"images/car_sedan_orange.png", "images/car_sedan_grey_warning.png"},
        {"images/plug.png", "images/plug_info.png"},
        {"images/wheel.png", "images/wheel_new_32x32.png"},
        {"images/gauge_32x32.png", "images/gauge_star_32x32.png"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " / " + pair[1]);
        const wxImage a = LoadImageFromArchive(pair[0], wxBITMAP_TYPE_PNG);
        const wxImage b = LoadImageFromArchive(pair[1], wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(a.IsOk());
        ASSERT_TRUE(b.IsOk());
        // The loop below reads both pictures at the same coordinates, so unequal sizes must end
        // the test here.
        ASSERT_EQ(a.GetSize(), b.GetSize());
        int differing = 0;
        for (int y = 0; y < a.GetHeight(); ++y) {
            for (int x = 0; x < a.GetWidth(); ++x) {
                const int d = std::abs(a.GetRed(x, y) - b.GetRed(x, y)) +
                              std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
                              std::abs(a.GetBlue(x, y) - b.GetBlue(x, y));
                // The sum of the three channel differences must exceed 60, so a shift of 20 in
                // each channel still counts as the same colour.
                differing += d > 60 ? 1 : 0;
            }
        }
        // At least a twentieth of the pixels must differ, rounded down: for a 16 by 16 picture,
        // 256 / 20 gives 12.
        EXPECT_GE(differing, a.GetWidth() * a.GetHeight() / 20);
    }
}

struct Lookup {
    const char* asked;
    const char* found;  // the entry it finds, or null
};

TEST(BuiltinImages, NamesAreMatchedInTheirInternalFormWithLetterCase) {
    // A leading "./" and backslashes are accepted, so ".\images\privatelabel\hollin.png" finds its
    // entry. A change of letter case, a missing folder or a missing or doubled extension finds
    // nothing.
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
        // Each lookup gets a fresh stream, so the place where the previous search stopped cannot
        // affect the next.
        wxMemoryInputStream bytes(archive.data, archive.size);
        wxZipInputStream zip(bytes);
        std::unique_ptr<wxZipEntry> entry(FindZipEntry(lookup.asked, zip));
        if (!lookup.found) {
            EXPECT_FALSE(entry);
            // The loader must refuse the same names as the search.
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
        // Compares three colour bytes per pixel; alpha lies in a separate array and is not
        // compared.
        EXPECT_EQ(0, memcmp(image.GetData(), direct.GetData(),
                            3 * size_t(image.GetWidth()) * image.GetHeight()));
    }
}

// Counts what the toolkit would have shown the user as log messages.
class CountingLog : public wxLog {
public:
    int messages = 0;

protected:
    // Only counts the record and passes it nowhere, so nothing is displayed while this log is
    // active.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++messages; }
};

TEST(BuiltinImages, MissingOrUndecodablePicturesGiveTheNullBitmapAndIcon) {
    // The JPEG decoder is there, so the PNG entry fails for its type alone.
    ASSERT_NE(wxImage::FindHandler(wxBITMAP_TYPE_JPEG), nullptr);
    CountingLog log;
    // The active target is a global pointer, here to an object on the stack. It must be put back
    // before the test returns, so only EXPECT checks stand in between: a failing ASSERT would
    // return early and leave the pointer dangling.
    wxLog* const previous = wxLog::SetActiveTarget(&log);
    // Proves that the entry exists and decodes as PNG, so the JPEG failures below are not due to a
    // wrong name.
    EXPECT_TRUE(LoadImageFromArchive("images/folder.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadImageFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());
    EXPECT_FALSE(LoadBitmapFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());
    EXPECT_FALSE(LoadIconFromArchive("images/folder.png", wxBITMAP_TYPE_JPEG).IsOk());

    EXPECT_FALSE(LoadBitmapFromArchive("images/no_such_picture.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadIconFromArchive("images/no_such_picture.png", wxBITMAP_TYPE_PNG).IsOk());
    EXPECT_FALSE(LoadBitmapFromArchive("images/Folder.png", wxBITMAP_TYPE_PNG).IsOk());
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(log.messages, 0) << "a failed load is silent";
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
    // The closing status line is removed so that only entry names remain for the comparison.
    listed.pop_back();
    EXPECT_EQ(listed, ExpectedNames());

    // The check is real: one changed byte inside the last entry's data fails it.
    wxMemoryInputStream bytes(archive.data, archive.size);
    wxZipInputStream zip(bytes);
    std::unique_ptr<wxZipEntry> last(FindZipEntry("images/import2_128x128.png", zip));
    ASSERT_TRUE(last);
    // The damage is done to a copy, leaving the built-in bytes as they are for other tests.
    std::vector<unsigned char> damaged(archive.data, archive.data + archive.size);
    // The offset is that of the entry's local header, which stands before its name and data.
    const size_t header = size_t(last->GetOffset());
    // Keeps the reads of the length bytes at 26 to 29 inside the buffer.
    ASSERT_LT(header + 30, damaged.size());
    // A local header has 30 fixed bytes, then the name and an extra field, whose lengths are
    // stored low byte first at 26 and 28. This name has 26 characters, so without an extra field
    // the data begins 56 bytes after the header's start.
    const size_t data = header + 30 + (damaged[header + 26] | damaged[header + 27] << 8) +
                        (damaged[header + 28] | damaged[header + 29] << 8);
    // Aiming at the middle of the compressed data keeps the change away from the headers, so the
    // zip's structure stays readable.
    const size_t middle = data + size_t(last->GetCompressedSize()) / 2;
    ASSERT_LT(middle, damaged.size());
    // XOR with a nonzero value changes the byte whatever it held before.
    damaged[middle] ^= 0x5a;
    const std::string bad_path = std::string(ORV_TEST_BINARY_DIR) + "/builtin_images_bad.zip";
    WriteFile(bad_path, damaged.data(), damaged.size());
    // Expects exactly 1 rather than just not 0, so a reader that could not be started (-1 or 127)
    // does not pass for a detected error.
    EXPECT_EQ(RunZipCheck(bad_path, output), 1) << output;
}

}  // namespace
