// What the built-in image tests expect of the archive, and the toolkit set-up they share.
#ifndef ORV_TESTS_RESOURCES_BUILTIN_IMAGES_FIXTURE_H
#define ORV_TESTS_RESOURCES_BUILTIN_IMAGES_FIXTURE_H

#include <vector>

// One picture the GUI asks for: its entry name and the size its callers lay out.
struct ExpectedPicture {
    const char* name;
    int width;
    int height;
};

// Every entry, in archive order.
const std::vector<ExpectedPicture>& ExpectedPictures();

// True when the toolkit could open a display at start (bitmaps can be made); the decoding
// tests run either way.
bool HaveDisplay();

#endif
