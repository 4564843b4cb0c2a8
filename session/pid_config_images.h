// The PID Config list's four state images, 32 x 15 pixels: a 13 x 13 check box (ticked or
// empty) beside a 16 x 15 mark, a green tick for a supported PID and a red cross for an
// unsupported one. Transparent elsewhere. In the order of PidStateImage.
#ifndef ORV_SESSION_PID_CONFIG_IMAGES_H
#define ORV_SESSION_PID_CONFIG_IMAGES_H

// clang-format off
static const char* const kPidUncheckedSupportedXpm[] = {
    "32 15 6 1",
    "  c None",
    "# c #404040",
    "w c #FFFFFF",
    "k c #000000",
    "g c #109010",
    "r c #D01818",
    "                                ",
    " #############                  ",
    " #wwwwwwwwwww#                  ",
    " #wwwwwwwwwww#               g  ",
    " #wwwwwwwwwww#              gg  ",
    " #wwwwwwwwwww#             ggg  ",
    " #wwwwwwwwwww#            ggg   ",
    " #wwwwwwwwwww#    g      ggg    ",
    " #wwwwwwwwwww#    gg    ggg     ",
    " #wwwwwwwwwww#    ggg  ggg      ",
    " #wwwwwwwwwww#     gggggg       ",
    " #wwwwwwwwwww#      gggg        ",
    " #wwwwwwwwwww#       gg         ",
    " #############                  ",
    "                                "
};

// The first string is the XPM header: 32 wide, 15 high, 6 colours, 1 character per pixel. It must
// agree with what follows, so 6 colour strings and then 15 rows of 32 characters each. This
// picture has no k or g pixels, but both colours stay declared and therefore count towards the 6.
static const char* const kPidUncheckedUnsupportedXpm[] = {
    "32 15 6 1",
    "  c None",
    "# c #404040",
    "w c #FFFFFF",
    "k c #000000",
    "g c #109010",
    "r c #D01818",
    "                                ",
    " #############                  ",
    " #wwwwwwwwwww#    rr        rr  ",
    " #wwwwwwwwwww#     rr      rr   ",
    " #wwwwwwwwwww#      rr    rr    ",
    " #wwwwwwwwwww#       rr  rr     ",
    " #wwwwwwwwwww#        rrrr      ",
    " #wwwwwwwwwww#         rr       ",
    " #wwwwwwwwwww#        rrrr      ",
    " #wwwwwwwwwww#       rr  rr     ",
    " #wwwwwwwwwww#      rr    rr    ",
    " #wwwwwwwwwww#     rr      rr   ",
    " #wwwwwwwwwww#    rr        rr  ",
    " #############                  ",
    "                                "
};

// The black tick fills rows 4 to 10 of the picture, counted from 0, inside the white field of the
// box; its tip is at column 10 and its lowest pixel at column 6. The green mark to the right
// repeats the one in kPidUncheckedSupportedXpm pixel for pixel, so a change to either mark belongs
// in both arrays, or the mark would shift when a row is toggled.
static const char* const kPidCheckedSupportedXpm[] = {
    "32 15 6 1",
    "  c None",
    "# c #404040",
    "w c #FFFFFF",
    "k c #000000",
    "g c #109010",
    "r c #D01818",
    "                                ",
    " #############                  ",
    " #wwwwwwwwwww#                  ",
    " #wwwwwwwwwww#               g  ",
    " #wwwwwwwwkww#              gg  ",
    " #wwwwwwwkkww#             ggg  ",
    " #wwkwwwkkkww#            ggg   ",
    " #wwkkwkkkwww#    g      ggg    ",
    " #wwkkkkkwwww#    gg    ggg     ",
    " #wwwkkkwwwww#    ggg  ggg      ",
    " #wwwwkwwwwww#     gggggg       ",
    " #wwwwwwwwwww#      gggg        ",
    " #wwwwwwwwwww#       gg         ",
    " #############                  ",
    "                                "
};

// Combines the ticked box of kPidCheckedSupportedXpm with the red cross of
// kPidUncheckedUnsupportedXpm, so a redrawn tick or cross has to be carried over here too. The
// cross spans rows 2 to 12 and its arms meet at row 7, columns 23 and 24. Column 0 and columns 14
// to 17 stay transparent, which keeps the box apart from the mark.
static const char* const kPidCheckedUnsupportedXpm[] = {
    "32 15 6 1",
    "  c None",
    "# c #404040",
    "w c #FFFFFF",
    "k c #000000",
    "g c #109010",
    "r c #D01818",
    "                                ",
    " #############                  ",
    " #wwwwwwwwwww#    rr        rr  ",
    " #wwwwwwwwwww#     rr      rr   ",
    " #wwwwwwwwkww#      rr    rr    ",
    " #wwwwwwwkkww#       rr  rr     ",
    " #wwkwwwkkkww#        rrrr      ",
    " #wwkkwkkkwww#         rr       ",
    " #wwkkkkkwwww#        rrrr      ",
    " #wwwkkkwwwww#       rr  rr     ",
    " #wwwwkwwwwww#      rr    rr    ",
    " #wwwwwwwwwww#     rr      rr   ",
    " #wwwwwwwwwww#    rr        rr  ",
    " #############                  ",
    "                                "
};

// clang-format on

#endif
