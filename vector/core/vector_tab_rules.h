// The vector dashboard tab's rules that need no window: the zoom entries, the choice index a
// factor selects and the factor an entry's text stands for.
#ifndef ORV_VECTOR_CORE_VECTOR_TAB_RULES_H
#define ORV_VECTOR_CORE_VECTOR_TAB_RULES_H

#include <string>

// "Auto", then "50%" .. "200%" in steps of ten.
constexpr int kGaugixZoomEntryCount = 17;
// The entry's text in English ("Auto" untranslated); index 0 .. kGaugixZoomEntryCount - 1.
std::string GaugixZoomEntryText(int index);
// The index a zoom factor selects: the factor is limited to -100..100 (NaN counts as 1.0),
// times ten truncated; 0 is "Auto", anything else the nearest step within 50..200 percent.
int GaugixZoomIndexOf(double factor);
// The factor an entry's text stands for: 0 for the auto text (any letter case), else the
// number without its "%" signs times 0.01 (0 when it is no number).
double GaugixZoomFactorOfText(const std::string& text, const std::string& autoText);

#endif
