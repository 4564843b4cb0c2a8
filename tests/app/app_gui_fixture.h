// The toolkit start shared by the window tests of the app folder.
#ifndef ORV_TESTS_APP_APP_GUI_FIXTURE_H
#define ORV_TESTS_APP_APP_GUI_FIXTURE_H

// True when the toolkit started with a display (under xvfb-run); the window tests skip otherwise.
bool HaveDisplay();

#endif
