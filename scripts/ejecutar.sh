#!/usr/bin/env bash
# Compila el programa (versión de uso) y lo inicia sobre su base de datos entregada.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/scripts/dependencias.sh"
cmake -S "$raiz" -B "$raiz/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDD_TESTS=OFF >/dev/null
cmake --build "$raiz/build/release"
exec "$raiz/build/release/percepciones"
