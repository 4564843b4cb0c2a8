/*
 * Keeps the installed pick source as a bare pointer, null by default, so callers must test it
 * before use.
 */
#include "designer/properties/property_pick.h"

namespace {
PropertyPickSource* gPropertyPickSource = nullptr;
}  // namespace

PropertyPickSource::~PropertyPickSource() = default;

void SetPropertyPickSource(PropertyPickSource* source) { gPropertyPickSource = source; }

PropertyPickSource* GetPropertyPickSource() { return gPropertyPickSource; }
