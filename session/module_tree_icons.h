// The module tree's four 16 x 16 pictures, drawn as XPM data with a transparent background:
// a control module (a chip), the VIN (an identity card), the calibration id (a page of
// numbers) and the calibration verification number (a tick).
#ifndef ORV_SESSION_MODULE_TREE_ICONS_H
#define ORV_SESSION_MODULE_TREE_ICONS_H

// clang-format off
static const char* const kModuleIconXpm[] = {
"16 16 4 1",
"  c None",
". c #303030",
"+ c #707070",
"@ c #B0B0B0",
"                ",
"    + + + + +   ",
"    + + + + +   ",
"  ............  ",
" +.@@@@@@@@@@.+ ",
"  .@........@.  ",
" +.@.++++++.@.+ ",
"  .@.+@@@@+.@.  ",
" +.@.+@@@@+.@.+ ",
"  .@.++++++.@.  ",
" +.@........@.+ ",
"  .@@@@@@@@@@.  ",
"  ............  ",
"    + + + + +   ",
"    + + + + +   ",
"                "};

static const char* const kVinIconXpm[] = {
"16 16 4 1",
"  c None",
". c #1F3F7F",
"+ c #FFFFFF",
"@ c #3F7FDF",
"                ",
"                ",
" .............. ",
" .++++++++++++. ",
" .+@@@++++++++. ",
" .+@@@+@+++@++. ",
" .+@@@+@+++@++. ",
" .++++++@+@+++. ",
" .+@@@++@+@+++. ",
" .++++++@+@+++. ",
" .+@@@+++@++++. ",
" .++++++++++++. ",
" .............. ",
"                ",
"                ",
"                "};

static const char* const kCalidIconXpm[] = {
"16 16 4 1",
"  c None",
". c #505050",
"+ c #FFFFF0",
"@ c #C06000",
"                ",
"   .........    ",
"   .+++++++..   ",
"   .+@@+@@+.+.  ",
"   .+++++++.... ",
"   .+@+@@+@+.   ",
"   .++++++++.   ",
"   .+@@+@+@+.   ",
"   .++++++++.   ",
"   .+@+@@@++.   ",
"   .++++++++.   ",
"   .+@@+@+@+.   ",
"   .++++++++.   ",
"   ..........   ",
"                ",
"                "};

static const char* const kCvnIconXpm[] = {
"16 16 3 1",
"  c None",
". c #207020",
"+ c #40B040",
"                ",
"                ",
"             .. ",
"            .+. ",
"           .+.  ",
"          .+.   ",
"  ..     .+.    ",
" .++.   .+.     ",
"  .++. .+.      ",
"   .++.+.       ",
"    .++.        ",
"     ..         ",
"                ",
"                ",
"                ",
"                "};
// clang-format on

#endif
