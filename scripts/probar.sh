#!/usr/bin/env bash
# Compila con AddressSanitizer y UndefinedBehaviorSanitizer, sin advertencias, y pasa todas las pruebas.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
cmake -S "$raiz" -B "$raiz/build/pruebas" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDD_SANITIZE=ON -DDD_WERROR=ON >/dev/null
cmake --build "$raiz/build/pruebas"
cd "$raiz/build/pruebas"
ctest --output-on-failure
