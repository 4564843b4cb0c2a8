#!/usr/bin/env bash
# Fails when a tracked C++ source is not in the style of .clang-format, or a header's include
# guard is not ORV_ followed by its path (engine/core/obdii_log.h: ORV_ENGINE_CORE_OBDII_LOG_H).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.h' '*.cpp' | xargs -0 -r clang-format --dry-run --Werror

status=0
while IFS= read -r header; do
  guard="ORV_$(printf '%s' "$header" | tr '[:lower:]' '[:upper:]' | tr -c 'A-Z0-9\n' '_')"
  if ! grep -q "^#ifndef $guard\$" "$header" || ! grep -q "^#define $guard\$" "$header"; then
    echo "$header: the include guard should be $guard"
    status=1
  fi
done < <(git ls-files '*.h')
exit $status
