// The toolkit start shared by the window tests of the app folder.
#ifndef ORV_TESTS_APP_APP_GUI_FIXTURE_H
#define ORV_TESTS_APP_APP_GUI_FIXTURE_H

#include <map>
#include <string>

// True when the toolkit started with a display (under xvfb-run); the window tests skip otherwise.
bool HaveDisplay();

// For its lifetime, the translation lookup answers the given English texts with the given
// translations (UTF-8), as a loaded message catalog does; other texts stay English.
class ScopedTestTranslations {
public:
    explicit ScopedTestTranslations(const std::map<std::string, std::string>& translations);
    ~ScopedTestTranslations();
    ScopedTestTranslations(const ScopedTestTranslations&) = delete;
    ScopedTestTranslations& operator=(const ScopedTestTranslations&) = delete;
};

#endif
