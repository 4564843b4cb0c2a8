// What the built-in image tests expect of the archive.
#ifndef ORV_TESTS_RESOURCES_BUILTIN_IMAGES_FIXTURE_H
#define ORV_TESTS_RESOURCES_BUILTIN_IMAGES_FIXTURE_H

#include <vector>

#include "tests/resources/gui_test_fixture.h"

// One picture the GUI asks for: its entry name and the size its callers lay out.
struct ExpectedPicture {
    const char* name;
    int width;
    int height;
};

// Every entry, in archive order.
const std::vector<ExpectedPicture>& ExpectedPictures();

#endif
